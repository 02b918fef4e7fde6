// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Linie.h"

#include "objects/Bt_Polygon.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "foundation/Prompts.h"
#include "foundation/Texts.h"
#include "objects/Limits.h"
#include "foundation/ToolPath.h"

namespace {
constexpr Text3 txNodeCount{"Anzahl Knoten reicht über die Daten hinaus", "node count beyond the data",
                             "nombre de nœuds au-delà des données"};
constexpr Text3 txNodeRange{"Knotenkoordinate außerhalb des Bereichs", "node coordinate out of range",
                             "coordonnée de nœud hors limites"};
constexpr Text3 txLinie{"Linie", "Line", "Ligne"};
}  // namespace

TLinie::TLinie() {
  StiftBreite = 50;
  StiftFarbe = clSilver;
  StiftPattern = ptDurchgezogen;
  Typ = TypLinie;
}

TLinie::~TLinie() = default;

// ---------------------------------------------------------------- nodes

bool TLinie::AddNode(TWorldPoint p) {
  if (NodeCount() >= MaxNodes) {
    AppPrompts().Beep();
    return false;
  }
  Nodes.push_back(p);
  return true;
}

bool TLinie::InsertFirstNode(TWorldPoint p) {
  if (NodeCount() >= MaxNodes) {
    AppPrompts().Beep();
    return false;
  }
  Nodes.insert(Nodes.begin(), p);
  return true;
}

void TLinie::DeleteNodeAt(int index) {
  if (index >= 0 && index < NodeCount()) Nodes.erase(Nodes.begin() + index);
}

int TLinie::WrapIndex(int i) const {
  const int n = NodeCount();
  if (n == 0) return 0;
  const int m = i % n;
  return m < 0 ? m + n : m;
}

int TLinie::IndexOf(const TKnoten* node) const {
  for (int i = 0; i < NodeCount(); ++i)
    if (&Nodes[std::size_t(i)] == node) return i;
  return -1;
}

void TLinie::DeleteNode(TKnoten* node) { DeleteNodeAt(IndexOf(node)); }

void TLinie::InsertNode(TKnoten* node) {
  const int i = IndexOf(node);
  if (i < 0) return;
  if (NodeCount() >= MaxNodes) {
    AppPrompts().Beep();
    return;
  }
  const TWorldPoint pred = i == 0 ? Node(NodeCount() - 1) : Node(i - 1);
  const TKnoten fresh = MidPoint(*node, pred);  // before the block may move
  if (i == 0) Nodes.push_back(fresh);
  else Nodes.insert(Nodes.begin() + i, fresh);
}

// ---------------------------------------------------------------- transforms

void TLinie::MoveBy(TWorldPoint d) {
  for (auto& n : Nodes) n = OffsetPoint(n, d);
}
void TLinie::ScaleBy(TWorldPoint c, Extended fx, Extended fy) {
  for (auto& n : Nodes) n = ScalePoint(n, c, fx, fy);
}
void TLinie::Rotate(TWorldPoint c, Extended a) {
  for (auto& n : Nodes) n = RotatePoint(n, c, a);
}
void TLinie::Mirror(bool vertical, TWorldRect axis) {
  for (auto& n : Nodes) n = MirrorPoint(n, axis, vertical);
}

// ---------------------------------------------------------------- point building

