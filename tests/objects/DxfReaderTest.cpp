// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "AllocationProbe.h"
#include "foundation/Geometry.h"
#include "objects/DxfContours.h"
#include "objects/DxfReader.h"

namespace {
// A drawing from "code value" lines: sections are spelled out by the caller.
std::string Dxf(std::initializer_list<std::pair<int, std::string>> pairs) {
  std::string s;
  for (const auto& [c, v] : pairs) s += std::to_string(c) + "\n" + v + "\n";
  return s;
}

std::string Entities(const std::string& body, const std::string& blocks = "", int units = -1) {
  std::string s;
  if (units >= 0) s += "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(units) + "\n0\nENDSEC\n";
  if (!blocks.empty()) s += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  return s + "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

std::string Block(const std::string& name, const std::string& body, double bx = 0, double by = 0) {
  return Dxf({{0, "BLOCK"}, {2, name}, {10, std::to_string(bx)}, {20, std::to_string(by)}}) + body +
         Dxf({{0, "ENDBLK"}});
}

std::string Circle(double x, double y, double r) {
  return Dxf({{0, "CIRCLE"}, {8, "0"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {40, std::to_string(r)}});
}

std::string Insert(const std::string& name, double x, double y, double sx = 1, double sy = 1, double rot = 0) {
  return Dxf({{0, "INSERT"}, {2, name}, {10, std::to_string(x)}, {20, std::to_string(y)}, {41, std::to_string(sx)},
              {42, std::to_string(sy)}, {50, std::to_string(rot)}});
}

// The messages are compared in English.
struct English {
  int Was = Sprache;
  English() { Sprache = 1; }
  ~English() { Sprache = Was; }
};

double Dist(TDxfPoint a, TDxfPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The farthest any point lies off the circle.
double OffCircle(const std::vector<TDxfPoint>& pts, TDxfPoint c, double r) {
  double worst = 0;
  for (const TDxfPoint& p : pts) worst = std::max(worst, std::fabs(Dist(p, c) - r));
  return worst;
}
}  // namespace

// A slot: two straight sides and two half-turn bulges, clockwise and
// counter-clockwise, each arc on its circle within the tolerance.
TEST(DxfReader, LwPolylineBulgesFollowTheirArcs) {
  const std::string body = Dxf({{0, "LWPOLYLINE"}, {8, "0"}, {90, "4"}, {70, "1"},
                                {10, "0"}, {20, "0"}, {10, "20"}, {20, "0"}, {42, "1"},
                                {10, "20"}, {20, "10"}, {10, "0"}, {20, "10"}, {42, "1"}});
  const TDxfDrawing d = ReadDxf(Entities(body));
  ASSERT_TRUE(d.Ok()) << d.Error;
  ASSERT_EQ(d.Shapes.size(), 1u);
  const TDxfShape& s = d.Shapes[0];
  EXPECT_TRUE(s.Closed);
  std::vector<TDxfPoint> right, left;
  double minX = 1e9, maxX = -1e9;
  for (const TDxfPoint& p : s.Points) {
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    if (p.X > 20 + 1e-9) right.push_back(p);
    if (p.X < -1e-9) left.push_back(p);
  }
  // Counter-clockwise half turns bulge outward on both ends.
  EXPECT_NEAR(maxX, 25, 0.01);
  EXPECT_NEAR(minX, -5, 0.01);
  ASSERT_GT(right.size(), 4u);
  ASSERT_GT(left.size(), 4u);
  EXPECT_LT(OffCircle(right, {20, 5}, 5), 1e-9);
  EXPECT_LT(OffCircle(left, {0, 5}, 5), 1e-9);
  // The chords stay within the tolerance of the arc.
  for (std::size_t i = 0; i + 1 < s.Points.size(); ++i) {
    const TDxfPoint a = s.Points[i], b = s.Points[i + 1];
    if (a.X > 20 && b.X > 20) { EXPECT_LT(5 - Dist({(a.X + b.X) / 2, (a.Y + b.Y) / 2}, {20, 5}), 0.011); }
  }
}

// Negative bulges turn clockwise: the arc lies on the other side of the chord.
TEST(DxfReader, NegativeBulgeTurnsClockwise) {
  const std::string body = Dxf({{0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "-1"},
                                {10, "10"}, {20, "0"}});
  const TDxfDrawing d = ReadDxf(Entities(body));
  ASSERT_EQ(d.Shapes.size(), 1u);
  double maxY = -1e9;
  for (const TDxfPoint& p : d.Shapes[0].Points) {
    maxY = std::max(maxY, p.Y);
    EXPECT_GE(p.Y, -1e-12);
  }
  EXPECT_NEAR(maxY, 5, 0.01);
  EXPECT_LT(OffCircle(d.Shapes[0].Points, {5, 0}, 5), 1e-9);
  EXPECT_EQ(d.Shapes[0].Points.back(), (TDxfPoint{10, 0}));
}

TEST(DxfReader, UnitsFromInsunits) {
  const std::string line = Dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "2"}});
  const struct {
    int Units;
    double Mm;
  } cases[] = {{-1, 1}, {0, 1}, {1, 25.4}, {4, 1}, {5, 10}, {6, 1000}, {99, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Units);
    const TDxfDrawing d = ReadDxf(Entities(line, "", c.Units));
    ASSERT_EQ(d.Shapes.size(), 1u);
    EXPECT_DOUBLE_EQ(d.Shapes[0].Points[1].X, c.Mm);
    EXPECT_DOUBLE_EQ(d.Shapes[0].Points[1].Y, 2 * c.Mm);
  }
}

