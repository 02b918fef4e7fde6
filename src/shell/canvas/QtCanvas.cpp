// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/canvas/QtCanvas.h"
#include "shell/canvas/StrokeSteps.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QImage ToQImage(const TBitmap& bmp) {
  if (bmp.Empty() || bmp.Pixels.size() < std::size_t(bmp.Width) * std::size_t(bmp.Height)) return {};
  QImage img(bmp.Width, bmp.Height, QImage::Format_ARGB32);
  if (img.isNull()) return {};
  for (int y = 0; y < bmp.Height; ++y)
    std::memcpy(img.scanLine(y), bmp.Pixels.data() + std::size_t(y) * bmp.Width, std::size_t(bmp.Width) * 4);
  return img;
}

namespace {
// The bitmap's pixels seen as an image without a copy, for the length of one
// call: a large picture is not copied each time it is drawn.
QImage ViewOf(const TBitmap& bmp) {
  if (bmp.Empty() || bmp.Pixels.size() < std::size_t(bmp.Width) * std::size_t(bmp.Height)) return {};
  return QImage(reinterpret_cast<const uchar*>(bmp.Pixels.data()), bmp.Width, bmp.Height,
                qsizetype(bmp.Width) * 4, QImage::Format_ARGB32);
}
}  // namespace

TBitmap FromQImage(const QImage& src) {
  TBitmap bmp;
  if (src.isNull()) return bmp;
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  bmp.Width = img.width();
  bmp.Height = img.height();
  bmp.Pixels.resize(std::size_t(bmp.Width) * bmp.Height);
  for (int y = 0; y < bmp.Height; ++y)
    std::memcpy(bmp.Pixels.data() + std::size_t(y) * bmp.Width, img.constScanLine(y), std::size_t(bmp.Width) * 4);
  return bmp;
}

QRegion ToQRegion(const Region& rgn) {
  std::vector<QRect> rects;
  for (const Region::Band& b : rgn.Bands())
    for (const Region::Span& s : b.Spans) rects.emplace_back(s.X1, b.Y1, s.X2 - s.X1, b.Y2 - b.Y1);
  QRegion q;
  q.setRects(rects.data(), int(rects.size()));
  return q;
}

namespace {

std::vector<TPoint> ToDevice(const Canvas& c, const TPoint* pts, int n) {
  std::vector<TPoint> d;
  if (!pts || n <= 0) return d;
  d.assign(pts, pts + n);
  c.LPtoDP(d.data(), n);
  return d;
}

// Drops device points equal to their predecessor, in place, per polyline; a
// dense curve on a small zoom collapses to the pixels it touches. Each polyline
// keeps at least one point so a zero-length stroke still shows its dot.
void DropRepeats(std::vector<TPoint>& d, std::vector<int>& counts) {
  std::size_t out = 0, in = 0;
  for (int& c : counts) {
    std::size_t first = out;
    for (int k = 0; k < c; ++k, ++in) {
      if (out > first && d[out - 1] == d[in]) continue;
      d[out++] = d[in];
    }
    c = int(out - first);
  }
  d.resize(out);
}

// What can be seen is the clip cut to the device, so culling skips objects
// outside the view even when a larger clip region is selected.
QRect VisibleDeviceBox(const QPainter& p) {
  QRect box;
  if (p.device()) box = QRect(0, 0, p.device()->width(), p.device()->height());
  if (p.hasClipping())
    box = p.device() ? box & p.clipBoundingRect().toAlignedRect() : p.clipBoundingRect().toAlignedRect();
  return box;
}

// A wide pen is centred on the pixel centres of the figure's pixels; a
// one-pixel pen lights the pixel at its integer point, as Qt does for those.
QPolygonF ToQPolygonF(const TPoint* d, int n, double offset) {
  QPolygonF q(n);
  for (int i = 0; i < n; ++i) q[i] = QPointF(d[i].X + offset, d[i].Y + offset);
  return q;
}

// Sum of the non-negative counts, or -1 for a negative count.
int TotalCount(const int* counts, int polys) {
  int total = 0;
  for (int i = 0; counts && i < polys; ++i) {
    if (counts[i] < 0) return -1;
    total += counts[i];
  }
  return total;
}

}  // namespace

