// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "foundation/RecordingCanvas.h"

namespace {

// The panel's view mapping: 5000 x 5000 logical units onto `pixels` pixels.
void ZoomMapping(Canvas& c, int pixels) {
  c.SetMapMode(TMapMode::Anisotropic);
  // The ratio of the two extents is the zoom: with 1000 pixels, 5 logical units make one pixel.
  c.SetWindowExt(5000, 5000);
  c.SetViewportExt(pixels, pixels);
}

}  // namespace

TEST(RecordingCanvas, RecordsPointsStateAndDevicePoints) {
  RecordingCanvas c;
  ZoomMapping(c, 1000);
  // The viewport origin is in pixels and added after scaling, so x 100 becomes 100 / 5 - 10 = 10,
  // while y 200 becomes 40.
  c.SetViewportOrg(-10, 0);
  c.Pen.Color = 0x3FC0C0;
  c.Pen.Width = 25;
  c.Brush.Style = bsCross;
  c.MoveTo(100, 200);
  c.LineTo(300, 205);
  TPoint pts[] = {{0, 0}, {50, 0}, {50, 50}, {500, 500}, {510, 500}};
  // The flat point list is cut by these counts: the first three points form one figure, the last
  // two another.
  int counts[] = {3, 2};
  c.PolyFillWinding = true;
  c.PolyPolygon(pts, counts, 2);

  // MoveTo makes no record of its own; its point shows up as the start of the line.
  ASSERT_EQ(c.Calls.size(), 2u);
  const DrawCall* line = c.Last(DrawKind::Line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Points, (std::vector<TPoint>{{100, 200}, {300, 205}}));
  EXPECT_EQ(line->DevicePoints, (std::vector<TPoint>{{10, 40}, {50, 41}}));
  EXPECT_EQ(line->Pen.Color, 0x3FC0C0u);
  // Read after PolyPolygon as well, which must leave the pen where LineTo put it.
  EXPECT_EQ(c.PenPos(), (TPoint{300, 205}));

  const DrawCall* poly = c.Last();
  EXPECT_EQ(poly->Kind, DrawKind::PolyPolygon);
  EXPECT_EQ(poly->Points.size(), 5u);
  EXPECT_EQ(poly->Counts, (std::vector<int>{3, 2}));
  EXPECT_TRUE(poly->PolyFillWinding);
  EXPECT_EQ(poly->Brush.Style, bsCross);
  // 25 logical units at 5 to the pixel.
  EXPECT_EQ(c.DevicePenWidth(), 5);
  EXPECT_EQ(c.Count(DrawKind::Polygon), 0);
  EXPECT_EQ(c.Last(DrawKind::Ellipse), nullptr);
}

TEST(RecordingCanvas, DevicePenWidthFollowsZoom) {
  RecordingCanvas c;
  // The width scales with the zoom but never falls below one pixel: 50 * 300 / 5000 = 3, while 1 *
  // 100 / 5000 would vanish and is held at 1. Width 0 gives one pixel at both zooms tried.
  struct Case { int pixels, width, expected; } cases[] = {
      {100, 0, 1}, {5000, 0, 1}, {100, 50, 1}, {1000, 50, 10}, {100, 1, 1}, {300, 50, 3},
  };
  for (auto k : cases) {
    ZoomMapping(c, k.pixels);
    c.Pen.Width = k.width;
    EXPECT_EQ(c.DevicePenWidth(), k.expected) << k.pixels << " px, width " << k.width;
  }
}

TEST(RecordingCanvas, ClipRectIsInLogicalUnits) {
  RecordingCanvas c;
  ZoomMapping(c, 500);  // 10 logical units per pixel
  // With no region selected, ClipBox comes back as it is.
  EXPECT_EQ(c.ClipRect(), c.ClipBox);
  Region r = Region::FromRect({2, 3, 12, 8});
  c.SelectClipRegion(&r);
  // The region is given in device pixels, so its edges are multiplied by 10 on the way back to
  // logical units.
  EXPECT_EQ(c.ClipRect(), (TRect{20, 30, 120, 80}));
  ASSERT_NE(c.SelectedClip(), nullptr);
  c.SelectClipRegion(nullptr);
  EXPECT_EQ(c.SelectedClip(), nullptr);
  // Taking the clip away is recorded too, marked by the flag so that it can be told from selecting
  // a region.
  EXPECT_TRUE(c.Last(DrawKind::ClipRegion)->ClipRemoved);
}