// A circle in a block inserted turned, scaled and off its base point; a
// second insert stretched unevenly gives an ellipse, no circle.
TEST(DxfReader, InsertPlacesBlocksUnderTheirTransform) {
  const std::string blocks = Block("HOLE", Circle(3, 1, 1), 1, 1);
  const TDxfDrawing d =
      ReadDxf(Entities(Insert("HOLE", 10, 20, 2, 2, 90) + Insert("HOLE", 0, 0, 2, 1), blocks));
  ASSERT_TRUE(d.Ok()) << d.Error;
  ASSERT_EQ(d.Shapes.size(), 2u);
  const TDxfShape& a = d.Shapes[0];
  ASSERT_TRUE(a.Circle);
  EXPECT_NEAR(a.Centre.X, 10, 1e-9);  // (2, 0) from the base, doubled and turned a quarter
  EXPECT_NEAR(a.Centre.Y, 24, 1e-9);
  EXPECT_NEAR(a.Radius, 2, 1e-12);
  EXPECT_LT(OffCircle(a.Points, a.Centre, 2), 1e-9);
  const TDxfShape& b = d.Shapes[1];
  EXPECT_FALSE(b.Circle);
  EXPECT_TRUE(b.Closed);
  for (const TDxfPoint& p : b.Points) EXPECT_NEAR(std::pow((p.X - 4) / 2, 2) + std::pow(p.Y, 2), 1, 1e-9);
}

TEST(DxfReader, NestedBlocksAndArrays) {
  // OUTER holds INNER twice; an array of 3 x 2 OUTERs 10 apart.
  const std::string blocks = Block("INNER", Circle(0, 0, 1)) + Block("OUTER", Insert("INNER", 0, 0) +
                                                                                   Insert("INNER", 5, 0));
  const std::string array = Dxf({{0, "INSERT"}, {2, "OUTER"}, {10, "100"}, {20, "0"}, {70, "3"}, {71, "2"},
                                 {44, "10"}, {45, "10"}});
  const TDxfDrawing d = ReadDxf(Entities(array, blocks));
  ASSERT_TRUE(d.Ok()) << d.Error;
  ASSERT_EQ(d.Shapes.size(), 12u);
  EXPECT_NEAR(d.Shapes.back().Centre.X, 125, 1e-9);
  EXPECT_NEAR(d.Shapes.back().Centre.Y, 10, 1e-9);
}

// Inserts the file cannot be trusted with: refused with a message, never a
// crash, a hang or a huge allocation.
TEST(DxfReader, HostileBlocksAreRefused) {
  std::string deep;
  for (int i = 0; i < 20; ++i) deep += Block("B" + std::to_string(i), Insert("B" + std::to_string(i + 1), 1, 0));
  deep += Block("B20", Circle(0, 0, 1));
  const std::string self = Block("A", Insert("B", 0, 0)) + Block("B", Insert("A", 0, 0) + Circle(0, 0, 1));
  // Every level doubles the circles: 2^30 of them if nothing stopped it.
  std::string fan = Block("F0", Circle(0, 0, 1));
  for (int i = 1; i <= 15; ++i)
    fan += Block("F" + std::to_string(i), Insert("F" + std::to_string(i - 1), 0, 0) +
                                               Insert("F" + std::to_string(i - 1), 1, 0));
  const std::string empty = Block("E", "");
  const std::string hugeArray = Dxf({{0, "INSERT"}, {2, "E"}, {10, "0"}, {20, "0"}, {70, "999999999"},
                                     {71, "999999999"}});
  const struct {
    const char* Name;
    std::string File;
    const char* Says;
  } cases[] = {
      {"too deep", Entities(Insert("B0", 0, 0), deep), "nested"},
      {"itself", Entities(Insert("A", 0, 0), self), "itself: A"},
      {"fan", Entities(Insert("F15", 0, 0), fan), "too large"},
      {"empty array", Entities(hugeArray, empty), "too large"},
  };
  const English english;
  TDxfReadLimits lim;
  lim.MaxPoints = 200'000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDxfDrawing d = ReadDxf(c.File, lim);
    EXPECT_NE(d.Error.find(c.Says), std::string::npos) << d.Error;
    EXPECT_TRUE(d.Shapes.empty());
  }
}