QtCanvas::QtCanvas(QPaintDevice& device) : own_(std::make_unique<QPainter>(&device)) {
  p_ = own_.get();
  Setup();
}

QtCanvas::QtCanvas(QPainter& painter) : p_(&painter) {
  p_->save();
  Setup();
}

QtCanvas::~QtCanvas() {
  if (own_) own_->end();
  else p_->restore();
}

void QtCanvas::Setup() {
  // Only the raster engine (images, widget backing stores) really combines
  // pixels; the PDF engine claims raster ops but cannot honour them.
  rasterOps_ = p_->isActive() && p_->paintEngine() && p_->paintEngine()->type() == QPaintEngine::Raster;
  p_->resetTransform();
  p_->setRenderHint(QPainter::Antialiasing, false);
  p_->setRenderHint(QPainter::TextAntialiasing, false);
  p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p_->setBackgroundMode(Qt::TransparentMode);
  p_->setBrushOrigin(0, 0);
}

TDeviceCaps QtCanvas::DeviceCaps() const {
  TDeviceCaps caps;
  const QPaintDevice* d = p_->device();
  if (!d) return caps;
  caps.HorzSizeMm = d->widthMM();
  caps.VertSizeMm = d->heightMM();
  caps.HorzRes = d->width();
  caps.VertRes = d->height();
  caps.LogPixelsX = d->logicalDpiX();
  caps.LogPixelsY = d->logicalDpiY();
  return caps;
}

bool QtCanvas::PenVisible() const { return Pen.Style != TPenStyle::Clear; }
bool QtCanvas::BrushVisible() const { return Brush.Style != bsClear; }

// True when every corner of the device polyline turns by less than about 10
// degrees, as on smoothed curves. There a miter join lies within a few hundredths
// of a pixel of the round one, and it spares the stroker one arc per vertex.
static bool GentleTurns(const TPoint* d, int n, bool closed) {
  if (n < 3) return true;
  constexpr double kTan10 = 0.1763;
  auto seg = [&](int i) {
    const TPoint& a = d[i % n];
    const TPoint& b = d[(i + 1) % n];
    return std::pair<double, double>{double(b.X) - a.X, double(b.Y) - a.Y};
  };
  int segs = closed ? n : n - 1;
  std::pair<double, double> prev{0, 0};
  bool havePrev = false;
  for (int i = 0; i < segs; ++i) {
    auto v = seg(i);
    if (v.first == 0 && v.second == 0) continue;
    if (havePrev) {
      double dot = prev.first * v.first + prev.second * v.second;
      double cross = prev.first * v.second - prev.second * v.first;
      if (dot <= 0 || std::fabs(cross) > kTan10 * dot) return false;
    }
    prev = v;
    havePrev = true;
  }
  return true;
}

// Round joins cost the stroker an arc per vertex, which dominates dense curves.
// Below 4 px a bevel stays within a pixel of the round join, and on gentle
// curves a miter does; only real corners of wide pens need the round join.
Qt::PenJoinStyle QtCanvas::JoinFor(const TPoint* d, int n, bool closed) const {
  if (DevicePenWidth() <= 3) return Qt::BevelJoin;
  return GentleTurns(d, n, closed) ? Qt::MiterJoin : Qt::RoundJoin;
}

