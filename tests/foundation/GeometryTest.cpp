#include <gtest/gtest.h>

#include "foundation/Geometry.h"

TEST(Geometry, RoundIsHalfToEven) {
  EXPECT_EQ(Round(0.5L), 0);
  EXPECT_EQ(Round(1.5L), 2);
  EXPECT_EQ(Round(2.5L), 2);
  EXPECT_EQ(Round(-2.5L), -2);
  EXPECT_EQ(Round(-1.5L), -2);
}
