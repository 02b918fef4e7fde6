// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/VectorCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/FontEngine.h"

TVectorCanvas::TVectorCanvas(int width, int height, double pixelsPerMm)
    : w_(std::max(1, width)), h_(std::max(1, height)), ppmm_(pixelsPerMm > 0 ? pixelsPerMm : 1) {}

TDeviceCaps TVectorCanvas::DeviceCaps() const {
  TDeviceCaps d;
  d.HorzRes = w_;
  d.VertRes = h_;
  d.HorzSizeMm = int(std::lround(w_ / ppmm_));
  d.VertSizeMm = int(std::lround(h_ / ppmm_));
  d.LogPixelsX = d.LogPixelsY = int(std::lround(ppmm_ * 25.4));
  return d;
}

int TVectorCanvas::PenPixels() const { return std::max(1, DevicePenWidth()); }

TVectorCanvas::Paint TVectorCanvas::FigurePaint(bool closed) const {
  return {closed && Brush.Style != bsClear, Pen.Style != TPenStyle::Clear};
}

TRect TVectorCanvas::DeviceBox(int l, int t, int r, int b) const {
  const TPoint a = LPtoDP(TPoint{l, t}), c = LPtoDP(TPoint{r, b});
  return {std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y)};
}

void TVectorCanvas::ToDevice(const TPoint* pts, int n, std::vector<TPoint>& out) const {
  const std::size_t at = out.size();
  out.insert(out.end(), pts, pts + n);
  LPtoDP(out.data() + at, n);
}

void TVectorCanvas::Figure(const TPoint* pts, const int* counts, int polys, bool closed, Paint p) {
  if (!p.Fill && !p.Stroke) return;
  pts_.clear();
  counts_.clear();
  const TPoint* at = pts;
  for (int i = 0; i < polys; ++i) {
    const int n = counts[i];
    if (n <= 0) continue;
    if (n >= (closed ? 3 : 2)) {
      ToDevice(at, n, pts_);
      counts_.push_back(n);
    }
    at += n;
  }
  if (!counts_.empty()) DevPolys(pts_, counts_, closed, p);
}

void TVectorCanvas::Rectangle(int l, int t, int r, int b) {
  const TRect d = DeviceBox(l, t, r, b);
  if (d.Right - d.Left < 1 || d.Bottom - d.Top < 1) return;
  // The figure covers columns l .. r-1 and rows t .. b-1, as on the screen.
  pts_ = {{d.Left, d.Top}, {d.Right - 1, d.Top}, {d.Right - 1, d.Bottom - 1}, {d.Left, d.Bottom - 1}};
  counts_ = {4};
  DevPolys(pts_, counts_, true, FigurePaint(true));
}

void TVectorCanvas::FillRect(const TRect& r) {
  const TRect d = DeviceBox(r.Left, r.Top, r.Right, r.Bottom);
  if (d.Right - d.Left < 1 || d.Bottom - d.Top < 1 || Brush.Style == bsClear) return;
  pts_ = {{d.Left, d.Top}, {d.Right, d.Top}, {d.Right, d.Bottom}, {d.Left, d.Bottom}};
  counts_ = {4};
  DevPolys(pts_, counts_, true, {true, false});
}

void TVectorCanvas::Ellipse(int l, int t, int r, int b) {
  const TRect d = DeviceBox(l, t, r, b);
  if (d.Right - d.Left < 1 || d.Bottom - d.Top < 1) return;
  DevEllipse(d, FigurePaint(true));
}

void TVectorCanvas::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  const TRect d = DeviceBox(l, t, r, b);
  if (d.Right - d.Left < 1 || d.Bottom - d.Top < 1 || Pen.Style == TPenStyle::Clear) return;
  DevArc(ArcKind::Arc, d, LPtoDP(TPoint{x3, y3}), LPtoDP(TPoint{x4, y4}), {false, true});
}

void TVectorCanvas::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  const TRect d = DeviceBox(l, t, r, b);
  if (d.Right - d.Left < 1 || d.Bottom - d.Top < 1) return;
  DevArc(ArcKind::Pie, d, LPtoDP(TPoint{x3, y3}), LPtoDP(TPoint{x4, y4}), FigurePaint(true));
}

void TVectorCanvas::Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  const TRect d = DeviceBox(l, t, r, b);
  if (d.Right - d.Left < 1 || d.Bottom - d.Top < 1) return;
  DevArc(ArcKind::Chord, d, LPtoDP(TPoint{x3, y3}), LPtoDP(TPoint{x4, y4}), FigurePaint(true));
}