const QPen& QtCanvas::MakePen(Qt::PenJoinStyle join) const {
  const int w = DevicePenWidth();
  if (w <= 1) join = Qt::BevelJoin;  // a cosmetic pen has no joins
  if (penWidth_ == w && penColor_ == Pen.Color && penJoin_ == join) return pen_;
  QPen pen(ToQColor(Pen.Color));
  if (w <= 1) {
    pen.setWidth(0);  // cosmetic: exactly one device pixel
    pen.setCapStyle(Qt::FlatCap);  // a line leaves out its last pixel, so joined lines XOR cleanly
  } else {
    pen.setWidth(w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(join);
  }
  pen_ = pen;
  penWidth_ = w, penColor_ = Pen.Color, penJoin_ = join;
  return pen_;
}

const QBrush& QtCanvas::MakeBrush() const {
  if (brushValid_ && brushKey_ == Brush) return brush_;
  const QColor c = ToQColor(Brush.Color);
  switch (Brush.Style) {
    case bsClear: brush_ = QBrush(Qt::NoBrush); break;
    case bsHorizontal: brush_ = QBrush(c, Qt::HorPattern); break;
    case bsVertical: brush_ = QBrush(c, Qt::VerPattern); break;
    case bsFDiagonal: brush_ = QBrush(c, Qt::FDiagPattern); break;
    case bsBDiagonal: brush_ = QBrush(c, Qt::BDiagPattern); break;
    case bsCross: brush_ = QBrush(c, Qt::CrossPattern); break;
    case bsDiagCross: brush_ = QBrush(c, Qt::DiagCrossPattern); break;
    case bsSolid: brush_ = QBrush(c, Qt::SolidPattern); break;
  }
  brushKey_ = Brush;
  brushValid_ = true;
  return brush_;
}

bool QtCanvas::FillAndThinStroke() const { return BrushVisible() && PenVisible() && DevicePenWidth() <= 1; }

const QPoint* QtCanvas::ToQPoints(const TPoint* d, int n) {
  qpoints_.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) qpoints_[std::size_t(i)] = QPoint(d[i].X, d[i].Y);
  return qpoints_.data();
}

void QtCanvas::UseMode(bool rop) {
  QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
  if (rop && rasterOps_) {
    if (Pen.Mode == TPenMode::Xor) m = QPainter::RasterOp_SourceXorDestination;
    else if (Pen.Mode == TPenMode::NotXor) m = QPainter::RasterOp_NotSourceXorDestination;
  }
  p_->setCompositionMode(m);
}

QRect QtCanvas::DeviceBox(int l, int t, int r, int b) const {
  TPoint a = LPtoDP({l, t}), c = LPtoDP({r, b});
  int x1 = std::min(a.X, c.X), x2 = std::max(a.X, c.X), y1 = std::min(a.Y, c.Y), y2 = std::max(a.Y, c.Y);
  return QRect(x1, y1, x2 - x1, y2 - y1);
}

template <class Fill, class Stroke>
void QtCanvas::Figure(Fill fill, Stroke stroke, Qt::PenJoinStyle join) {
  UseMode(true);
  if (BrushVisible()) {
    p_->setPen(Qt::NoPen);
    p_->setBrush(MakeBrush());
    fill();
  }
  if (PenVisible()) {
    const QPen& pen = MakePen(join);
    p_->setPen(pen);
    p_->setBrush(Qt::NoBrush);
    stroke(pen.width() == 0);
  }
}

// One-pixel line from a up to, but not including, b. Qt leaves out the pixel
// at whichever end its stroker treats as last, so a chain of XOR LineTo calls
// would lose some corners; here every chain lights each pixel exactly once.
void QtCanvas::ThinXorLine(TPoint a, TPoint b) {
  std::int64_t dx = std::int64_t(b.X) - a.X, dy = std::int64_t(b.Y) - a.Y;
  std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Only the steps whose major coordinate lies on the device are visited.
  std::int64_t lo = 0, hi = n - 1;
  if (const QPaintDevice* d = p_->device()) {
    std::int64_t start = xMajor ? a.X : a.Y, step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    std::int64_t size = xMajor ? d->width() : d->height();
    std::int64_t i0 = step > 0 ? -start : start - (size - 1), i1 = step > 0 ? size - 1 - start : start;
    lo = std::max(lo, i0);
    hi = std::min(hi, i1);
  }
  QPolygon pts;
  for (std::int64_t i = lo; i <= hi; ++i) {
    // Minor coordinate rounded half up from the exact line, no drift.
    std::int64_t minor = (xMajor ? dy : dx) * i;
    std::int64_t q = minor >= 0 ? (2 * minor + n) / (2 * n) : -((-2 * minor + n - 1) / (2 * n));
    std::int64_t major = (xMajor ? dx : dy) < 0 ? -i : i;
    if (xMajor) pts << QPoint(int(a.X + major), int(a.Y + q));
    else pts << QPoint(int(a.X + q), int(a.Y + major));
  }
  if (!pts.isEmpty()) p_->drawPoints(pts);
}