namespace {
// The curve step of painting, plotting, regions and exact bounds.
constexpr double kPaintStep = 0.05;

// The curve's coordinate at parameter k, in the formula's own long double
// arithmetic: the reference every faster evaluation must give.
inline std::int32_t CurveCoordExact(Extended a, Extended b, Extended s, Extended t) {
  return Round(a * t * t + b * t + s);
}

// One coordinate of every curve point. The formula is evaluated in double
// first; double and long double results lie within `slack` of each other (a
// few units in the last place of the terms' sum, and the parameter's rounding
// to double), so wherever the double value is farther than that from a
// halfway point both round to the same integer. Only the near-ties and the
// values out of the integer range take the long double formula.
void CurveCoords(TPoint* out, int TPoint::*coord, Extended a, Extended b, Extended s,
                 const std::vector<Extended>& ts, const std::vector<double>& tds) {
  const double ad = double(a), bd = double(b), sd = double(s);  // exact: sums of int32 values
  const double slack = (std::fabs(ad) + std::fabs(bd) + std::fabs(sd) + 1) * 0x1p-46;
  constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer, half to even
  for (std::size_t k = 0; k < ts.size(); ++k) {
    const double t = tds[k];
    const double v = ad * t * t + bd * t + sd;
    const double r = (v + kShift) - kShift;
    if (std::fabs(v) < 2147483000.0 && 0.5 - std::fabs(v - r) > slack) [[likely]]
      out[k].*coord = std::int32_t(r);
    else
      out[k].*coord = CurveCoordExact(a, b, s, ts[k]);
  }
}

// The curve parameters 0, step, 2 step ... up to 1, summed as the loop of the
// curve formula sums them, and each as the nearest double. Kept for the last
// step a thread used: painting and plotting change it rarely.
struct TCurveParams {
  double Step = -1;
  std::vector<Extended> T;
  std::vector<double> D;
};
const TCurveParams& CurveParams(double step) {
  thread_local TCurveParams p;
  if (step != p.Step) {
    p.T.clear();
    p.D.clear();
    for (Extended t = 0; t <= 1; t += step) {
      p.T.push_back(t);
      p.D.push_back(double(t));
    }
    p.Step = step;
  }
  return p;
}
}  // namespace

void AppendQuadCurve(std::vector<TPoint>& out, TPoint s, TPoint ctrl, TPoint e, double step) {
  // A zero or broken step would never end the loop.
  if (!(step > 0 && step <= 1)) step = 0.05;
  const Extended ax = Extended(s.X) - 2 * Extended(ctrl.X) + e.X, bx = 2 * (Extended(ctrl.X) - s.X);
  const Extended ay = Extended(s.Y) - 2 * Extended(ctrl.Y) + e.Y, by = 2 * (Extended(ctrl.Y) - s.Y);
  const TCurveParams& ts = CurveParams(step);
  const std::size_t n = ts.T.size(), at = out.size();
  out.resize(at + n + 1);
  TPoint* p = out.data() + at;
  CurveCoords(p, &TPoint::X, ax, bx, s.X, ts.T, ts.D);
  CurveCoords(p, &TPoint::Y, ay, by, s.Y, ts.T, ts.D);
  p[n] = e;
}

void TLinie::EmitCorner(TPointBuffer& out, int i, double step) const {
  const TWorldPoint Q = Node(WrapIndex(i + 1));
  // A distance below zero (or a broken one from a file) would throw the leg
  // points past the corner, out of the nodes' hull and up to the integer
  // limits: it leaves the corner as it is.
  const Extended amount = GlaettenBetrag > 0 ? GlaettenBetrag : 0;
  // The point on the leg at the smoothing distance, or the neighbour itself
  // when the leg is shorter.
  auto leg = [&](const TWorldPoint& P) {
    const Extended d = Distance(Q, P);
    if (d <= amount) return RoundPoint(P);
    const Extended f = amount / d;
    return RoundPoint({Q.X + (P.X - Q.X) * f, Q.Y + (P.Y - Q.Y) * f});
  };
  const TPoint a = leg(Node(WrapIndex(i))), b = leg(Node(WrapIndex(i + 2)));
  if (GlaettenStil == glFase) {
    out.Points.push_back(a);
    out.Points.push_back(b);
  } else {
    AppendQuadCurve(out.Points, a, RoundPoint(Q), b, step);
  }
}

void TLinie::BuildOpenPoints(TPointBuffer& out, double step) const {
  const int n = NodeCount();
  if (n == 0) return;
  const std::size_t start = out.Points.size();
  auto Emit = [&out](TPoint p) { out.Points.push_back(p); };
  auto EmitCurve = [&out, step](TPoint s, TPoint ctrl, TPoint e) { AppendQuadCurve(out.Points, s, ctrl, e, step); };
  auto rp = [&](int i) { return RoundPoint(Node(i)); };
  auto mid = [&](int i, int j) { return RoundPoint(MidPoint(Node(i), Node(j))); };
  if (!Glaetten) {
    for (int i = 0; i < n; ++i) Emit(rp(i));
  } else if (n < 3) {
    if (GlaettenStil != glBogen) {
      Emit(rp(0));
      if (n > 1) Emit(rp(n - 1));
    }
  } else {
    if (GlaettenStil != glBogen) Emit(rp(0));
    for (int i = 0; i + 2 < n; ++i) {
      switch (GlaettenStil) {
        case glSpline:
        case glBogen:
          EmitCurve(mid(i, i + 1), rp(i + 1), mid(i + 1, i + 2));
          break;
        case glFase:
        case glRundung:
          EmitCorner(out, i, step);
          break;
      }
    }
    if (GlaettenStil != glBogen) Emit(rp(n - 1));
  }
  out.EndPolyline(start);
}

