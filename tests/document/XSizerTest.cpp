// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "document/XSizer.h"

namespace {

// Checks the geometry behind a selection frame: which handle a point hits, what rectangle a
// dragged handle gives, and how far the frame may turn. Sized and SnapAngle are static and take
// all their input as arguments, while handles and turning go through a TSizer built from two
// rectangles and a handle size. In these cases a refused drag gives back the rectangle passed in,
// and a refused turn gives 0.
const TWorldPoint kPanel{10000, 10000};

TEST(Sizer, HandlesSitOutsideTheFrameAndOverlapsGoToTheLaterOne) {
  TSizer s({1000, 1000, 2000, 1500}, {1000, 1000, 2000, 1500}, 10);
  const TSizer::Handles h = s.HandleRects();
  EXPECT_EQ(h[0], (TRect{990, 990, 1000, 1000}));      // 1 top-left
  EXPECT_EQ(h[2], (TRect{2000, 1500, 2010, 1510}));    // 3 bottom-right
  EXPECT_EQ(h[4], (TRect{1495, 990, 1505, 1000}));     // 5 top centre
  EXPECT_EQ(h[6], (TRect{2000, 1245, 2010, 1255}));    // 7 right centre
  EXPECT_EQ(s.HandleAt({995, 995}), 1);
  EXPECT_EQ(s.HandleAt({2005, 1505}), 3);
  EXPECT_EQ(s.HandleAt({1500, 1505}), 6);
  EXPECT_EQ(s.HandleAt({995, 1250}), 8);
  EXPECT_EQ(s.HandleAt({1500, 1250}), 0);  // inside the frame: no handle

  // A frame so small that handles overlap: 7 wins over all, 5 and 6 over corners.
  TSizer tiny({1001, 1001, 1003, 1003}, {1000, 1000, 1004, 1004}, 10);  // handles around the outer box
  EXPECT_EQ(tiny.HandleAt({1005, 999}), 7);  // in 2, 5 and 7
  EXPECT_EQ(tiny.HandleAt({998, 995}), 5);   // in 1 and 5
  EXPECT_EQ(tiny.HandleAt({995, 998}), 8);   // in 1 and 8
}

TEST(Sizer, SizingPerHandle) {
  struct Case {
    const char* name;
    int handle;
    TWorldPoint to;
    bool proportional;
    TWorldRect expected;
  };
  // For a corner the pointer's height decides: handle 3 at y 1500 leaves 500 of 1000, factor 0.5,
  // so the width becomes 1000 although the pointer's x is 2500. Handle 1 at y 0 would double the
  // frame and put its left edge at 3000 - 4000 = -1000, hence the refusal.
  const TWorldRect r{1000, 1000, 3000, 2000};  // 2000 x 1000
  const Case cases[] = {
      {"corner 3 to half the height halves both about the top-left", 3, {2500, 1500}, false, {1000, 1000, 2000, 1500}},
      {"corner 1 scales about the bottom-right", 1, {2500, 1500}, false, {2000, 1500, 3000, 2000}},
      {"corner 1 past the panel edge is refused", 1, {0, 0}, false, r},
      {"corner 2 keeps the left edge", 2, {0, 1500}, false, {1000, 1500, 2000, 2000}},
      {"edge 5 moves the top only", 5, {1234, 1200}, false, {1000, 1200, 3000, 2000}},
      {"edge 6 moves the bottom only", 6, {0, 2600}, false, {1000, 1000, 3000, 2600}},
      {"edge 7 changes only the width", 7, {3500, 9999}, false, {1000, 1000, 3500, 2000}},
      {"edge 8 moves the left edge", 8, {1500, 0}, false, {1500, 1000, 3000, 2000}},
      {"edge 7 past the panel edge is refused", 7, {10500, 1500}, false, r},
      {"below the minimum size is refused", 5, {0, 1998}, false, r},
      {"proportional: about the centre", 3, {3500, 2250}, true, {500, 750, 3500, 2250}},
      {"no handle", 0, {5000, 5000}, false, r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TWorldRect n = TSizer::Sized(r, c.handle, c.to, c.proportional, kPanel, 3);
    EXPECT_EQ(n.Left, c.expected.Left);
    EXPECT_EQ(n.Top, c.expected.Top);
    EXPECT_EQ(n.Right, c.expected.Right);
    EXPECT_EQ(n.Bottom, c.expected.Bottom);
  }
}

TEST(Sizer, ShrinkingBelowTheMinimumIsRefusedButGrowingASmallFrameIsNot) {
  const TWorldRect small{1000, 1000, 1002, 1100};  // narrower than the minimum already
  // The width goes from 2 to 10, still under the minimum of 20, yet it is accepted because it
  // grows.
  const TWorldRect wider = TSizer::Sized(small, 7, {1010, 0}, false, kPanel, 20);
  EXPECT_EQ(wider.Right, 1010);
  const TWorldRect narrower = TSizer::Sized(wider, 7, {1005, 0}, false, kPanel, 20);
  EXPECT_EQ(narrower.Right, 1010);
}

TEST(Sizer, RotationSnapsToTheStepAndStaysInsideTheLimits) {
  const Extended s = Pi / 4;
  EXPECT_EQ(TSizer::SnapAngle(Pi / 4 + 0.1L, s, true), s);
  // Snapping goes down to the step below, not to the nearest one: Pi/4 - 0.1 is close to Pi/4 but
  // gives 0.
  EXPECT_EQ(TSizer::SnapAngle(Pi / 4 - 0.1L, s, true), 0);
  EXPECT_EQ(TSizer::SnapAngle(0.3L, s, false), 0.3L);

  TSizer mid({1000, 1000, 2000, 1200}, {990, 990, 2010, 1210}, 10);
  EXPECT_EQ(mid.AllowedTurn(Pi / 2, 30000), Pi / 2);
  mid.Turn(Pi / 2);
  // Turned a quarter about (1500, 1100): the 1000 x 200 frame stands upright.
  EXPECT_NEAR(double(mid.Corners()[0].X), 1400, 1e-6);
  EXPECT_NEAR(double(mid.Corners()[0].Y), 1600, 1e-6);

  TSizer edge({0, 0, 1000, 200}, {0, 0, 1000, 200}, 10);  // a corner would go below 0
  // Turned by 45 degrees about (500, 100), the corner at (1000, 0) would land near y -324.
  EXPECT_EQ(edge.AllowedTurn(Pi / 4, 30000), 0);
}

}  // namespace