void QtCanvas::DrawLine(TPoint from, TPoint to) {
  if (!PenVisible()) return;
  TPoint a = LPtoDP(from), b = LPtoDP(to);
  UseMode(true);
  const QPen& pen = MakePen();
  p_->setPen(pen);
  if (pen.width() == 0 && rasterOps_ && Pen.Mode != TPenMode::Copy) ThinXorLine(a, b);
  else if (pen.width() == 0) p_->drawLine(QPoint(a.X, a.Y), QPoint(b.X, b.Y));
  else p_->drawLine(QPointF(a.X + 0.5, a.Y + 0.5), QPointF(b.X + 0.5, b.Y + 0.5));
}

void QtCanvas::Rectangle(int l, int t, int r, int b) {
  QRect box = DeviceBox(l, t, r, b);
  if (box.width() < 1 || box.height() < 1) return;
  // Covers columns l .. r-1 and rows t .. b-1. With a one-pixel outline the
  // fill stays inside it, so XOR drawing touches each pixel once.
  bool thinOutline = PenVisible() && DevicePenWidth() <= 1;
  Figure(
      [&] {
        QRect inner = thinOutline ? box.adjusted(1, 1, -1, -1) : box;
        if (inner.width() > 0 && inner.height() > 0) p_->drawRect(inner);
      },
      [&](bool cosmetic) {
        if (cosmetic) p_->drawRect(QRect(box.x(), box.y(), box.width() - 1, box.height() - 1));
        else p_->drawRect(QRectF(box.x() + 0.5, box.y() + 0.5, box.width() - 1, box.height() - 1));
      });
}

void QtCanvas::Ellipse(int l, int t, int r, int b) {
  QRect box = DeviceBox(l, t, r, b);
  if (box.width() < 1 || box.height() < 1) return;
  Figure([&] { p_->drawEllipse(box); },
         [&](bool cosmetic) {
           if (cosmetic) p_->drawEllipse(QRect(box.x(), box.y(), box.width() - 1, box.height() - 1));
           else p_->drawEllipse(QRectF(box.x() + 0.5, box.y() + 0.5, box.width() - 1, box.height() - 1));
         });
}

void QtCanvas::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  ArcFigure(ArcKind::Arc, l, t, r, b, x3, y3, x4, y4);
}
void QtCanvas::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  ArcFigure(ArcKind::Pie, l, t, r, b, x3, y3, x4, y4);
}
void QtCanvas::Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  ArcFigure(ArcKind::Chord, l, t, r, b, x3, y3, x4, y4);
}

void QtCanvas::ArcFigure(ArcKind kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  QRect box = DeviceBox(l, t, r, b);
  if (box.width() < 1 || box.height() < 1) return;
  TPoint s = LPtoDP({x3, y3}), e = LPtoDP({x4, y4});
  // Qt takes angles of the ellipse's parameter, counter-clockwise on screen;
  // the radial points give the direction of a ray from the centre.
  double cx = box.x() + box.width() / 2.0, cy = box.y() + box.height() / 2.0;
  double rx = box.width() / 2.0, ry = box.height() / 2.0;
  auto angle = [&](TPoint p) {
    double a = std::atan2((cy - p.Y) * rx, (p.X - cx) * ry) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
  };
  double a1 = angle(s), a2 = angle(e);
  double span = a2 - a1;
  if (span <= 0) span += 360.0;  // equal rays: the whole ellipse
  int start16 = int(std::lround(a1 * 16)), span16 = int(std::lround(span * 16));
  auto draw = [&](const QRectF& rc) {
    switch (kind) {
      case ArcKind::Arc: p_->drawArc(rc, start16, span16); break;
      case ArcKind::Pie: p_->drawPie(rc, start16, span16); break;
      case ArcKind::Chord: p_->drawChord(rc, start16, span16); break;
    }
  };
  if (kind == ArcKind::Arc) {
    if (!PenVisible()) return;
    UseMode(true);
    const QPen& pen = MakePen();
    p_->setPen(pen);
    p_->setBrush(Qt::NoBrush);
    if (pen.width() == 0) draw(QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1));
    else draw(QRectF(box.x() + 0.5, box.y() + 0.5, box.width() - 1, box.height() - 1));
    return;
  }
  Figure([&] { draw(QRectF(box)); },
         [&](bool cosmetic) {
           if (cosmetic) draw(QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1));
           else draw(QRectF(box.x() + 0.5, box.y() + 0.5, box.width() - 1, box.height() - 1));
         });
}

