// SPDX-License-Identifier: GPL-3.0-or-later
// Scanline regions. Every figure is sampled at pixel centres (x + 0.5, y + 0.5):
// a pixel belongs to a figure when its centre lies inside, an edge crossing
// exactly at a centre counts for the span it opens. All crossing arithmetic is
// exact integer arithmetic, so hit tests give the same answer on every machine
// and agree with the polygon fill of the canvases.
#include "foundation/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Span = Region::Span;
using Band = Region::Band;
using i128 = __int128;

// No device has more rows than this; figures reaching beyond are clipped there
// so a wild coordinate cannot make a region build run for hours.
constexpr std::int64_t kRowLimit = std::int64_t(1) << 18;
constexpr std::int64_t kColLimit = std::int64_t(1) << 30;

std::int32_t ClampCol(i128 x) {
  if (x < -kColLimit) return std::int32_t(-kColLimit);
  if (x > kColLimit) return std::int32_t(kColLimit);
  return std::int32_t(x);
}

// floor(a / b) for b > 0.
i128 FloorDiv(i128 a, i128 b) {
  i128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}
i128 CeilDiv(i128 a, i128 b) { return -FloorDiv(-a, b); }

// Appends rows in increasing y, merging a row into the previous band when it
// continues it with the same spans: the canonical form operator== relies on.
class BandBuilder {
 public:
  void Add(std::int32_t y1, std::int32_t y2, std::vector<Span>&& spans) {
    if (spans.empty() || y1 >= y2) return;
    if (!bands_.empty() && bands_.back().Y2 == y1 && bands_.back().Spans == spans) {
      bands_.back().Y2 = y2;
      return;
    }
    bands_.push_back({y1, y2, std::move(spans)});
  }
  std::vector<Band> Take() { return std::move(bands_); }

 private:
  std::vector<Band> bands_;
};

// Adds [x1, x2) to a span list built left to right, joining touching spans.
void PushSpan(std::vector<Span>& spans, std::int32_t x1, std::int32_t x2) {
  if (x1 >= x2) return;
  if (!spans.empty() && spans.back().X2 >= x1) {
    spans.back().X2 = std::max(spans.back().X2, x2);
    return;
  }
  spans.push_back({x1, x2});
}

struct Edge {
  std::int64_t X0, Y0, X1, Y1;  // Y0 < Y1
  int Dir;                      // +1 downward, -1 upward in the source order
};

// First pixel column whose centre is at or right of the edge's crossing with
// the centre line of row y (Y0 <= y < Y1).
std::int32_t CrossingColumn(const Edge& e, std::int64_t y) {
  i128 dy = e.Y1 - e.Y0;
  i128 num = i128(e.X1 - e.X0) * (2 * (y - e.Y0) + 1);  // 2 * dy * (x - X0)
  // smallest k with (2k + 1) * dy >= num
  i128 k = CeilDiv(num - dy, 2 * dy);
  return ClampCol(e.X0 + k);
}

// The clip rectangle in the scan's own terms, normalised and held to the
// row and column limits; empty when nothing of it is left.
struct Clip {
  std::int64_t Left, Top, Right, Bottom;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
};
Clip MakeClip(const TRect& r) {
  Clip c{std::min<std::int64_t>(r.Left, r.Right), std::min<std::int64_t>(r.Top, r.Bottom),
         std::max<std::int64_t>(r.Left, r.Right), std::max<std::int64_t>(r.Top, r.Bottom)};
  c.Left = std::max(c.Left, -kColLimit);
  c.Right = std::min(c.Right, kColLimit);
  c.Top = std::max(c.Top, -kRowLimit);
  c.Bottom = std::min(c.Bottom, kRowLimit);
  return c;
}

// Adds [x1, x2) cut to the clip's columns.
void PushClipped(std::vector<Span>& spans, std::int64_t x1, std::int64_t x2, const Clip& clip) {
  x1 = std::max(x1, clip.Left);
  x2 = std::min(x2, clip.Right);
  if (x1 < x2) PushSpan(spans, std::int32_t(x1), std::int32_t(x2));
}

