// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Geometry.h"
#include "foundation/RecordingCanvas.h"

namespace {

// Holds the geometry helpers to fixed expected values, from rounding and rectangles through
// angles, transforms and number text to plotter units, colours and gradient fills. Larger groups
// run from a local table of cases, with the input often streamed into the failure message. Results
// that must come out bit for bit use EXPECT_EQ; those that pass through Pi or a division use
// EXPECT_NEAR. The gradient tests draw on a RecordingCanvas and read back the recorded call, so
// they need no real display.
constexpr Extended Eps = 1e-15L;

TEST(Geometry, RoundIsHalfToEven) {
  // These inputs are exact ties, so only the tie rule decides: 1.5 and 2.5 both go to the even
  // neighbour 2, where rounding half away from zero would give 3 for 2.5.
  EXPECT_EQ(Round(0.5L), 0);
  EXPECT_EQ(Round(1.5L), 2);
  EXPECT_EQ(Round(2.5L), 2);
  EXPECT_EQ(Round(-2.5L), -2);
  EXPECT_EQ(Round(-1.5L), -2);
}

TEST(Geometry, RoundSaturatesOutsideTheIntegerRange) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  // Just below the tie. As a double this literal would become 0.5, and adding 0.5 and cutting off
  // the fraction would then give 1.
  EXPECT_EQ(Round(0.49999999999999999L), 0);
  EXPECT_EQ(Round(2147483647.4L), 2147483647);
  // The lowest int is spelt as a subtraction because 2147483648 does not fit an int before the
  // minus is applied. The input still rounds into range; 3e9 below is the case that gets clamped.
  EXPECT_EQ(Round(-2147483648.4L), -2147483647 - 1);
  EXPECT_EQ(Round(3e9L), 2147483647);
  EXPECT_EQ(Round(-3e9L), -2147483647 - 1);
  EXPECT_EQ(Round(inf), 2147483647);
  // NaN lies on neither side of the range, so it has a result of its own, 0, and not one of the
  // limits.
  EXPECT_EQ(Round(std::numeric_limits<Extended>::quiet_NaN()), 0);
  EXPECT_EQ(Round64(4.5e12L), 4500000000000ll);
  EXPECT_EQ(Round64(-inf), std::numeric_limits<std::int64_t>::min());
  struct Case { Extended v; std::int32_t t; };
  // Trunc drops the fraction towards zero, so -2.9 gives -2 and 2147483647.9 still fits. Beyond
  // the range it clamps like Round, and NaN again gives 0.
  const Case truncs[] = {{2.9L, 2}, {-2.9L, -2}, {2147483647.9L, 2147483647}, {-2147483648.9L, -2147483647 - 1},
                         {3e9L, 2147483647}, {-inf, -2147483647 - 1}, {std::numeric_limits<Extended>::quiet_NaN(), 0}};
  for (const Case& c : truncs) EXPECT_EQ(Trunc(c.v), c.t) << double(c.v);
}

TEST(Geometry, Rectangles) {
  TWorldRect r{10, 20, 5, 2};
  // Each axis is put in order by itself: 10 and 5 swap, and so do 20 and 2.
  NormalizeRect(r);
  EXPECT_EQ(r, (TWorldRect{5, 2, 10, 20}));

  struct Case { TRect in, out; };
  // A device rectangle must not be empty on either axis. An axis of zero extent grows by one on
  // both sides, so x 5..5 becomes 4..6 while y 1..7 stays; reversed corners are only swapped.
  const Case device[] = {
      {{3, 4, 3, 4}, {2, 3, 4, 5}},
      {{9, 8, 1, 2}, {1, 2, 9, 8}},
      {{5, 1, 5, 7}, {4, 1, 6, 7}},
  };
  for (const Case& c : device) {
    TRect r2 = c.in;
    NormalizeDeviceRect(r2);
    EXPECT_EQ(r2, c.out);
  }

  // The corners may come in any order: the result spans the least and greatest of 10, 0, 5, 30 in
  // x and of 10, 0, 20, 15 in y.
  EXPECT_EQ(UnionRect({10, 10, 0, 0}, {5, 20, 30, 15}), (TWorldRect{0, 0, 30, 20}));
  EXPECT_EQ(InflateToDeviceRect({10.5L, 20, 0, 0}, 2), (TRect{-2, -2, 12, 22}));  // 12.5 rounds to 12
  EXPECT_EQ(RectCenter({0, 0, 10, 5}), (TWorldPoint{5, 2.5L}));
  // The edges round half to even one by one and are not put in order, so top 2 stays above bottom
  // 0 in value.
  EXPECT_EQ(RoundRect({0.5L, 1.5L, 2.5L, -0.5L}), (TRect{0, 2, 2, 0}));
  EXPECT_EQ(RoundPoint({3.5L, -3.5L}), (TPoint{4, -4}));
  EXPECT_EQ(MidPoint({0, 0}, {3, -5}), (TWorldPoint{1.5L, -2.5L}));
  EXPECT_EQ(OffsetPoint({1, 2}, {-3, 4}), (TWorldPoint{-2, 6}));
  EXPECT_TRUE(SamePoint({1, 2}, {1, 2}));
  // SamePoint compares exactly, unlike Distance, which ignores tiny differences.
  EXPECT_FALSE(SamePoint({1, 2}, {1, 2 + 1e-12L}));
}