int QtCanvas::DevicePoints(const TPoint* pts, int n) {
  dev_.assign(pts, pts + n);
  LPtoDP(dev_.data(), n);
  int out = 0;
  for (int i = 0; i < n; ++i)
    if (out == 0 || dev_[std::size_t(out - 1)] != dev_[std::size_t(i)]) dev_[std::size_t(out++)] = dev_[std::size_t(i)];
  dev_.resize(std::size_t(out));
  return out;
}

void QtCanvas::Polygon(const TPoint* pts, int n) {
  if (n < 2 || !pts) return;
  n = DevicePoints(pts, n);
  const TPoint* d = dev_.data();
  Qt::FillRule rule = PolyFillWinding ? Qt::WindingFill : Qt::OddEvenFill;
  if (FillAndThinStroke()) {
    UseMode(true);
    p_->setPen(MakePen());
    p_->setBrush(MakeBrush());
    p_->drawPolygon(ToQPoints(d, n), n, rule);
    return;
  }
  Figure([&] { p_->drawPolygon(ToQPoints(d, n), n, rule); },
         [&](bool cosmetic) {
           if (cosmetic) p_->drawPolygon(ToQPoints(d, n), n, rule);
           else p_->drawPolygon(ToQPolygonF(d, n, 0.5), rule);
         },
         JoinFor(d, n, true));
}

void QtCanvas::Polyline(const TPoint* pts, int n) {
  if (n < 2 || !pts || !PenVisible()) return;
  n = DevicePoints(pts, n);
  UseMode(true);
  const QPen& pen = MakePen(JoinFor(dev_.data(), n, false));
  p_->setPen(pen);
  p_->setBrush(Qt::NoBrush);
  if (n == 1) dev_.push_back(dev_[0]), n = 2;  // a dot
  if (pen.width() == 0) p_->drawPolyline(ToQPoints(dev_.data(), n), n);
  else p_->drawPolyline(ToQPolygonF(dev_.data(), n, 0.5));
}

// Device points of a poly-figure with repeats dropped, its counts, and the join
// its strokes can take (the roundest any of its polylines needs).
struct QtCanvas::DevicePolys {
  std::vector<TPoint> d;
  std::vector<int> counts;
  Qt::PenJoinStyle join = Qt::BevelJoin;
};

QtCanvas::DevicePolys QtCanvas::ToDevicePolys(const TPoint* pts, const int* counts, int polys,
                                              bool closed) const {
  DevicePolys dp;
  int total = TotalCount(counts, polys);
  if (total <= 0 || !pts) return dp;
  dp.d = ToDevice(*this, pts, total);
  for (int i = 0; i < polys; ++i) dp.counts.push_back(std::max(0, counts[i]));
  DropRepeats(dp.d, dp.counts);
  int start = 0;
  for (int c : dp.counts) {
    Qt::PenJoinStyle j = JoinFor(dp.d.data() + start, c, closed);
    if (j == Qt::RoundJoin || (j == Qt::MiterJoin && dp.join == Qt::BevelJoin)) dp.join = j;
    start += c;
  }
  return dp;
}