// Hands the spans of each row of the figure within the clip, top to bottom,
// to row(y, spans); a false answer ends the scan.
template <class Row>
void ScanRows(const TPoint* pts, const int* counts, int polys, Region::Fill fill, const Clip& clip, Row&& row) {
  std::vector<Edge> edges;
  if (!pts || !counts || polys <= 0 || clip.Empty()) return;
  std::size_t start = 0;
  for (int p = 0; p < polys; ++p) {
    int c = counts[p];
    if (c < 0) return;
    if (c >= 3) {
      for (int i = 0; i < c; ++i) {
        TPoint a = pts[start + i], b = pts[start + (i + 1) % c];
        if (a.Y == b.Y) continue;
        // An edge wholly below, above or right of the clip crosses no row of
        // it left of its right side: it changes no pixel inside, and a span it
        // would close runs on to the clip's right side (below).
        if (std::max(a.Y, b.Y) <= clip.Top || std::min(a.Y, b.Y) >= clip.Bottom) continue;
        if (std::min(a.X, b.X) >= clip.Right) continue;
        if (a.Y < b.Y) edges.push_back({a.X, a.Y, b.X, b.Y, +1});
        else edges.push_back({b.X, b.Y, a.X, a.Y, -1});
      }
    }
    start += std::size_t(c);
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Y0 < b.Y0; });
  std::int64_t yTop = edges.front().Y0, yBottom = edges.front().Y1;
  for (const Edge& e : edges) yBottom = std::max(yBottom, e.Y1);
  yTop = std::max(yTop, clip.Top);
  yBottom = std::min(yBottom, clip.Bottom);

  std::vector<const Edge*> active;
  std::vector<std::pair<std::int32_t, int>> cross;
  std::size_t next = 0;
  for (std::int64_t y = yTop; y < yBottom; ++y) {
    while (next < edges.size() && edges[next].Y0 <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->Y1 <= y; });
    if (active.empty()) {
      if (next == edges.size()) break;
      y = std::min(edges[next].Y0, yBottom) - 1;  // jump the gap between sub-polygons
      continue;
    }
    cross.clear();
    for (const Edge* e : active) cross.emplace_back(CrossingColumn(*e, y), e->Dir);
    std::sort(cross.begin(), cross.end());
    std::vector<Span> spans;
    int winding = 0;
    std::int32_t spanStart = 0;
    for (std::size_t i = 0; i < cross.size();) {
      std::int32_t x = cross[i].first;
      bool wasIn = fill == Region::Fill::Winding ? winding != 0 : (winding & 1) != 0;
      for (; i < cross.size() && cross[i].first == x; ++i) winding += cross[i].second;
      bool isIn = fill == Region::Fill::Winding ? winding != 0 : (winding & 1) != 0;
      if (!wasIn && isIn) spanStart = x;
      else if (wasIn && !isIn) PushClipped(spans, spanStart, x, clip);
    }
    const bool stillIn = fill == Region::Fill::Winding ? winding != 0 : (winding & 1) != 0;
    if (stillIn) PushClipped(spans, spanStart, clip.Right, clip);
    if (!row(y, std::move(spans))) return;
  }
}

std::vector<Band> ScanPolygons(const TPoint* pts, const int* counts, int polys, Region::Fill fill,
                               const Clip& clip) {
  BandBuilder out;
  ScanRows(pts, counts, polys, fill, clip, [&](std::int64_t y, std::vector<Span>&& spans) {
    out.Add(std::int32_t(y), std::int32_t(y + 1), std::move(spans));
    return true;
  });
  return out.Take();
}

// Boolean combination of two span lists.
template <class Op>
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Op op, std::vector<Span>& out) {
  std::size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  std::int32_t start = 0;
  while (i < 2 * a.size() || j < 2 * b.size()) {
    std::int32_t xa = i < 2 * a.size() ? (i % 2 ? a[i / 2].X2 : a[i / 2].X1) : std::numeric_limits<std::int32_t>::max();
    std::int32_t xb = j < 2 * b.size() ? (j % 2 ? b[j / 2].X2 : b[j / 2].X1) : std::numeric_limits<std::int32_t>::max();
    std::int32_t x = std::min(xa, xb);
    if (xa == x) { inA = !inA; ++i; }
    if (xb == x) { inB = !inB; ++j; }
    bool now = op(inA, inB);
    if (now && !inOut) start = x;
    else if (!now && inOut) PushSpan(out, start, x);
    inOut = now;
  }
}