TEST(Geometry, Distance) {
  EXPECT_EQ(Distance({0, 0}, {3, 4}), 5);
  // Both coordinates differ by 5e-10, under the 1e-9 limit, so the result is exactly 0 although
  // the true length is about 7e-10.
  EXPECT_EQ(Distance({1, 1}, {1 + 5e-10L, 1 - 5e-10L}), 0);
  EXPECT_GT(Distance({0, 0}, {0, 2e-9L}), 0);  // only one coordinate needs to reach 1e-9
}

TEST(Geometry, DirectionAngle) {
  struct Case { TWorldPoint from, to; Extended angle; };
  // Angles run counter-clockwise as seen on screen, from 0 at the right, although y grows
  // downwards. The last case goes sqrt(3) right and 1 up, whose tangent 1/sqrt(3) belongs to Pi /
  // 6.
  const Case cases[] = {
      {{5, 5}, {5, 5}, Pi},              // equal points
      {{0, 0}, {10, 0}, 0},              // right
      {{0, 0}, {-10, 0}, Pi},            // left
      {{0, 0}, {0, -10}, Pi / 2},        // above (smaller y)
      {{0, 0}, {0, 10}, 3 * Pi / 2},     // below
      {{0, 0}, {10, -10}, Pi / 4},       // up right
      {{0, 0}, {-10, -10}, 3 * Pi / 4},  // up left
      {{0, 0}, {-10, 10}, 5 * Pi / 4},   // down left
      {{0, 0}, {10, 10}, 7 * Pi / 4},    // down right
      {{1, 1}, {1 + std::sqrt(3.0L), 0}, Pi / 6},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DirectionAngle(c.from, c.to), c.angle, Eps) << c.to.X << "," << c.to.Y;
}

