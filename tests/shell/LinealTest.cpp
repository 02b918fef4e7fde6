// SPDX-License-Identifier: GPL-3.0-or-later
// Ruler steps and ticks.
#include <gtest/gtest.h>

#include "foundation/Geometry.h"
#include "shell/Lineal.h"

namespace {

TEST(Lineal, StepPutsLabelsFiftyToFiveHundredPixelsApartThenRefines) {
  struct Case {
    double left, right, pixelsPerUnit, step;
  } cases[] = {
      {0, 185, 4, 20},        // 1000 -> 100 (400 px) -> /5 = 20 (80 px, not above 100)
      {0, 16, 50, 2},         // 100 -> 10 (500 px) -> /5 = 2 (100 px)
      {-40, 1160, 0.5, 200},  // 10000 -> 1000 (500 px) -> /5 = 200
      {0, 600, 3, 20},        // 1000 -> 100 (300 px) -> /5 = 20 (60 px)
      {0, 0.5, 400, 0.2},     // a tiny range counts down to 0.1 (40 px) -> 1 (400 px) -> /5
      {0, 7.28, 4 * 25.4, 1}, // inch at 4 px/mm: 10 in -> 1 in (101.6 px)
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.left << ".." << k.right << " @ " << k.pixelsPerUnit);
    EXPECT_NEAR(RulerStep(k.left, k.right, k.pixelsPerUnit), k.step, 1e-9);
  }
  // Degenerate input gives a usable step instead of looping.
  EXPECT_EQ(RulerStep(5, 5, 4), 1);
  EXPECT_EQ(RulerStep(0, 100, 0), 1);
}

TEST(Lineal, TicksStartOneStepBeforeTheViewAndMarkTheOrigin) {
  // 10 mm steps, origin at 25 mm, zoom 2, scrolled by 30 pixels.
  auto ticks = RulerTicks(-10, 40, 10, 25, 1, 2, 30);
  ASSERT_EQ(ticks.size(), 6u);  // -20, -10, ... 30; 40 is the end
  EXPECT_EQ(ticks.front().Value, -20);
  int origins = 0;
  for (const TRulerTick& t : ticks) {
    // Pixel of value v: Round((v + origin) x zoom - scroll) + 1.
    EXPECT_EQ(t.Pixel, int((t.Value + 25) * 2 - 30 + 1));
    origins += t.Origin;
    EXPECT_EQ(t.Origin, t.Value == 0);
  }
  EXPECT_EQ(origins, 1);
  // Inch: the values are inches, the pixels still come from millimetres.
  auto inch = RulerTicks(0, 2, 1, 0, 25.4, 4, 0);
  ASSERT_GE(inch.size(), 3u);
  EXPECT_EQ(inch[2].Pixel, Round(1 * 25.4 * 4) + 1);
  // A range that would need millions of ticks yields none.
  EXPECT_TRUE(RulerTicks(0, 1e12, 1e-3, 0, 1, 1, 0).empty());
}

}  // namespace