void QtCanvas::PolyPolygon(const TPoint* pts, const int* counts, int polys) {
  DevicePolys dp = ToDevicePolys(pts, counts, polys, true);
  if (dp.d.empty()) return;
  auto path = [&](double offset) {
    QPainterPath pp;
    pp.setFillRule(PolyFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    int start = 0;
    for (int c : dp.counts) {
      if (c >= 2) pp.addPolygon(ToQPolygonF(dp.d.data() + start, c, offset));
      pp.closeSubpath();
      start += c;
    }
    return pp;
  };
  if (FillAndThinStroke()) {
    UseMode(true);
    p_->setPen(MakePen());
    p_->setBrush(MakeBrush());
    p_->drawPath(path(0.0));
    return;
  }
  Figure([&] { p_->drawPath(path(0.0)); },
         [&](bool cosmetic) { p_->drawPath(path(cosmetic ? 0.0 : 0.5)); }, dp.join);
}

void QtCanvas::PolyPolyline(const TPoint* pts, const int* counts, int polys) {
  if (!PenVisible()) return;
  DevicePolys dp = ToDevicePolys(pts, counts, polys, false);
  if (dp.d.empty()) return;
  UseMode(true);
  const QPen& pen = MakePen(dp.join);
  p_->setPen(pen);
  p_->setBrush(Qt::NoBrush);
  // Round joins of a run's inner vertices can move an edge pixel; the other
  // joins stroke a run like the line between its ends.
  if (pen.width() > 0 && dp.join != Qt::RoundJoin) MergeEqualSteps(dp.d, dp.counts);
  // On pixels in copy mode (separate runs would XOR their overlaps away) the
  // parts beyond the clip and the pen's reach, a miter join's included, need
  // no stroking: a band of a picture strokes only its share of each curve.
  if (pen.width() > 0 && rasterOps_ && Pen.Mode == TPenMode::Copy) {
    const QRect box = VisibleDeviceBox(*p_);
    const int reach = pen.width() + 2;
    KeepRunsNear(dp.d, dp.counts,
                 {box.left() - reach, box.top() - reach, box.right() + 1 + reach, box.bottom() + 1 + reach});
  }
  int start = 0;
  for (int c : dp.counts) {
    if (c >= 2 && pen.width() == 0) p_->drawPolyline(ToQPoints(dp.d.data() + start, c), c);
    else if (c >= 2) p_->drawPolyline(ToQPolygonF(dp.d.data() + start, c, 0.5));
    start += c;
  }
}

void QtCanvas::FillRect(const TRect& r) {
  QRect box = DeviceBox(r.Left, r.Top, r.Right, r.Bottom);
  if (box.isEmpty() || !BrushVisible()) return;
  UseMode(false);  // a plain fill ignores the pen mode
  p_->fillRect(box, MakeBrush());
}

// ---- text -----------------------------------------------------------------

double QtCanvas::PixelsToLogicalX(double px) const {
  double s = std::fabs(ScaleX());
  return s > 0 ? px / s : px;
}
double QtCanvas::PixelsToLogicalY(double px) const {
  double s = std::fabs(ScaleY());
  return s > 0 ? px / s : px;
}

QFont QtCanvas::MakeFont() {
  QFont f(QString::fromStdString(Font.Name));
  f.setBold(Font.Style & fsBold);
  f.setItalic(Font.Style & fsItalic);
  f.setUnderline(Font.Style & fsUnderline);
  f.setStrikeOut(Font.Style & fsStrikeOut);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setKerning(false);
  // Positive heights are cell heights (ascent + descent), negative ones em
  // heights, as the stored fonts mean them.
  double px = std::fabs(double(Font.Height) * ScaleY());
  if (Font.Height > 0) {
    std::string key = Font.Name + '\x01' + std::to_string(Font.Style & (fsBold | fsItalic));
    auto it = cellToEm_.find(key);
    if (it == cellToEm_.end()) {
      QFont probe = f;
      probe.setPixelSize(1000);
      QFontMetricsF fm(probe);
      double ratio = fm.height() > 0 ? 1000.0 / fm.height() : 1.0;
      it = cellToEm_.emplace(key, ratio).first;
    }
    px *= it->second;
  }
  f.setPixelSize(std::max(1, int(std::lround(px))));
  return f;
}

void QtCanvas::TextOut(int x, int y, const std::string& utf8) {
  if (utf8.empty()) return;
  QFont f = MakeFont();
  TPoint d = LPtoDP({x, y});
  UseMode(false);
  p_->save();
  p_->setFont(f);
  p_->setPen(ToQColor(Font.Color));
  p_->setBrush(Qt::NoBrush);
  p_->translate(d.X, d.Y);
  if (Font.Escapement != 0) p_->rotate(-Font.Escapement / 10.0);
  p_->drawText(QPointF(0, QFontMetricsF(f, p_->device()).ascent()), QString::fromStdString(utf8));
  p_->restore();
}

int QtCanvas::TextWidth(const std::string& utf8) {
  QFontMetricsF fm(MakeFont(), p_->device());
  return int(std::lround(PixelsToLogicalX(fm.horizontalAdvance(QString::fromStdString(utf8)))));
}

int QtCanvas::TextHeight(const std::string&) {
  QFontMetricsF fm(MakeFont(), p_->device());
  return int(std::lround(PixelsToLogicalY(fm.height())));
}

// ---- pictures ---------------------------------------------------------------

void QtCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
  QImage img = ViewOf(bmp);
  if (img.isNull()) return;
  TPoint a = LPtoDP({dest.Left, dest.Top}), b = LPtoDP({dest.Right, dest.Bottom});
  if (a.X == b.X || a.Y == b.Y) return;
  UseMode(false);
  // A mirrored destination (right < left) mirrors the picture, as a stretch does.
  QRect target(QPoint(std::min(a.X, b.X), std::min(a.Y, b.Y)), QSize(std::abs(b.X - a.X), std::abs(b.Y - a.Y)));
  if (b.X < a.X || b.Y < a.Y) img = img.mirrored(b.X < a.X, b.Y < a.Y);
  p_->drawImage(target, img);
}