template <class Op>
std::vector<Band> CombineBands(const std::vector<Band>& a, const std::vector<Band>& b, Op op) {
  std::vector<std::int32_t> ys;
  ys.reserve(2 * (a.size() + b.size()));
  for (const Band& band : a) { ys.push_back(band.Y1); ys.push_back(band.Y2); }
  for (const Band& band : b) { ys.push_back(band.Y1); ys.push_back(band.Y2); }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  static const std::vector<Span> kNone;
  BandBuilder out;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    std::int32_t y1 = ys[k], y2 = ys[k + 1];
    while (ia < a.size() && a[ia].Y2 <= y1) ++ia;
    while (ib < b.size() && b[ib].Y2 <= y1) ++ib;
    const std::vector<Span>& sa = ia < a.size() && a[ia].Y1 <= y1 ? a[ia].Spans : kNone;
    const std::vector<Span>& sb = ib < b.size() && b[ib].Y1 <= y1 ? b[ib].Spans : kNone;
    std::vector<Span> spans;
    CombineSpans(sa, sb, op, spans);
    out.Add(y1, y2, std::move(spans));
  }
  return out.Take();
}

}  // namespace

Region Region::FromRect(const TRect& r) {
  Region rgn;
  std::int32_t l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
  std::int32_t t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
  if (l < rr && t < b) rgn.bands_.push_back({t, b, {{l, rr}}});
  return rgn;
}

Region Region::FromEllipse(const TRect& box) { return FromEllipse(box, Everything()); }

Region Region::FromEllipse(const TRect& box, const TRect& within) {
  Region rgn;
  std::int64_t l = std::min(box.Left, box.Right), r = std::max(box.Left, box.Right);
  std::int64_t t = std::min(box.Top, box.Bottom), b = std::max(box.Top, box.Bottom);
  const Clip clip = MakeClip(within);
  if (l >= r || t >= b || clip.Empty()) return rgn;
  // In doubled coordinates relative to the centre, a pixel centre is
  // (X, Y) = (2x + 1 - (l + r), 2y + 1 - (t + b)); inside when X²H² + Y²W² < W²H².
  const i128 W = r - l, H = b - t;
  const i128 W2 = W * W, H2 = H * H;
  // Boxes wider than 2^30 would overflow the exact products; nothing real is
  // that big, so long double is good enough there.
  const bool huge = W > (i128(1) << 30) || H > (i128(1) << 30);
  const long double W2f = (long double)W2, H2f = (long double)H2;
  BandBuilder out;
  std::int64_t y0 = std::max(t, clip.Top), y1 = std::min(b, clip.Bottom);
  for (std::int64_t y = y0; y < y1; ++y) {
    i128 Y = 2 * y + 1 - (t + b);
    i128 rest = huge ? 0 : W2 * H2 - Y * Y * W2;  // X² * H² must stay below this
    long double restf = W2f * H2f - (long double)(Y * Y) * W2f;
    if (huge ? restf <= 0 : rest <= 0) continue;
    auto inside = [&](std::int64_t x) {
      i128 X = 2 * x + 1 - (l + r);
      return huge ? (long double)(X * X) * H2f < restf : X * X * H2 < rest;
    };
    // Half width in pixels from the closed form, then exact correction.
    double half = double(W) / 2.0 * std::sqrt(std::max(0.0, 1.0 - double(Y * Y) / double(H2)));
    double cx = double(l + r) / 2.0;
    std::int64_t x1 = std::int64_t(std::ceil(cx - half - 0.5));
    while (x1 > l && inside(x1 - 1)) --x1;
    while (x1 < r && !inside(x1)) ++x1;
    if (x1 >= r) continue;
    std::int64_t x2 = l + r - x1;  // the row is symmetric about the centre
    std::vector<Span> spans;
    PushClipped(spans, x1, x2, clip);
    out.Add(std::int32_t(y), std::int32_t(y + 1), std::move(spans));
  }
  rgn.bands_ = out.Take();
  return rgn;
}

Region Region::FromPolygon(const TPoint* pts, int n, Fill fill) {
  return FromPolyPolygon(pts, &n, 1, fill, Everything());
}

Region Region::FromPolygon(const TPoint* pts, int n, Fill fill, const TRect& within) {
  return FromPolyPolygon(pts, &n, 1, fill, within);
}

Region Region::FromPolyPolygon(const TPoint* pts, const int* counts, int polys, Fill fill) {
  return FromPolyPolygon(pts, counts, polys, fill, Everything());
}

Region Region::FromPolyPolygon(const TPoint* pts, const int* counts, int polys, Fill fill,
                               const TRect& within) {
  Region rgn;
  rgn.bands_ = ScanPolygons(pts, counts, polys, fill, MakeClip(within));
  return rgn;
}