void TLinie::BuildClosedPoints(TPointBuffer& out, double step) const {
  const int n = NodeCount();
  if (n == 0) return;
  const std::size_t start = out.Points.size();
  auto Emit = [&out](TPoint p) { out.Points.push_back(p); };
  auto EmitCurve = [&out, step](TPoint s, TPoint ctrl, TPoint e) { AppendQuadCurve(out.Points, s, ctrl, e, step); };
  auto rp = [&](int i) { return RoundPoint(Node(WrapIndex(i))); };
  auto mid = [&](int i, int j) { return RoundPoint(MidPoint(Node(WrapIndex(i)), Node(WrapIndex(j)))); };
  if (!Glaetten) {
    for (int i = 0; i < n; ++i) Emit(rp(i));
    Emit(rp(0));
  } else if (GlaettenStil == glSpline) {
    for (int i = 0; i < n; ++i) EmitCurve(mid(i, i + 1), rp(i + 1), mid(i + 1, i + 2));
  } else if (GlaettenStil == glFase || GlaettenStil == glRundung) {
    for (int i = 0; i < n; ++i) EmitCorner(out, i, step);
    Emit(out.Points[start]);
  }
  // glBogen has no closed form: no points, so nothing is drawn or hit.
  out.EndPolyline(start);
}

void TLinie::BuildStepPoints(TPointBuffer& out, double step) const {
  out.Points.reserve(out.Points.size() + std::size_t(NodeCount()) * 80);
  BuildOpenPoints(out, step);
}

// ---------------------------------------------------------------- kept shape

void TLinie::BuildPoints(TPointBuffer& out) {
  if (SplineStep == kPaintStep)
    if (const TKeptShape* k = Kept()) {
      out.Append(k->Points);
      return;
    }
  BuildStepPoints(out, SplineStep);
}

const TPointBuffer& TLinie::ShapePoints(TPointBuffer& scratch, double step) {
  if (step == kPaintStep)
    if (const TKeptShape* k = Kept()) return k->Points;
  BuildStepPoints(scratch, step);
  return scratch;
}

std::uint64_t TLinie::ShapeKeyValue() const {
  TShapeKey k;
  k.Add(std::uint64_t(Glaetten) | std::uint64_t(Geschlossen) << 1 | std::uint64_t(GlaettenStil) << 8 |
        std::uint64_t(NodeCount()) << 16);
  k.Add(GlaettenBetrag);
  for (const TKnoten& n : Nodes) k.Add(n);
  AddShapeKey(k);
  return k.Value();
}

const TKeptShape* TLinie::Kept() {
  // Straight outlines are their rounded nodes: nothing worth keeping.
  if (!ShapeCaching() || !Glaetten || NodeCount() <= 2) return nullptr;
  const std::uint64_t key = ShapeKeyValue();
  if (kept_ && kept_->Key == key) return kept_.get();
  if (!kept_) kept_ = std::make_unique<TKeptShape>();
  TPointBuffer& b = kept_->Points;
  b.Clear();
  BuildStepPoints(b, kPaintStep);
  b.Points.shrink_to_fit();
  b.Counts.shrink_to_fit();
  if (!b.Points.empty()) {
    TRect box{b.Points[0].X, b.Points[0].Y, b.Points[0].X, b.Points[0].Y};
    for (const TPoint& p : b.Points) {
      box.Left = std::min(box.Left, p.X);
      box.Top = std::min(box.Top, p.Y);
      box.Right = std::max(box.Right, p.X);
      box.Bottom = std::max(box.Bottom, p.Y);
    }
    kept_->Box = box;
  }
  kept_->Key = key;
  return kept_.get();
}