void QtCanvas::PlgBlt(const TPoint dest[3], const TBitmap& bmp) {
  QImage img = ViewOf(bmp);
  if (img.isNull() || !dest) return;
  TPoint d0 = LPtoDP(dest[0]), d1 = LPtoDP(dest[1]), d2 = LPtoDP(dest[2]);
  double w = img.width(), h = img.height();
  QTransform t((d1.X - d0.X) / w, (d1.Y - d0.Y) / w, (d2.X - d0.X) / h, (d2.Y - d0.Y) / h, d0.X, d0.Y);
  if (!t.isInvertible()) return;
  UseMode(false);
  p_->save();
  p_->setTransform(t);
  p_->drawImage(QPointF(0, 0), img);
  p_->restore();
}

// ---- clipping ---------------------------------------------------------------

void QtCanvas::LimitToBand(const QRect& deviceRect) {
  banded_ = true;
  band_ = deviceRect;
  p_->setClipRect(band_);
}

void QtCanvas::SelectClipRegion(const Region* rgn) {
  if (banded_) {
    if (rgn) p_->setClipRegion(ToQRegion(*rgn) & band_);
    else p_->setClipRect(band_);
    return;
  }
  if (!rgn) {
    p_->setClipping(false);
    return;
  }
  p_->setClipRegion(ToQRegion(*rgn));  // an empty region clips everything away
}

TRect QtCanvas::ClipRect() const {
  const QRect box = VisibleDeviceBox(*p_);
  TPoint a = DPtoLP({box.left(), box.top()}), b = DPtoLP({box.left() + box.width(), box.top() + box.height()});
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// ---- gradient ---------------------------------------------------------------

bool QtCanvas::GradientFillTriangles(const TTriVertex* v, int nv, const int (*tri)[3], int ntri) {
  if (!v || !tri || nv <= 0 || ntri <= 0 || !p_->device()) return false;
  QRect limit(0, 0, p_->device()->width(), p_->device()->height());
  if (p_->hasClipping()) limit &= p_->clipBoundingRect().toAlignedRect();
  UseMode(false);
  if (!rasterOps_) return VectorDeviceGradient(v, nv, tri, ntri, limit);
  for (int k = 0; k < ntri; ++k) {
    int i0 = tri[k][0], i1 = tri[k][1], i2 = tri[k][2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) return false;
    const TTriVertex* t[3] = {&v[i0], &v[i1], &v[i2]};
    double area = double(t[1]->X - t[0]->X) * (t[2]->Y - t[0]->Y) - double(t[2]->X - t[0]->X) * (t[1]->Y - t[0]->Y);
    if (area == 0) continue;
    QRect box(QPoint(std::min({t[0]->X, t[1]->X, t[2]->X}), std::min({t[0]->Y, t[1]->Y, t[2]->Y})),
              QPoint(std::max({t[0]->X, t[1]->X, t[2]->X}) - 1, std::max({t[0]->Y, t[1]->Y, t[2]->Y}) - 1));
    box &= limit;
    if (box.isEmpty()) continue;
    // Rasterised here with barycentric colours at pixel centres, then drawn as
    // one picture so the painter's clip applies on every device.
    QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return false;
    img.fill(Qt::transparent);
    for (int y = 0; y < box.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      double py = box.y() + y + 0.5;
      for (int x = 0; x < box.width(); ++x) {
        double px = box.x() + x + 0.5;
        double w0 = (double(t[1]->X - px) * (t[2]->Y - py) - double(t[2]->X - px) * (t[1]->Y - py)) / area;
        double w1 = (double(t[2]->X - px) * (t[0]->Y - py) - double(t[0]->X - px) * (t[2]->Y - py)) / area;
        double w2 = 1.0 - w0 - w1;
        if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9) continue;  // shared edges belong to both
        auto mix = [&](std::uint16_t TTriVertex::*ch) {
          double c = w0 * (t[0]->*ch) + w1 * (t[1]->*ch) + w2 * (t[2]->*ch);
          return std::clamp(int(c) >> 8, 0, 255);
        };
        line[x] = qRgb(mix(&TTriVertex::Red), mix(&TTriVertex::Green), mix(&TTriVertex::Blue));
      }
    }
    p_->drawImage(box.topLeft(), img);
  }
  return true;
}

