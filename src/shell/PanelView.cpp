#include "shell/PanelView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "document/Frontplatte.h"
#include "foundation/Canvas.h"
#include "shell/canvas/QtCanvas.h"

namespace {
// The gray of the scroll box around the panel.
const QColor kAreaColour(128, 128, 128);

TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

TPoint ToControl(const QPointF& p) {
  const QPoint q = p.toPoint();
  return {q.x(), q.y()};
}
}  // namespace

PanelView::PanelView(QScrollArea* area) : QWidget(nullptr), area_(area) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  area_->setWidget(this);
  area_->setWidgetResizable(false);
  area_->setBackgroundRole(QPalette::Dark);
  // A scrolled view is painted anew (paintEvent sees the moved corner).
  auto repaint = [this](int) { update(); };
  connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
  connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
  overlayConn_ = editor_.OnOverlayChanged.Subscribe([this] { update(); });
  cursorConn_ = editor_.OnCursorChange.Subscribe([this] { FollowCursor(); });
}

PanelView::~PanelView() { SetPanel(nullptr); }

void PanelView::SetPanel(TPlatine* p) {
  editor_.SetPanel(p);
  if (panel_) {
    panel_->OnInvalidateRect = nullptr;
    panel_->OnResize = nullptr;
    panel_->ParentScrollPos = nullptr;
  }
  panel_ = p;
  if (!panel_) {
    resize(0, 0);
    Refresh();
    return;
  }
  // The panel reports device pixels of its view mapping; the widget is the control.
  // The whole visible part is painted anew either way; the overlay (frame
  // handles around the selection) may reach beyond the rectangle.
  panel_->OnInvalidateRect = [this](const TRect&) {
    dirty_ = true;
    update();
  };
  panel_->OnResize = [this](int w, int h) { resize(w, h); };
  panel_->ParentScrollPos = [this]() {
    return TPoint{area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value()};
  };
  UpdateParentSize();
  resize(panel_->ControlWidth(), panel_->ControlHeight());
  Refresh();
}

void PanelView::Refresh() {
  dirty_ = true;
  update();
}

void PanelView::UpdateParentSize() {
  if (!panel_) return;
  QSize s = area_->maximumViewportSize();
  panel_->ParentClientWidth = s.width();
  panel_->ParentClientHeight = s.height();
}

void PanelView::ApplyPanelScroll() {
  if (!panel_) return;
  resize(panel_->ControlWidth(), panel_->ControlHeight());
  QScrollBar* h = area_->horizontalScrollBar();
  QScrollBar* v = area_->verticalScrollBar();
  h->setValue(panel_->ScrollX);
  v->setValue(panel_->ScrollY);
  panel_->ScrollX = h->value();
  panel_->ScrollY = v->value();
  Refresh();
}

QPoint PanelView::ScrollPos() const {
  return QPoint(area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value());
}

void PanelView::Render() {
  dirty_ = false;
  renderedAt_ = ScrollPos();
  QSize vs = area_->viewport()->size();
  if (backing_.size() != vs) backing_ = QImage(vs, QImage::Format_ARGB32_Premultiplied);
  backing_.fill(kAreaColour);
  if (!panel_ || vs.isEmpty()) return;
  QtCanvas canvas(backing_);
  panel_->Paint(canvas);
}

QImage PanelView::Composed() const {
  QImage frame = backing_.copy();
  if (!panel_ || frame.isNull()) return frame;
  QtCanvas canvas(frame);
  editor_.PaintOverlay(canvas);
  return frame;
}

void PanelView::paintEvent(QPaintEvent* e) {
  if (dirty_ || renderedAt_ != ScrollPos() || backing_.size() != area_->viewport()->size()) Render();
  QPainter p(this);
  p.setClipRegion(e->region());
  // The image starts at the scrolled-to corner of the control.
  p.drawImage(renderedAt_, Composed());
}

void PanelView::FollowCursor() {
  switch (editor_.Cursor()) {
    case TEditorCursor::Default: unsetCursor(); break;
    case TEditorCursor::Finger: setCursor(Qt::PointingHandCursor); break;
    case TEditorCursor::Hand: setCursor(Qt::OpenHandCursor); break;
    case TEditorCursor::Node: setCursor(Qt::CrossCursor); break;
    case TEditorCursor::Hidden: setCursor(Qt::BlankCursor); break;
  }
}

void PanelView::mousePressEvent(QMouseEvent* e) {
  TMouseButton b;
  if (!panel_ || !ButtonOf(e->button(), b)) return;
  setFocus(Qt::MouseFocusReason);
  editor_.MouseDown(b, ShiftOf(e->modifiers(), e->buttons()), ToControl(e->position()));
}

void PanelView::mouseMoveEvent(QMouseEvent* e) {
  if (!panel_) return;
  const TPoint c = ToControl(e->position());
  TWorldPoint w = panel_->ClientToWorld(c);
  emit WorldMouseMoved(double(w.X), double(w.Y));
  editor_.MouseMove(ShiftOf(e->modifiers(), e->buttons()), c);
}

void PanelView::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton b;
  if (!panel_ || !ButtonOf(e->button(), b)) return;
  editor_.MouseUp(b, ShiftOf(e->modifiers(), e->buttons()), ToControl(e->position()));
  emit SelectionChanged();
}

void PanelView::keyPressEvent(QKeyEvent* e) {
  TEditorKey k = TEditorKey::Other;
  switch (e->key()) {
    case Qt::Key_Escape: k = TEditorKey::Escape; break;
    case Qt::Key_Left: k = TEditorKey::Left; break;
    case Qt::Key_Up: k = TEditorKey::Up; break;
    case Qt::Key_Right: k = TEditorKey::Right; break;
    case Qt::Key_Down: k = TEditorKey::Down; break;
    case Qt::Key_Delete: k = TEditorKey::Delete; break;
    default: break;
  }
  if (panel_ && editor_.Key(k, ShiftOf(e->modifiers(), Qt::NoButton))) {
    e->accept();
    emit SelectionChanged();
    return;
  }
  QWidget::keyPressEvent(e);
}

void PanelView::wheelEvent(QWheelEvent* e) {
  if (!panel_) return;
  int steps = e->angleDelta().y() / 120;
  if (steps == 0) {
    e->ignore();
    return;
  }
  QPoint pos = e->position().toPoint();
  UpdateParentSize();
  panel_->ZoomAt(TPoint{pos.x(), pos.y()}, std::pow(ZoomStepFactor, std::abs(steps)), steps > 0);
  // ZoomAt fires OnChange, which moves the scroll bars; resize first so they can.
  ApplyPanelScroll();
  e->accept();
}
