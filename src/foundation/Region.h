// SPDX-License-Identifier: GPL-3.0-or-later
// Device-pixel regions with the semantics hit tests rely on: polygon and
// poly-polygon regions (winding or alternate fill), rectangles, ellipses,
// union and intersection, point-in and rect-in. Stored as y-bands of x-spans.
// Every figure can be built within a rectangle of interest (a canvas's clip, a
// probed pixel or band): the build then costs the rows of that rectangle, not
// the rows the figure covers, and gives the full figure's pixels inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Geometry.h"

class Region {
 public:
  enum class Fill { Alternate, Winding };

  Region() = default;  // empty
  static Region FromRect(const TRect& r);           // right/bottom exclusive
  static Region FromEllipse(const TRect& r);        // bounding box, right/bottom exclusive
  static Region FromPolygon(const TPoint* pts, int n, Fill fill = Fill::Winding);
  static Region FromPolyPolygon(const TPoint* pts, const int* counts, int polys,
                                Fill fill = Fill::Winding);
  // The same figures cut to `within` (right/bottom exclusive): equal to
  // Region(figure).CombineAnd(FromRect(within)), at the cost of within's rows.
  static Region FromEllipse(const TRect& r, const TRect& within);
  static Region FromPolygon(const TPoint* pts, int n, Fill fill, const TRect& within);
  static Region FromPolyPolygon(const TPoint* pts, const int* counts, int polys, Fill fill,
                                const TRect& within);
  // Everything a region can hold: no device has more rows or columns.
  static TRect Everything();

  // Whether pixel (x, y) lies in FromPolyPolygon(pts, counts, polys, fill),
  // answered from that one row without building the region.
  static bool PolyPolygonContains(const TPoint* pts, const int* counts, int polys, Fill fill,
                                  int x, int y);
  // FromPolyPolygon(pts, counts, polys, fill, rect).IntersectsRect(rect),
  // answered at the first row of rect that holds a pixel of the figure.
  static bool PolyPolygonMeets(const TPoint* pts, const int* counts, int polys, Fill fill, const TRect& rect);

  Region& CombineOr(const Region& other);
  Region& CombineAnd(const Region& other);
  Region& CombineXor(const Region& other);
  Region& CombineDiff(const Region& other);  // this less other
  Region& Offset(int dx, int dy);

  bool Empty() const { return bands_.empty(); }
  bool Contains(int x, int y) const;          // PtInRegion
  bool IntersectsRect(const TRect& r) const;  // RectInRegion
  TRect Bounds() const;                       // (0,0,0,0) when empty

  struct Span {  // [X1, X2)
    std::int32_t X1, X2;
    friend bool operator==(const Span&, const Span&) = default;
  };
  struct Band {  // rows [Y1, Y2)
    std::int32_t Y1, Y2;
    std::vector<Span> Spans;
    friend bool operator==(const Band&, const Band&) = default;
  };
  const std::vector<Band>& Bands() const { return bands_; }

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<Band> bands_;  // sorted, non-overlapping, spans sorted and disjoint
};