void TVectorCanvas::Polygon(const TPoint* pts, int n) { Figure(pts, &n, 1, true, FigurePaint(true)); }
void TVectorCanvas::Polyline(const TPoint* pts, int n) { Figure(pts, &n, 1, false, FigurePaint(false)); }
void TVectorCanvas::PolyPolygon(const TPoint* pts, const int* counts, int polys) {
  Figure(pts, counts, polys, true, FigurePaint(true));
}
void TVectorCanvas::PolyPolyline(const TPoint* pts, const int* counts, int polys) {
  Figure(pts, counts, polys, false, FigurePaint(false));
}

void TVectorCanvas::DrawLine(TPoint from, TPoint to) {
  // A line to where the pen stands draws nothing, as on the screen.
  if (from == to) return;
  const TPoint line[2] = {from, to};
  int n = 2;
  Figure(line, &n, 1, false, FigurePaint(false));
}

void TVectorCanvas::TextOut(int x, int y, const std::string& utf8) {
  if (utf8.empty()) return;
  FontEngine& fe = AppFontEngine();
  const TFontMetrics m = fe.Metrics(Font);
  TPolyPolygon glyphs = fe.TextOutline(Font, utf8, {x, y + m.Ascent});
  if (glyphs.empty()) return;
  // The cell's top-left corner stays where it is; the text turns about it.
  const double a = Font.Escapement / 10.0 * std::numbers::pi / 180.0, ca = std::cos(a), sa = std::sin(a);
  pts_.clear();
  counts_.clear();
  for (auto& contour : glyphs) {
    if (contour.size() < 3) continue;
    for (TPoint p : contour) {
      if (Font.Escapement != 0) {
        const double dx = p.X - x, dy = p.Y - y;
        p = {int(std::lround(x + dx * ca + dy * sa)), int(std::lround(y - dx * sa + dy * ca))};
      }
      pts_.push_back(LPtoDP(p));
    }
    counts_.push_back(int(contour.size()));
  }
  if (counts_.empty()) return;
  // Glyphs fill by the winding rule in the font colour, without an outline.
  const TPen pen = Pen;
  const TBrush brush = Brush;
  const bool winding = PolyFillWinding;
  Pen.Style = TPenStyle::Clear;
  Brush = TBrush{Font.Color, bsSolid};
  PolyFillWinding = true;
  DevPolys(pts_, counts_, true, {true, false});
  Pen = pen;
  Brush = brush;
  PolyFillWinding = winding;
}

int TVectorCanvas::TextWidth(const std::string& utf8) { return AppFontEngine().TextWidth(Font, utf8); }
int TVectorCanvas::TextHeight(const std::string&) { return AppFontEngine().Metrics(Font).Height; }

void TVectorCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
  if (bmp.Empty() || bmp.Pixels.size() < std::size_t(bmp.Width) * std::size_t(bmp.Height)) return;
  const TPoint d[3] = {LPtoDP(TPoint{dest.Left, dest.Top}), LPtoDP(TPoint{dest.Right, dest.Top}),
                       LPtoDP(TPoint{dest.Left, dest.Bottom})};
  DevImage(d, bmp);
}

void TVectorCanvas::PlgBlt(const TPoint dest[3], const TBitmap& bmp) {
  if (bmp.Empty() || bmp.Pixels.size() < std::size_t(bmp.Width) * std::size_t(bmp.Height)) return;
  const TPoint d[3] = {LPtoDP(dest[0]), LPtoDP(dest[1]), LPtoDP(dest[2])};
  DevImage(d, bmp);
}

void TVectorCanvas::SelectClipRegion(const Region* rgn) {
  if (rgn) clip_ = *rgn;
  else clip_.reset();
  DevClipChanged();
}

TRect TVectorCanvas::ClipRect() const {
  const TRect d = clip_ ? clip_->Bounds() : TRect{0, 0, w_, h_};
  const TPoint a = DPtoLP(TPoint{d.Left, d.Top}), b = DPtoLP(TPoint{d.Right, d.Bottom});
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

double TVectorCanvas::RayAngle(const TRect& box, TPoint p) {
  const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
  const double rx = (box.Right - box.Left) / 2.0, ry = (box.Bottom - box.Top) / 2.0;
  const double a = std::atan2((cy - p.Y) * rx, (p.X - cx) * ry) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360.0 : a;
}

TPoint TVectorCanvas::EllipsePoint(const TRect& box, double degrees) {
  const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
  const double rx = (box.Right - box.Left) / 2.0, ry = (box.Bottom - box.Top) / 2.0;
  const double a = degrees * std::numbers::pi / 180.0;
  return {int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy - ry * std::sin(a)))};
}