// A vertex count of 2^31 is only a number: nothing is allocated for it.
TEST(DxfReader, CountsInTheFileAllocateNothing) {
  const std::string lw = Dxf({{0, "LWPOLYLINE"}, {90, "2147483648"}, {70, "1"}, {10, "0"}, {20, "0"},
                              {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}});
  const std::string spline = Dxf({{0, "SPLINE"}, {71, "3"}, {72, "2147483647"}, {73, "2147483647"},
                                  {74, "2147483647"}, {11, "0"}, {21, "0"}, {11, "1"}, {21, "1"}});
  const std::string file = Entities(lw + spline);
  gLargestAllocation = 0;
  const TDxfDrawing d = ReadDxf(file);
  EXPECT_LT(gLargestAllocation.load(), std::size_t(64) << 10);
  ASSERT_EQ(d.Shapes.size(), 2u);
  EXPECT_EQ(d.Shapes[0].Points.size(), 3u);
}

// A quadratic B-spline with clamped knots is a Bezier curve; its rational
// form with equal weights is the same curve.
TEST(DxfReader, SplineFromControlPointsAndKnots) {
  for (const char* flags : {"0", "4"}) {
    SCOPED_TRACE(flags);
    const std::string body = Dxf({{0, "SPLINE"}, {70, flags}, {71, "2"}, {72, "6"}, {73, "3"},
                                  {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
                                  {41, "2"}, {41, "2"}, {41, "2"},
                                  {10, "0"}, {20, "0"}, {10, "10"}, {20, "10"}, {10, "20"}, {20, "0"}});
    const TDxfDrawing d = ReadDxf(Entities(body));
    ASSERT_EQ(d.Shapes.size(), 1u);
    const auto& pts = d.Shapes[0].Points;
    EXPECT_EQ(pts.front(), (TDxfPoint{0, 0}));
    EXPECT_EQ(pts.back(), (TDxfPoint{20, 0}));
    // x = 20 t, y = 20 t (1 - t): y = x (20 - x) / 20 at every sample.
    for (const TDxfPoint& p : pts) EXPECT_NEAR(p.Y, p.X * (20 - p.X) / 20, 1e-9);
    double top = 0;
    for (const TDxfPoint& p : pts) top = std::max(top, p.Y);
    EXPECT_NEAR(top, 5, 0.01);
  }
  // Fit points only: the polyline through them.
  const TDxfDrawing fit = ReadDxf(Entities(Dxf({{0, "SPLINE"}, {70, "0"}, {71, "3"}, {11, "0"}, {21, "0"},
                                                {11, "5"}, {21, "1"}, {11, "9"}, {21, "0"}})));
  ASSERT_EQ(fit.Shapes.size(), 1u);
  EXPECT_EQ(fit.Shapes[0].Points, (std::vector<TDxfPoint>{{0, 0}, {5, 1}, {9, 0}}));
}

TEST(DxfReader, ArcsEllipsesAndMirroredObjectCoordinates) {
  // A quarter arc from 0 to 90 degrees; the same with its z axis down lies mirrored in x.
  const std::string arc = Dxf({{0, "ARC"}, {10, "10"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "90"}});
  const std::string mirrored =
      Dxf({{0, "ARC"}, {10, "10"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "90"}, {210, "0"}, {220, "0"}, {230, "-1"}});
  const std::string ellipse =
      Dxf({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "4"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307"}});
  const TDxfDrawing d = ReadDxf(Entities(arc + mirrored + ellipse));
  ASSERT_EQ(d.Shapes.size(), 3u);
  EXPECT_NEAR(d.Shapes[0].Points.front().X, 15, 1e-9);
  EXPECT_NEAR(d.Shapes[0].Points.back().Y, 5, 1e-9);
  EXPECT_LT(OffCircle(d.Shapes[0].Points, {10, 0}, 5), 1e-9);
  EXPECT_NEAR(d.Shapes[1].Points.front().X, -15, 1e-9);
  EXPECT_LT(OffCircle(d.Shapes[1].Points, {-10, 0}, 5), 1e-9);
  EXPECT_TRUE(d.Shapes[2].Closed);
  for (const TDxfPoint& p : d.Shapes[2].Points) EXPECT_NEAR(p.X * p.X / 4 + p.Y * p.Y / 16, 1, 1e-9);
}

TEST(DxfReader, WhatIsNotReadIsSaidOrSkipped) {
  const TDxfDrawing bin = ReadDxf(std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02");
  EXPECT_NE(bin.Error.find("ASCII"), std::string::npos);
  EXPECT_FALSE(ReadDxf("hello\nworld\n").Ok());
  // Paper space, text and broken numbers are passed over; the rest is read.
  const std::string body = Dxf({{0, "CIRCLE"}, {67, "1"}, {10, "0"}, {20, "0"}, {40, "5"}}) +
                           Dxf({{0, "TEXT"}, {10, "0"}, {20, "0"}, {1, "hi"}}) +
                           Dxf({{0, "LINE"}, {10, "nan"}, {20, "0"}, {11, "1"}, {21, "1e999"}}) +
                           "999\na comment\n" + Circle(1, 2, 3);
  const TDxfDrawing d = ReadDxf("999\nwritten by hand\r\n" + Entities(body));
  ASSERT_TRUE(d.Ok()) << d.Error;
  ASSERT_EQ(d.Shapes.size(), 1u);
  EXPECT_DOUBLE_EQ(d.Shapes[0].Centre.Y, 2);
  EXPECT_EQ(d.Skipped, 2);
}

// Four lines of a rectangle in any order and direction, their ends up to
// half the tolerance apart, join into one outline; a lone line stays open.
TEST(DxfContours, PiecesJoinWithinTheTolerance) {
  auto line = [](TDxfPoint a, TDxfPoint b) {
    TDxfShape s;
    s.Points = {a, b};
    return s;
  };
  std::vector<TDxfShape> shapes{line({30, 0.004}, {30, 20}),      line({0, 20}, {30.003, 20}),
                                line({100, 100}, {110, 100}),     line({0, 0}, {0, 20.002}),
                                line({0.002, 0}, {30, 0})};
  const TDxfContours c = JoinContours(shapes, 0.01);
  EXPECT_EQ(c.Open, 1);
  ASSERT_EQ(c.Closed.size(), 1u);
  EXPECT_EQ(c.Closed[0].Points.size(), 4u);
  EXPECT_NEAR(std::fabs(SignedArea2(c.Closed[0].Points)) / 2, 600, 0.5);
  // Beyond the tolerance nothing joins.
  const TDxfContours apart = JoinContours(shapes, 0.001);
  EXPECT_TRUE(apart.Closed.empty());
  EXPECT_EQ(apart.Open, 5);
}

TEST(DxfContours, ThinAndGrowOutlines) {
  std::vector<TDxfPoint> circle;
  for (int i = 0; i < 5000; ++i) circle.push_back({50 * std::cos(i * 2 * M_PI / 5000), 50 * std::sin(i * 2 * M_PI / 5000)});
  const auto thin = ThinOutline(circle, 1000);
  EXPECT_LE(thin.size(), 1000u);
  EXPECT_GT(thin.size(), 100u);
  EXPECT_LT(OffCircle(thin, {0, 0}, 50), 1e-9);
  // Both ways round a square grows outward and shrinks inward.
  const std::vector<TDxfPoint> ccw{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<TDxfPoint> cw{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  for (const auto& sq : {ccw, cw}) {
    const auto out = GrowOutline(sq, 1), in = GrowOutline(sq, -1);
    EXPECT_NEAR(std::fabs(SignedArea2(out)) / 2, 144, 1e-9);
    EXPECT_NEAR(std::fabs(SignedArea2(in)) / 2, 64, 1e-9);
    EXPECT_NEAR(in[0].X, 1, 1e-12);
    EXPECT_NEAR(in[0].Y, 1, 1e-12);
  }
  // A needle corner is bevelled, not mitred far out.
  const std::vector<TDxfPoint> needle{{0, 0}, {100, 1}, {0, 2}};
  for (const TDxfPoint& p : GrowOutline(needle, 1)) EXPECT_LT(p.X, 103);
}