TEST(Geometry, NormalizeAngle) {
  struct Case { Extended in, out; };
  // The range is half open, so a full turn must come back as 0. Whole turns are added or taken
  // away: 5 Pi loses two and leaves Pi, -4 Pi - 1 gains three and leaves 2 Pi - 1.
  const Case cases[] = {
      {0, 0}, {2 * Pi, 0}, {-Pi / 2, 3 * Pi / 2}, {5 * Pi, Pi}, {-4 * Pi - 1, 2 * Pi - 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-14L) << c.in;
  // Huge and absurd values end in range instead of looping for ever.
  for (Extended a : {1e30L, -1e30L, 1e4000L, std::numeric_limits<Extended>::infinity(),
                     std::numeric_limits<Extended>::quiet_NaN()}) {
    const Extended n = NormalizeAngle(a);
    // Comparisons with NaN are false, so these two checks also prove that infinity and NaN come
    // back as an ordinary number.
    EXPECT_GE(n, 0) << a;
    EXPECT_LT(n, 2 * Pi) << a;
  }
}

TEST(Geometry, Transforms) {
  const TWorldPoint c{100, 100};
  // Angle 0 must return the point bit for bit, hence EXPECT_EQ; with other angles sine and cosine
  // bring small errors.
  EXPECT_EQ(RotatePoint({3.25L, 7}, c, 0), (TWorldPoint{3.25L, 7}));
  EXPECT_EQ(RotatePoint(c, c, 0), c);
  const TWorldPoint centre = RotatePoint(c, c, 1);
  EXPECT_NEAR(centre.X, 100, Eps);
  EXPECT_NEAR(centre.Y, 100, Eps);
  // Counter-clockwise on screen: right of the centre goes up (smaller y).
  const TWorldPoint up = RotatePoint({110, 100}, c, Pi / 2);
  EXPECT_NEAR(up.X, 100, 1e-12L);
  EXPECT_NEAR(up.Y, 90, 1e-12L);
  const TWorldPoint left = RotatePoint({100, 90}, c, Pi / 2);
  EXPECT_NEAR(left.X, 90, 1e-12L);
  EXPECT_NEAR(left.Y, 100, 1e-12L);

  // The offset from the centre is scaled per axis: 100 + 10 * 2 = 120 and 100 - 10 * 0.5 = 95.
  EXPECT_EQ(ScalePoint({110, 90}, c, 2, 0.5L), (TWorldPoint{120, 95}));
  // True mirrors top to bottom within the rectangle, 0 + 40 - 30 = 10; false mirrors left to
  // right, 0 + 100 - 10 = 90.
  EXPECT_EQ(MirrorPoint({10, 30}, {0, 0, 100, 40}, true), (TWorldPoint{10, 10}));
  EXPECT_EQ(MirrorPoint({10, 30}, {0, 0, 100, 40}, false), (TWorldPoint{90, 30}));
  EXPECT_NEAR(DegToRad(180), Pi, Eps);
  EXPECT_NEAR(MmToInch(25.4L), 1, Eps);
  // EXPECT_NEAR compares doubles, which lie about 7e-15 apart near 50.8, so this tolerance asks
  // for the very same double.
  EXPECT_NEAR(InchToMm(2), 50.8L, 1e-15L);
}

TEST(Geometry, ParseNumber) {
  struct Case { const char* text; Extended value; };
  // Comma and point both serve as decimal sign, and reading stops at the first character that does
  // not fit: "1,5,3" gives 1.5. An exponent without digits is dropped, text without digits gives
  // 0, and an oversized exponent ends at infinity or 0.
  const Case cases[] = {
      {"2,5", 2.5L}, {"2.5", 2.5L}, {"", 0}, {"  -12.75", -12.75L}, {"+3", 3},
      {"12abc", 12}, {"1,5,3", 1.5L}, {"abc", 0}, {"-", 0}, {".", 0}, {".5", 0.5L},
      {"1e3", 1000}, {"1.5E-2", 0.015L}, {"7e", 7}, {"1e99999999999999999999", 
       std::numeric_limits<Extended>::infinity()}, {"1e-99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    // The difference of two infinities is NaN, so infinity is checked apart from the tolerance.
    if (std::isinf(c.value)) EXPECT_TRUE(std::isinf(ParseNumber(c.text))) << c.text;
    else EXPECT_NEAR(ParseNumber(c.text), c.value, 1e-17L) << '"' << c.text << '"';
  }
  // Only the first 255 characters count.
  EXPECT_EQ(ParseNumber(std::string(254, ' ') + "78"), 7);
}

TEST(Geometry, FormatFixed) {
  struct Case { Extended v; int decimals; const char* text; };
  // Two limits apply, the wanted decimals and 8 significant digits: 123456.789 becomes 123456.79
  // and is then padded to 123456.790. A carry may lengthen the number, as 9.999 to 10.00. Ties
  // differ from Round: 0.5 gives "1" here but 0 there.
  const Case cases[] = {
      {12.5L, 2, "12.50"},
      {0, 2, "0.00"},
      {-0.001L, 2, "0.00"},       // no "-0.00"
      {-3.14159L, 3, "-3.142"},
      {2.125L, 2, "2.13"},        // halves round away from zero
      {-2.125L, 2, "-2.13"},
      {1.005L, 2, "1.01"},        // decided on the decimal digits, not the binary value
      {0.006L, 2, "0.01"},
      {0.004L, 2, "0.00"},
      {9.999L, 2, "10.00"},
      {99999.5L, 0, "100000"},
      {123456.789L, 3, "123456.790"},  // 8 significant digits, then zeros
      {1234567890.0L, 2, "1234567900.00"},
      {0.5L, 0, "1"},
      {25.0L / 25.4L, 3, "0.984"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << static_cast<double>(c.v);
}

TEST(FormatLength, UnitsAndInversion) {
  EXPECT_EQ(FormatLength(lmMM, true, 12.5L, 0), "12.50 mm");
  EXPECT_EQ(FormatLength(lmMM, false, 12.5L, 3), "12.50 x 3.00 mm");
  // Inches are millimetres divided by 25.4 and get three decimals instead of two: 12.7 / 25.4 =
  // 0.500.
  EXPECT_EQ(FormatLength(lmINCH, false, 25.4L, 12.7L), "1.000 x 0.500 inch");
  EXPECT_EQ(FormatLength(lmINCH, false, 12.5L, 3), "0.492 x 0.118 inch");
  // In the single form the second length is not printed but still decides the sign: the last flag
  // with a length of 1 puts a minus before the 5, with 0 it does not. In the pair form each flag
  // negates its own length.
  EXPECT_EQ(FormatLength(lmMM, true, 5, 1, false, true), "-5.00 mm");
  EXPECT_EQ(FormatLength(lmMM, true, 5, 0, false, true), "5.00 mm");
  EXPECT_EQ(FormatLength(lmMM, false, 5, 2, false, true), "5.00 x -2.00 mm");
  EXPECT_EQ(FormatLength(lmMM, false, 5, 2, true, true), "-5.00 x -2.00 mm");
}

TEST(Geometry, PlotterUnits) {
  // x is (x + origin.x) * 0.8 and y is (origin.y - y) * 0.8, so the y axis turns over: y 0 with
  // origin 5000 gives 4000.
  EXPECT_EQ(ToPlotterUnits({50, 5000}, {0, 5000}), (TPlotPoint{40, 0}));
  EXPECT_EQ(ToPlotterUnits({0, 0}, {0, 5000}), (TPlotPoint{0, 4000}));
  EXPECT_EQ(ToPlotterUnits({-100, 50}, {100, 0}), (TPlotPoint{0, -40}));
  EXPECT_EQ(ToPlotterUnits({-95, 0}, {100, 0}), (TPlotPoint{4, 0}));  // 5 * 0.8 = 4
}

TEST(Geometry, ColoursAndNames) {
  EXPECT_EQ(XorColor(0xFF0000, 0xC0C0C0), 0x3FC0C0u);
  // Only the low 24 bits take part; the 0x12 on top is dropped.
  EXPECT_EQ(XorColor(0x12FFFFFF, 0), 0xFFFFFFu);
  // Channels are averaged and rounded down: (10 + 21) / 2 = 15.
  EXPECT_EQ(MixColor(RGB(255, 0, 10), RGB(0, 255, 21)), RGB(127, 127, 15));
  // Only the last extension goes, and both kinds of slash end the folder part.
  EXPECT_EQ(BaseNameUpper("/home/u/proj/Frontplatte.v2.fpl"), "FRONTPLATTE.V2");
  EXPECT_EQ(BaseNameUpper("C:\\Panels\\test.fpl"), "TEST");
  EXPECT_EQ(BaseNameUpper("plain"), "PLAIN");
}

TEST(Geometry, GradientFillRectCorners) {
  const TColor a = RGB(200, 0, 0), b = RGB(0, 0, 100), m = MixColor(a, b);
  struct Case { TFarbStil stil; TColor c1, c2, c3, c4; };
  // Colours stand in the order left bottom, left top, right top, right bottom. The horizontal
  // style runs from a at the left to b at the right, the vertical one from a at the top to b at
  // the bottom; the diagonals give the two corners between them the mixed colour.
  const Case cases[] = {
      {fsHVerlauf, a, a, b, b},
      {fsVVerlauf, b, a, a, b},
      {fsDiagonal1, m, a, m, b},
      {fsDiagonal2, b, m, a, m},
  };
  const TRect r{10, 20, 110, 70};
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    ASSERT_TRUE(GradientFillRect(canvas, r, a, c.stil, b));
    const DrawCall* call = canvas.Last(DrawKind::Gradient);
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->Vertices.size(), 4u);
    const TPoint corners[4] = {{10, 70}, {10, 20}, {110, 20}, {110, 70}};
    const TColor colours[4] = {c.c1, c.c2, c.c3, c.c4};
    for (int i = 0; i < 4; ++i) {
      const TTriVertex& v = call->Vertices[i];
      EXPECT_EQ((TPoint{v.X, v.Y}), canvas.LPtoDP(corners[i])) << c.stil << " corner " << i;
      // Vertex channels are 16 bits wide with the colour byte on top, so shifting by 8 gives the
      // TColor channels back.
      EXPECT_EQ(RGB(v.Red >> 8, v.Green >> 8, v.Blue >> 8), colours[i]) << c.stil << " corner " << i;
      EXPECT_EQ(v.Red & 0xFF, 0);
    }
    ASSERT_EQ(call->Triangles.size(), 2u);
    // Both triangles share the edge from corner 0 to corner 2 and together cover the rectangle.
    EXPECT_EQ(call->Triangles[0], (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(call->Triangles[1], (std::array<int, 3>{0, 2, 3}));
  }
}

TEST(Geometry, GradientFillRectFallbackAndPlain) {
  RecordingCanvas canvas;
  const TRect r{0, 0, 10, 10};
  // The plain style returns false with nothing drawn. The unsupported case below also returns
  // false, but has already filled the rectangle with the first colour.
  EXPECT_FALSE(GradientFillRect(canvas, r, clRed, fsEinfach, clBlue));
  EXPECT_TRUE(canvas.Calls.empty());
  canvas.GradientSupported = false;
  canvas.Font.Height = 77;
  EXPECT_FALSE(GradientFillRect(canvas, r, clRed, fsHVerlauf, clBlue));
  const DrawCall* fill = canvas.Last(DrawKind::FillRect);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Brush.Color, clRed);
  EXPECT_EQ(canvas.Font.Height, 77);
}

}  // namespace