TEST(RecordingCanvas, GradientFillRectCornersAndFallback) {
  RecordingCanvas c;
  ZoomMapping(c, 1000);
  const TColor a = RGB(10, 20, 30), b = RGB(200, 100, 50);
  ASSERT_TRUE(GradientFillRect(c, {0, 0, 500, 250}, a, fsHVerlauf, b));
  const DrawCall* g = c.Last(DrawKind::Gradient);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Vertices.size(), 4u);
  // left bottom, left top, right top, right bottom, in device pixels
  EXPECT_EQ(g->Points, (std::vector<TPoint>{{0, 50}, {0, 0}, {100, 0}, {100, 50}}));
  // Vertex 1 is the left top corner and carries a; vertices 2 and 3 are on the right and carry b.
  // The colour byte sits in the upper half of the channel.
  EXPECT_EQ(g->Vertices[1].Red, 10 << 8);
  EXPECT_EQ(g->Vertices[2].Green, 100 << 8);
  EXPECT_EQ(g->Vertices[3].Blue, 50 << 8);
  EXPECT_EQ(g->Triangles.size(), 2u);

  c.GradientSupported = false;
  c.Brush.Color = clSilver;
  EXPECT_FALSE(GradientFillRect(c, {0, 0, 500, 250}, a, fsVVerlauf, b));
  const DrawCall* f = c.Last();
  ASSERT_EQ(f->Kind, DrawKind::FillRect);
  EXPECT_EQ(f->Brush.Color, a);
  // The fallback fills with a, but the caller's brush must come back unchanged.
  EXPECT_EQ(c.Brush.Color, clSilver);
  EXPECT_FALSE(GradientFillRect(c, {0, 0, 5, 5}, a, fsEinfach, b));
}

// Device points round half away from zero on both axes and stop at the int
// range; a point beyond it in a figure leaves the points after it mapped as
// ever (the mapping takes two ways: the common one and the one at the limits).
TEST(RecordingCanvas, MappingRoundsHalfAwayFromZeroAndHoldsToTheIntRange) {
  RecordingCanvas c;
  c.SetMapMode(TMapMode::Anisotropic);
  // The negative extent turns the y axis over, and halving makes odd inputs exact ties: 5 gives
  // 2.5 and so 3, y 7 gives -3.5 and so -4.
  c.SetWindowExt(2, -2);
  c.SetViewportExt(1, 1);  // x / 2, -y / 2
  std::vector<TPoint> pts = {{1, 1}, {-1, -1}, {3, 3}, {-3, -3}, {0, 0}, {2, -4}, {5, 7}};
  c.LPtoDP(pts.data(), int(pts.size()));
  const std::vector<TPoint> halves = {{1, -1}, {-1, 1}, {2, -2}, {-2, 2}, {0, 0}, {1, 2}, {3, -4}};
  EXPECT_EQ(pts, halves);

  c.SetWindowOrg(10, 0);
  c.SetViewportOrg(-7, 5);
  c.SetWindowExt(1, 1);
  c.SetViewportExt(1000000, 3);  // x * 10^6, y * 3
  // (11 - 10) * 10^6 - 7 = 999993 and 1 * 3 + 5 = 8. For x 3000 the product is too large and stops
  // at the limit, while y of the same point still maps to 8, so the axes are held separately.
  pts = {{11, 1}, {3000, 1}, {-3000, -1}, {12, 2}, {-2137, 0}, {10, 800000000}, {9, -800000000}};
  c.LPtoDP(pts.data(), int(pts.size()));
  // -2147 * 10^6 - 7 still fits.
  const std::vector<TPoint> limits = {{999993, 8},      {INT32_MAX, 8},  {INT32_MIN, 2},        {1999993, 11},
                                      {-2147000007, 5}, {-7, INT32_MAX}, {-1000007, INT32_MIN}};
  EXPECT_EQ(pts, limits);
  // The overload for a single point must agree with the one for arrays.
  EXPECT_EQ(c.LPtoDP(TPoint{11, 1}), (TPoint{999993, 8}));
}
