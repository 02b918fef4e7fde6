// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QTimer>
#include <QWheelEvent>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "foundation/Canvas.h"
#include "shell/ModeBar.h"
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
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setInterval(10);
  connect(scrollTimer_, &QTimer::timeout, this, [this] {
    editor_.Tick();
    FollowAutoScroll();
  });
}

PanelView::~PanelView() { SetView(nullptr); }

TPlatine* PanelView::Panel() const { return view_ ? &view_->Panel() : nullptr; }

void PanelView::SetView(TPanelView* v) {
  editor_.SetView(v);
  if (view_) {
    view_->OnInvalidateRect = nullptr;
    view_->OnResize = nullptr;
    view_->ParentScrollPos = nullptr;
  }
  view_ = v;
  if (!view_) {
    resize(0, 0);
    Refresh();
    return;
  }
  // The view reports device pixels of its mapping; the widget is the control.
  // The whole visible part is painted anew either way; the overlay (frame
  // handles around the selection) may reach beyond the rectangle.
  view_->OnInvalidateRect = [this](const TRect&) {
    dirty_ = true;
    update();
  };
  view_->OnResize = [this](int w, int h) { resize(w, h); };
  view_->ParentScrollPos = [this]() {
    return TPoint{area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value()};
  };
  UpdateParentSize();
  resize(view_->ControlWidth(), view_->ControlHeight());
  Refresh();
}

void PanelView::Refresh() {
  dirty_ = true;
  update();
}

void PanelView::UpdateParentSize() {
  if (!view_) return;
  QSize s = area_->maximumViewportSize();
  view_->ClientWidth = s.width();
  view_->ClientHeight = s.height();
}

void PanelView::ApplyPanelScroll() {
  if (!view_) return;
  resize(view_->ControlWidth(), view_->ControlHeight());
  QScrollBar* h = area_->horizontalScrollBar();
  QScrollBar* v = area_->verticalScrollBar();
  h->setValue(view_->ScrollX);
  v->setValue(view_->ScrollY);
  view_->ScrollX = h->value();
  view_->ScrollY = v->value();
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
  if (!view_ || vs.isEmpty()) return;
  QtCanvas canvas(backing_);
  view_->Paint(canvas);
}

QImage PanelView::Composed() const {
  QImage frame = backing_.copy();
  if (!view_ || frame.isNull()) return frame;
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

void PanelView::FollowAutoScroll() {
  if (editor_.AutoScrolling() == scrollTimer_->isActive()) return;
  if (editor_.AutoScrolling()) scrollTimer_->start();
  else scrollTimer_->stop();
}

void PanelView::FollowCursor() {
  if (QCursor own; ModeCursor(editor_.Cursor(), own)) {
    setCursor(own);
    return;
  }
  switch (editor_.Cursor()) {
    case TEditorCursor::Default: unsetCursor(); break;
    case TEditorCursor::Finger: setCursor(Qt::PointingHandCursor); break;
    case TEditorCursor::Hand: setCursor(Qt::OpenHandCursor); break;
    case TEditorCursor::Node: setCursor(Qt::CrossCursor); break;
    case TEditorCursor::SizeNWSE: setCursor(Qt::SizeFDiagCursor); break;
    case TEditorCursor::SizeNESW: setCursor(Qt::SizeBDiagCursor); break;
    case TEditorCursor::SizeVertical: setCursor(Qt::SizeVerCursor); break;
    case TEditorCursor::SizeHorizontal: setCursor(Qt::SizeHorCursor); break;
    case TEditorCursor::Rotate: setCursor(Qt::SizeAllCursor); break;
    case TEditorCursor::Hidden: setCursor(Qt::BlankCursor); break;
    default: unsetCursor(); break;
  }
}

void PanelView::mousePressEvent(QMouseEvent* e) {
  TMouseButton b;
  if (!view_ || !ButtonOf(e->button(), b)) return;
  if (b == TMouseButton::mbMiddle) {
    panning_ = true;
    panFrom_ = e->globalPosition().toPoint();
    panScroll_ = ScrollPos();
    setCursor(Qt::ClosedHandCursor);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  editor_.MouseDown(b, ShiftOf(e->modifiers(), e->buttons()), ToControl(e->position()));
}

void PanelView::mouseMoveEvent(QMouseEvent* e) {
  if (!view_) return;
  if (panning_) {
    const QPoint d = e->globalPosition().toPoint() - panFrom_;
    ScrollBy(panScroll_.x() - d.x() - area_->horizontalScrollBar()->value(),
             panScroll_.y() - d.y() - area_->verticalScrollBar()->value());
    return;
  }
  const TPoint c = ToControl(e->position());
  TWorldPoint w = view_->ClientToWorld(c);
  emit WorldMouseMoved(double(w.X), double(w.Y));
  editor_.MouseMove(ShiftOf(e->modifiers(), e->buttons()), c);
  FollowAutoScroll();
}

void PanelView::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton b;
  if (!view_ || !ButtonOf(e->button(), b)) return;
  if (b == TMouseButton::mbMiddle) {
    if (panning_) FollowCursor();
    panning_ = false;
    return;
  }
  editor_.MouseUp(b, ShiftOf(e->modifiers(), e->buttons()), ToControl(e->position()));
  FollowAutoScroll();
  emit SelectionChanged();
}

// The second press of a double click goes to the editor as a press marked ssDouble.
void PanelView::mouseDoubleClickEvent(QMouseEvent* e) {
  TMouseButton b;
  if (!view_ || !ButtonOf(e->button(), b)) return;
  editor_.MouseDown(b, ShiftOf(e->modifiers(), e->buttons()) | ssDouble, ToControl(e->position()));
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
  if (view_ && editor_.Key(k, ShiftOf(e->modifiers(), Qt::NoButton))) {
    e->accept();
    emit SelectionChanged();
    return;
  }
  QWidget::keyPressEvent(e);
}

void PanelView::ScrollBy(int dx, int dy) {
  QScrollBar* h = area_->horizontalScrollBar();
  QScrollBar* v = area_->verticalScrollBar();
  h->setValue(h->value() + dx);
  v->setValue(v->value() + dy);
  view_->ScrollX = h->value();
  view_->ScrollY = v->value();
  view_->OnChange(*view_);
}

// The wheel zooms about the point under the mouse; Shift+wheel scrolls
// sideways and Ctrl+wheel up and down, a notch an eighth of the visible area.
void PanelView::wheelEvent(QWheelEvent* e) {
  if (!view_) return;
  const QPoint a = e->angleDelta();
  const int delta = a.y() != 0 ? a.y() : a.x();
  if (delta == 0) {
    e->ignore();
    return;
  }
  const QSize vs = area_->viewport()->size();
  if (e->modifiers() & Qt::ShiftModifier) {
    ScrollBy(-delta * std::max(1, vs.width() / 8) / 120, 0);
  } else if (e->modifiers() & Qt::ControlModifier) {
    ScrollBy(0, -delta * std::max(1, vs.height() / 8) / 120);
  } else {
    const QPoint pos = e->position().toPoint();
    UpdateParentSize();
    view_->ZoomAbout(TPoint{pos.x(), pos.y()}, std::pow(ZoomStepFactor, delta / 120.0));
    // ZoomAbout fires OnChange, which moves the scroll bars; resize first so they can.
    ApplyPanelScroll();
  }
  e->accept();
}