void TLinie::DropShapeCache() { kept_.reset(); }

// ---------------------------------------------------------------- bounds

TWorldRect TLinie::GetBounds() {
  if (Nodes.empty()) return {};
  TWorldRect r = SentinelRect;
  auto grow = [&r](Extended x, Extended y) {
    r.Left = std::min(r.Left, x);
    r.Top = std::min(r.Top, y);
    r.Right = std::max(r.Right, x);
    r.Bottom = std::max(r.Bottom, y);
  };
  if (Glaetten && NodeCount() > 2) {
    if (const TKeptShape* k = SplineStep == kPaintStep ? Kept() : nullptr) {
      if (k->Points.Points.empty()) return {};
      grow(k->Box.Left, k->Box.Top);
      grow(k->Box.Right, k->Box.Bottom);
    } else {
      TScratchPoints pts;
      BuildStepPoints(*pts, SplineStep);
      if (pts->Points.empty()) return {};
      for (const TPoint& p : pts->Points) grow(p.X, p.Y);
    }
  } else {
    for (const auto& n : Nodes) grow(n.X, n.Y);
  }
  const Extended h = StiftBreite / 2;
  r.Left -= h;
  r.Top -= h;
  r.Right += h;
  r.Bottom += h;
  NormalizeRect(r);
  return r;
}

TWorldRect TLinie::GetPaintBounds() {
  if (Glaetten && NodeCount() > 2 && NodeHullHoldsPoints()) return CheapBounds();
  return GetBounds();
}

TWorldRect TLinie::CheapBounds() const {
  if (Nodes.empty()) return {};
  TWorldRect r = SentinelRect;
  for (const auto& n : Nodes) {
    r.Left = std::min(r.Left, n.X);
    r.Top = std::min(r.Top, n.Y);
    r.Right = std::max(r.Right, n.X);
    r.Bottom = std::max(r.Bottom, n.Y);
  }
  // Smoothed points stay inside the nodes' hull, up to their rounding.
  const Extended h = std::fabs(StiftBreite) / 2 + 1;
  return {r.Left - h, r.Top - h, r.Right + h, r.Bottom + h};
}

// ---------------------------------------------------------------- hit geometry