TRect Region::Everything() {
  return {std::int32_t(-kColLimit), std::int32_t(-kRowLimit), std::int32_t(kColLimit), std::int32_t(kRowLimit)};
}

bool Region::PolyPolygonMeets(const TPoint* pts, const int* counts, int polys, Fill fill, const TRect& rect) {
  bool met = false;
  ScanRows(pts, counts, polys, fill, MakeClip(rect), [&](std::int64_t, std::vector<Span>&& spans) {
    met = !spans.empty();
    return !met;
  });
  return met;
}

bool Region::PolyPolygonContains(const TPoint* pts, const int* counts, int polys, Fill fill,
                                 int x, int y) {
  if (!pts || !counts || polys <= 0 || y < -kRowLimit || y >= kRowLimit) return false;
  // The pixel is inside when the crossings at or left of its column, counted
  // as the row scan counts them, leave the fill rule on.
  int winding = 0;
  std::size_t start = 0;
  for (int p = 0; p < polys; ++p) {
    const int c = counts[p];
    if (c < 0) return false;
    if (c >= 3) {
      for (int i = 0; i < c; ++i) {
        const TPoint a = pts[start + i], b = pts[start + (i + 1) % c];
        if (a.Y == b.Y) continue;
        const Edge e = a.Y < b.Y ? Edge{a.X, a.Y, b.X, b.Y, +1} : Edge{b.X, b.Y, a.X, a.Y, -1};
        if (y < e.Y0 || y >= e.Y1) continue;
        if (CrossingColumn(e, y) <= x) winding += e.Dir;
      }
    }
    start += std::size_t(c);
  }
  return fill == Fill::Winding ? winding != 0 : (winding & 1) != 0;
}

Region& Region::CombineOr(const Region& other) {
  if (other.Empty()) return *this;
  if (Empty()) return *this = other;
  bands_ = CombineBands(bands_, other.bands_, [](bool a, bool b) { return a || b; });
  return *this;
}

Region& Region::CombineAnd(const Region& other) {
  if (Empty() || other.Empty()) {
    bands_.clear();
    return *this;
  }
  bands_ = CombineBands(bands_, other.bands_, [](bool a, bool b) { return a && b; });
  return *this;
}

Region& Region::CombineXor(const Region& other) {
  if (other.Empty()) return *this;
  if (Empty()) return *this = other;
  bands_ = CombineBands(bands_, other.bands_, [](bool a, bool b) { return a != b; });
  return *this;
}

Region& Region::CombineDiff(const Region& other) {
  if (Empty() || other.Empty()) return *this;
  bands_ = CombineBands(bands_, other.bands_, [](bool a, bool b) { return a && !b; });
  return *this;
}

Region& Region::Offset(int dx, int dy) {
  for (Band& b : bands_) {
    b.Y1 += dy;
    b.Y2 += dy;
    for (Span& s : b.Spans) {
      s.X1 += dx;
      s.X2 += dx;
    }
  }
  return *this;
}

bool Region::Contains(int x, int y) const {
  auto band = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int v, const Band& b) { return v < b.Y2; });
  if (band == bands_.end() || band->Y1 > y) return false;
  auto span = std::upper_bound(band->Spans.begin(), band->Spans.end(), x,
                               [](int v, const Span& s) { return v < s.X2; });
  return span != band->Spans.end() && span->X1 <= x;
}

bool Region::IntersectsRect(const TRect& r) const {
  std::int32_t l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
  std::int32_t t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
  if (l >= rr || t >= b) return false;
  auto band = std::upper_bound(bands_.begin(), bands_.end(), t,
                               [](int v, const Band& bd) { return v < bd.Y2; });
  for (; band != bands_.end() && band->Y1 < b; ++band) {
    auto span = std::upper_bound(band->Spans.begin(), band->Spans.end(), l,
                                 [](int v, const Span& s) { return v < s.X2; });
    if (span != band->Spans.end() && span->X1 < rr) return true;
  }
  return false;
}

TRect Region::Bounds() const {
  if (bands_.empty()) return {0, 0, 0, 0};
  TRect r{std::numeric_limits<std::int32_t>::max(), bands_.front().Y1,
          std::numeric_limits<std::int32_t>::min(), bands_.back().Y2};
  for (const Band& b : bands_) {
    r.Left = std::min(r.Left, b.Spans.front().X1);
    r.Right = std::max(r.Right, b.Spans.back().X2);
  }
  return r;
}