bool DecodeWithQImage(const std::string& path, TBitmap& out, std::string* error, const std::string& unreadable) {
  const QImage img(QString::fromStdString(path));
  if (img.isNull()) {
    if (error) *error = unreadable;
    return false;
  }
  out = FromQImage(img);
  return true;
}

// A printer or PDF has thousands of pixels per inch: a gradient there is one
// picture of all its triangles (no seam where two meet) at no more than
// kGradientDpi, stretched over their box.
bool QtCanvas::VectorDeviceGradient(const TTriVertex* v, int nv, const int (*tri)[3], int ntri, QRect limit) {
  constexpr double kGradientDpi = 300;
  QRect box;
  for (int k = 0; k < ntri; ++k)
    for (int j = 0; j < 3; ++j) {
      const int i = tri[k][j];
      if (i < 0 || i >= nv) return false;
      box |= QRect(v[i].X, v[i].Y, 1, 1);
    }
  box &= limit;
  if (box.isEmpty()) return true;
  const double dpi = std::max(1, p_->device()->logicalDpiX());
  const double s = std::min(1.0, kGradientDpi / dpi);
  const int w = std::max(1, int(std::ceil(box.width() * s))), h = std::max(1, int(std::ceil(box.height() * s)));
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return false;
  img.fill(Qt::transparent);
  const double sx = double(box.width()) / w, sy = double(box.height()) / h;
  for (int k = 0; k < ntri; ++k) {
    const TTriVertex* t[3] = {&v[tri[k][0]], &v[tri[k][1]], &v[tri[k][2]]};
    const double area =
        double(t[1]->X - t[0]->X) * (t[2]->Y - t[0]->Y) - double(t[2]->X - t[0]->X) * (t[1]->Y - t[0]->Y);
    if (area == 0) continue;
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      const double py = box.y() + (y + 0.5) * sy;
      for (int x = 0; x < w; ++x) {
        const double px = box.x() + (x + 0.5) * sx;
        const double w0 = (double(t[1]->X - px) * (t[2]->Y - py) - double(t[2]->X - px) * (t[1]->Y - py)) / area;
        const double w1 = (double(t[2]->X - px) * (t[0]->Y - py) - double(t[0]->X - px) * (t[2]->Y - py)) / area;
        const double w2 = 1.0 - w0 - w1;
        if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9) continue;
        auto mix = [&](std::uint16_t TTriVertex::*ch) {
          const double c = w0 * (t[0]->*ch) + w1 * (t[1]->*ch) + w2 * (t[2]->*ch);
          return std::clamp(int(c) >> 8, 0, 255);
        };
        line[x] = qRgb(mix(&TTriVertex::Red), mix(&TTriVertex::Green), mix(&TTriVertex::Blue));
      }
    }
  }
  p_->drawImage(QRectF(box), img);
  return true;
}