namespace {
// b's points mapped to device pixels, kept in `dev`.
const TPoint* DevicePoints(const Canvas& c, const TPointBuffer& b, TPointBuffer& dev) {
  dev.Points = b.Points;
  c.LPtoDP(dev.Points.data(), int(dev.Points.size()));
  return dev.Points.data();
}

// The inclusive box of a segment hexagon.
TRect HexBox(const std::array<TPoint, 7>& hex) {
  TRect r{hex[0].X, hex[0].Y, hex[0].X, hex[0].Y};
  for (const TPoint& p : hex) {
    r.Left = std::min(r.Left, p.X);
    r.Right = std::max(r.Right, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}
}  // namespace

std::array<TPoint, 7> TLinie::SegmentHexagon(TPoint a, TPoint b) const {
  if (a == b) b = {a.X + 1, a.Y + 1};
  if (a.X > b.X) std::swap(a, b);
  Extended dx = Extended(b.X) - a.X, dy = Extended(b.Y) - a.Y;
  if (dx == 0) dx = 1;
  if (dy == 0) dy = 1;
  Extended len = Round(std::sqrt(dx * dx + dy * dy));
  if (len == 0) len = 1;
  const Extended h = StiftBreite < 20 ? 20 : Round(StiftBreite * 0.8L);
  const std::int64_t ex = Round(dx / len * h), ey = Round(dy / len * h);
  // A pen wider than the integer range reaches no further than its end.
  auto pt = [](std::int64_t x, std::int64_t y) {
    return TPoint{std::int32_t(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
                  std::int32_t(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX))};
  };
  const TPoint first = pt(std::int64_t(a.X) - ey, std::int64_t(a.Y) + ex);
  return {first,
          pt(std::int64_t(a.X) - ex, std::int64_t(a.Y) - ey),
          pt(std::int64_t(a.X) + ey, std::int64_t(a.Y) - ex),
          pt(std::int64_t(b.X) + ey, std::int64_t(b.Y) - ex),
          pt(std::int64_t(b.X) + ex, std::int64_t(b.Y) + ey),
          pt(std::int64_t(b.X) - ey, std::int64_t(b.Y) + ex),
          first};
}

TLinie::Probe TLinie::RectProbe(const TRect& device, Canvas& c) const {
  Probe p;
  p.IsRect = true;
  p.Rect = device;
  // Two pixels and two units of margin cover the rounding of both mappings.
  TPoint a = c.DPtoLP(TPoint{device.Left - 2, device.Top - 2});
  TPoint b = c.DPtoLP(TPoint{device.Right + 2, device.Bottom + 2});
  p.Logical = {std::min(a.X, b.X) - 2, std::min(a.Y, b.Y) - 2, std::max(a.X, b.X) + 2, std::max(a.Y, b.Y) + 2};
  const std::int64_t h = StiftBreite < 20 ? 20 : std::llabs(Round64(StiftBreite * 0.8L));
  p.Reach = h + h / 50 + 3;
  return p;
}

TLinie::Probe TLinie::PointProbe(TPoint device, Canvas& c) const {
  Probe p = RectProbe(TRect{device.X, device.Y, device.X, device.Y}, c);
  p.IsRect = false;
  p.Pt = device;
  return p;
}

bool TLinie::SegmentHits(TPoint a, TPoint b, Canvas& c, const Probe& probe) const {
  if (!probe.MayHitSegment(a, b)) return false;
  auto hex = SegmentHexagon(a, b);
  c.LPtoDP(hex.data(), 7);
  const TRect box = HexBox(hex);
  if (!probe.MayHit(box.Left, box.Top, box.Right, box.Bottom)) return false;
  return probe.Hits(Region::FromPolygon(hex.data(), 7, Region::Fill::Winding, probe.Area()));
}

// A click needs one row of the fill, not the whole region: on a large smoothed
// outline building the region costs seconds.
bool TLinie::PointBufferContains(Canvas& c, const TPointBuffer& b, TPoint device) {
  TScratchPoints dev;
  return Region::PolyPolygonContains(DevicePoints(c, b, *dev), b.Counts.data(), b.Polys(), Region::Fill::Winding,
                                     device.X, device.Y);
}

bool TLinie::RegionContains(TPoint device, Canvas& c) {
  if (NodeCount() < 2) return false;
  if (!(Geschlossen && (IsFilled(c) || UsesGradient(c))))
    return GetRegion(c, {device.X, device.Y, device.X + 1, device.Y + 1}).Contains(device.X, device.Y);
  TScratchPoints pts;
  return PointBufferContains(c, ShapePoints(*pts, kPaintStep), device);
}

Region TLinie::PointBufferRegion(Canvas& c, const TPointBuffer& b, const TRect& within) {
  TScratchPoints dev;
  return Region::FromPolyPolygon(DevicePoints(c, b, *dev), b.Counts.data(), b.Polys(), Region::Fill::Winding, within);
}

bool TLinie::PointBufferHits(Canvas& c, const TPointBuffer& b, const Probe& probe, bool useFill) const {
  if (useFill && !probe.IsRect) return PointBufferContains(c, b, probe.Pt);
  if (useFill) return probe.Hits(PointBufferRegion(c, b, probe.Area()));
  std::size_t k = 0;
  for (int count : b.Counts) {
    for (int i = 0; i + 1 < count; ++i)
      if (SegmentHits(b.Points[k + i], b.Points[k + i + 1], c, probe)) return true;
    k += std::size_t(count);
  }
  return false;
}

// The node path (straight) or the smoothed point path (coarse step) against
// the probe; `fill` asks for the interior of closed outlines.
bool TLinie::OutlineHits(Canvas& c, const Probe& probe, bool fill) {
  const int n = NodeCount();
  if (!Glaetten || n <= 2) {
    for (int i = 0; i + 1 < n; ++i)
      if (SegmentHits(RoundPoint(Node(i)), RoundPoint(Node(i + 1)), c, probe)) return true;
    return false;
  }
  TScratchPoints pts;
  BuildStepPoints(*pts, 0.5);
  return PointBufferHits(c, *pts, probe, fill && Geschlossen);
}

bool TLinie::ClosedStraightHits(Canvas& c, const Probe& probe) {
  const int n = NodeCount();
  if (!Geschlossen || n < 2 || (Glaetten && n > 2)) return false;
  if (SegmentHits(RoundPoint(Node(n - 1)), RoundPoint(Node(0)), c, probe)) return true;
  return IsFilled(c) && probe.Hits(GetRegion(c, probe.Area()));
}

TRect TLinie::DeviceRect(TRect r, Canvas& c) const {
  const TPoint a = c.LPtoDP(TPoint{r.Left, r.Top}), b = c.LPtoDP(TPoint{r.Right, r.Bottom});
  TRect d{a.X, a.Y, b.X, b.Y};
  NormalizeDeviceRect(d);
  return d;
}

bool TLinie::NodeHullHoldsPoints() const {
  const std::type_info& t = typeid(*this);
  return t == typeid(TLinie) || t == typeid(TRechteck) || t == typeid(TPolygon);
}

bool TLinie::InCoarseBox(const TWorldRect& bounds, TPoint device, Canvas& c) const {
  return PtInRect(DeviceRect(InflateToDeviceRect(bounds, 20), c), device);
}

bool TLinie::HitTest(TPoint device, Canvas& c) {
  if (HiddenOn(c)) return false;
  const int n = NodeCount();
  if (n < 2) return false;
  const Probe probe = PointProbe(device, c);
  if (!Glaetten || n <= 2) return InCoarseBox(GetBounds(), device, c) && OutlineHits(c, probe, false);

  // Most objects of a panel are far from the click: reject them before any
  // point is built.
  if (NodeHullHoldsPoints() && !InCoarseBox(CheapBounds(), device, c)) return false;
  TScratchPoints pts;
  BuildStepPoints(*pts, 0.5);
  // The coarse points are, up to one unit of rounding, among the fine points
  // that make GetBounds: inside their box the fine points need not be built.
  bool inBox = false;
  if (!pts->Points.empty() && StiftBreite >= 0) {
    TWorldRect inner = SentinelRect;
    for (const TPoint& p : pts->Points) {
      inner.Left = std::min<Extended>(inner.Left, p.X);
      inner.Top = std::min<Extended>(inner.Top, p.Y);
      inner.Right = std::max<Extended>(inner.Right, p.X);
      inner.Bottom = std::max<Extended>(inner.Bottom, p.Y);
    }
    const Extended h = StiftBreite / 2 - 1;
    inner = {inner.Left - h, inner.Top - h, inner.Right + h, inner.Bottom + h};
    inBox = inner.Left <= inner.Right && inner.Top <= inner.Bottom && InCoarseBox(inner, device, c);
  }
  if (!inBox) inBox = InCoarseBox(GetBounds(), device, c);
  return inBox && PointBufferHits(c, *pts, probe, IsFilled(c) && !InOutline(c) && Geschlossen);
}

bool TLinie::IntersectsRect(const TRect& device, Canvas& c) {
  if (HiddenOn(c)) return false;
  if (NodeCount() < 2) return false;
  const Probe probe = RectProbe(device, c);
  // A band over the closing edge or the interior of a closed outline selects
  // it too, as a click there does.
  return OutlineHits(c, probe, IsFilled(c)) || ClosedStraightHits(c, probe);
}

void TLinie::RegionFigure(Canvas& c, const TRect& within, TPointBuffer& dev) {
  TScratchPoints pts;
  const TPointBuffer& b = ShapePoints(*pts, kPaintStep);
  // Only a closed outline has an interior; an open line covers its strokes.
  if (Geschlossen && (IsFilled(c) || UsesGradient(c))) {
    DevicePoints(c, b, dev);
    dev.Counts = b.Counts;
    return;
  }
  // The union of the segment hexagons in one pass: they all turn the same
  // way, so a winding fill of all of them covers exactly their union (joining
  // them one by one costs seconds for a long smoothed line). A hexagon whose
  // box misses `within` adds nothing there and is left out.
  const TRect area{std::min(within.Left, within.Right), std::min(within.Top, within.Bottom),
                   std::max(within.Left, within.Right), std::max(within.Top, within.Bottom)};
  dev.Points.reserve(b.Points.size() * 7);
  std::size_t k = 0;
  for (int count : b.Counts) {
    for (int i = 0; i + 1 < count; ++i) {
      auto hex = SegmentHexagon(b.Points[k + i], b.Points[k + i + 1]);
      c.LPtoDP(hex.data(), 7);
      const TRect box = HexBox(hex);
      if (box.Right < area.Left || box.Left >= area.Right || box.Bottom < area.Top || box.Top >= area.Bottom) continue;
      dev.Points.insert(dev.Points.end(), hex.begin(), hex.end());
      dev.Counts.push_back(7);
    }
    k += std::size_t(count);
  }
}

Region TLinie::GetRegion(Canvas& c, const TRect& within) {
  if (NodeCount() < 2) return {};
  TScratchPoints dev;
  RegionFigure(c, within, *dev);
  return Region::FromPolyPolygon(dev->Points.data(), dev->Counts.data(), dev->Polys(), Region::Fill::Winding, within);
}

bool TLinie::RegionMeets(Canvas& c, const TRect& device) {
  if (NodeCount() < 2) return false;
  TScratchPoints dev;
  RegionFigure(c, device, *dev);
  return Region::PolyPolygonMeets(dev->Points.data(), dev->Counts.data(), dev->Polys(), Region::Fill::Winding, device);
}

// ---------------------------------------------------------------- painting

void TLinie::Paint(Canvas& c) {
  if (PaintSuppressed(c) || NodeCount() < 2) return;
  ApplyPen(c);
  ApplyBrush(c);
  if (UsesPattern()) {
    const int period = Round(StiftBreite * 10 + 100);
    const TPoint p0 = RoundPoint(Node(0));
    c.MoveTo(p0.X, p0.Y);
    for (int i = 1; i < NodeCount(); ++i) {
      const TPoint p = RoundPoint(Node(i));
      PatternLineTo(c, p.X, p.Y, period, StiftPattern);
    }
    if (Geschlossen) PatternLineTo(c, p0.X, p0.Y, period, StiftPattern);
    return;
  }
  const bool gradient = UsesGradient(c);
  if (gradient) {
    Region previous = Region::FromRect(DeviceRect(c.ClipRect(), c));
    Region clip = GetRegion(c, DeviceClip(c));
    clip.CombineAnd(previous);
    c.SelectClipRegion(&clip);
    if (Geschlossen) GradientFillRect(c, RoundRect(GetBounds()), BrushFarbe, VerlaufStyle, VerlaufFarbe);
    c.SelectClipRegion(&previous);
  }
  TScratchPoints pts;
  const TPointBuffer& b = ShapePoints(*pts, SplineStep);
  c.PolyFillWinding = false;
  const int polys = b.Polys();
  auto draw = [&](bool asPolygon) {
    if (polys == 0) return;
    if (asPolygon) c.PolyPolygon(b.Points.data(), b.Counts.data(), polys);
    else c.PolyPolyline(b.Points.data(), b.Counts.data(), polys);
  };
  draw(Geschlossen && IsFilled(c) && !gradient);
  if (IsMachined()) {
    c.Pen.Color = clSilver;
    c.Pen.Width = 0;
    c.Pen.Style = TPenStyle::Solid;
    draw(Geschlossen && IsFilled(c));
  }
}

void TLinie::PaintNodes(Canvas& c) {
  if (!IsMarkiert() || !WillsteKnoten || XORFlag) return;
  const TPen savedPen = c.Pen;
  const TBrush savedBrush = c.Brush;
  c.Pen.Width = 0;
  c.Pen.Style = TPenStyle::Solid;
  c.Brush.Style = bsClear;
  for (const auto& n : Nodes) {
    const TPoint d = c.LPtoDP(RoundPoint(n));
    for (int half : {4, 3}) {
      c.Pen.Color = half == 4 ? clGray : clSilver;
      const TPoint a = c.DPtoLP(TPoint{d.X - half, d.Y - half});
      const TPoint b = c.DPtoLP(TPoint{d.X + half, d.Y + half});
      c.Rectangle(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
    }
  }
  c.Pen = savedPen;
  c.Brush = savedBrush;
}

void TLinie::PaintDragFeedback(Canvas& c, const TKnoten* dragged, TWorldPoint at) const {
  if (Nodes.empty()) return;
  std::vector<TPoint> pts;
  pts.reserve(Nodes.size());
  for (const auto& n : Nodes) pts.push_back(RoundPoint(&n == dragged ? at : n));
  c.Pen.Color = clBlack;
  c.Pen.Width = Round(StiftBreite);
  c.Pen.Style = TPenStyle::Solid;
  c.Pen.Mode = TPenMode::NotXor;
  c.Polyline(pts.data(), int(pts.size()));
  c.Pen.Mode = TPenMode::Copy;
}

void TLinie::InvalidateNodes(InvalidateFn fn, void* ctx, Canvas& c) {
  if (!fn) return;
  for (const auto& n : Nodes) {
    const TPoint d = c.LPtoDP(RoundPoint(n));
    fn(ctx, TRect{d.X - 5 - 2, d.Y - 5 - 2, d.X + 5 + 2, d.Y + 5 + 2});
  }
}

TKnoten* TLinie::NodeAt(TPoint device, Canvas& c) {
  if (HiddenOn(c) || !WillsteKnoten) return nullptr;
  for (auto& n : Nodes) {
    const TPoint d = c.LPtoDP(RoundPoint(n));
    if (PtInRect(TRect{d.X - 5, d.Y - 5, d.X + 5, d.Y + 5}, device)) return &n;
  }
  return nullptr;
}

// ---------------------------------------------------------------- output

void TLinie::Plot(TToolPathSink& f) {
  TScratchPoints scratch;
  const TPointBuffer& pts = ShapePoints(*scratch, kPaintStep);
  std::size_t k = 0;
  for (int count : pts.Counts) {
    f.Polyline(pts.Points.data() + k, std::size_t(count));
    k += std::size_t(count);
  }
}

// ---------------------------------------------------------------- record

void TLinie::WriteRecord(TWriter& w) {
  TBauteil::WriteRecord(w);
  w.WriteInteger(NodeCount() - 1);
  for (const auto& n : Nodes) {
    w.WriteFloat(n.X);
    w.WriteFloat(n.Y);
  }
}

void TLinie::ReadRecord(TReader& r) {
  TBauteil::ReadRecord(r);
  ClearNodes();
  const std::int64_t count = std::int64_t(r.ReadInteger()) + 1;
  if (count <= 0) return;
  // The shortest float is two bytes: a count the rest of the stream cannot hold is corrupt.
  if (std::uint64_t(count) > r.BytesLeft() / 4) r.Fail(txNodeCount);
  Nodes.reserve(std::size_t(std::min<std::int64_t>(count, MaxNodes)));
  for (std::int64_t i = 0; i < count; ++i) {
    const Extended x = r.ReadFloat(), y = r.ReadFloat();
    if (!Limits::CoordOk(x) || !Limits::CoordOk(y)) r.Fail(txNodeRange);
    // Values past the node limit are read so the next record starts right.
    if (NodeCount() < MaxNodes) Nodes.push_back(TKnoten{x, y});
  }
}

// ---------------------------------------------------------------- names

std::string TLinie::GetTypeName() { return txLinie.Get(); }
std::string TLinie::GetName() { return NameWithDefault(txLinie.De, txLinie.En, txLinie.Fr); }

Extended TLinie::PathLength() const {
  Extended len = 0;
  for (int i = 0; i + 1 < NodeCount(); ++i) len += Distance(Node(i), Node(i + 1));
  return len;
}

std::string TLinie::GetInfoText() { return "L = " + FormatFixed(PathLength() / WorldUnitsPerMm, 2) + " mm"; }

// ---------------------------------------------------------------- smoothing command

void ApplySmoothing(const TBauteilList& objects, int style, Extended amount) {
  for (TBauteil* o : objects) {
    if (!o || !o->IsMarkiert()) continue;
    o->SetGlaetten(style != 0);
    switch (style) {
      case 1:
        o->SetGlaettenStil(glSpline);
        break;
      case 2:
        o->SetGlaettenStil(glFase);
        o->SetGlaettenBetrag(amount);
        break;
      case 3:
        o->SetGlaettenStil(glRundung);
        o->SetGlaettenBetrag(amount);
        break;
      default:
        break;
    }
  }
}

Extended SmoothingAmountFromText(const std::string& mmText) { return ParseNumber(mmText) * WorldUnitsPerMm; }
