#include "shell/PanelView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "document/Frontplatte.h"
#include "foundation/Canvas.h"
#include "shell/canvas/QtCanvas.h"

namespace {
// The gray of the scroll box around the panel.
const QColor kAreaColour(128, 128, 128);
// A press that moves less than this is a click, not a rubber band.
constexpr int kClickSlop = 3;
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
}

PanelView::~PanelView() { SetPanel(nullptr); }

void PanelView::SetPanel(TPlatine* p) {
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
  panel_->OnInvalidateRect = [this](const TRect& r) {
    QRect q = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized();
    dirty_ = true;
    update(q.translated(panel_->ScrollX, panel_->ScrollY).adjusted(-1, -1, 1, 1));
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
  PaintSelectionOutline(canvas);
}

// Until the editing layer's sizing frame is in place, the selection shows as a
// thin box around its bounds, so objects without node marks look selected too.
void PanelView::PaintSelectionOutline(Canvas& c) {
  if (!panel_->FrameExists() || !panel_->HasSelection()) return;
  panel_->ApplyViewMapping(c);
  const TWorldRect b = panel_->SelectionBounds(true);
  const TPoint a = c.LPtoDP(RoundPoint({b.Left, b.Top})), z = c.LPtoDP(RoundPoint({b.Right, b.Bottom}));
  // Three pixels of air around the objects, drawn in device pixels.
  c.SetMapMode(TMapMode::Text);
  c.SetMapping(TMapping{});
  c.Pen = TPen{panel_->MarkerColor(), 0, TPenStyle::Solid, TPenMode::Copy};
  c.Brush.Style = bsClear;
  c.Rectangle(std::min(a.X, z.X) - 3, std::min(a.Y, z.Y) - 3, std::max(a.X, z.X) + 4, std::max(a.Y, z.Y) + 4);
}

void PanelView::paintEvent(QPaintEvent* e) {
  // Exposures alone (a rubber band moving, a dialog closing) reuse the image.
  if (dirty_ || renderedAt_ != ScrollPos() || backing_.size() != area_->viewport()->size()) Render();
  QPainter p(this);
  p.setClipRegion(e->region());
  // The image starts at the scrolled-to corner of the control.
  p.drawImage(renderedAt_, backing_);
}

void PanelView::ClickSelect(QPoint control, bool add) {
  TPoint device{control.x() - panel_->ScrollX, control.y() - panel_->ScrollY};
  Canvas& c = panel_->MeasureCanvas();
  panel_->ApplyViewMapping(c);
  TBauteil* hit = nullptr;
  for (auto it = panel_->Bauteile.rbegin(); it != panel_->Bauteile.rend(); ++it) {
    TBauteil* b = it->get();
    if (b->Hidden || !b->Visible) continue;
    if (b->HitTest(device, c)) {
      hit = b;
      break;
    }
  }
  if (!add) panel_->DeselectAll();
  if (hit) panel_->SetSelected(hit, add ? !hit->IsMarkiert() : true);
  panel_->UpdateSizer();
  panel_->OnMyClick(*panel_);
  Refresh();
  emit SelectionChanged();
}

void PanelView::mousePressEvent(QMouseEvent* e) {
  if (!panel_ || e->button() != Qt::LeftButton) return;
  pressPos_ = e->position().toPoint();
  pressed_ = true;
}

void PanelView::mouseMoveEvent(QMouseEvent* e) {
  if (!panel_) return;
  QPoint pos = e->position().toPoint();
  TWorldPoint w = panel_->ClientToWorld(TPoint{pos.x(), pos.y()});
  emit WorldMouseMoved(double(w.X), double(w.Y));
  if (!pressed_) return;
  if (!band_ && (pos - pressPos_).manhattanLength() >= kClickSlop) {
    band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->show();
  }
  if (band_) band_->setGeometry(QRect(pressPos_, pos).normalized());
}

void PanelView::mouseReleaseEvent(QMouseEvent* e) {
  if (!panel_ || e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  bool add = e->modifiers() & Qt::ShiftModifier;
  if (!band_) {
    ClickSelect(pressPos_, add);
    return;
  }
  QRect r = band_->geometry();
  delete band_;
  band_ = nullptr;
  panel_->SelectInRect(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, add);
  panel_->UpdateSizer();
  panel_->OnMyClick(*panel_);
  Refresh();
  emit SelectionChanged();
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
