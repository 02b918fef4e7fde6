// SPDX-License-Identifier: GPL-3.0-or-later
// The shape items and the glyph interpreter: item values, every command, the
// limits that keep bad shapes finite.
#include <gtest/gtest.h>

#include <cmath>

#include "fonts/SHXFont.h"

namespace {

constexpr double kT = 0.41421356237309504880;

// A font whose character 65 runs `items`; `extra` adds further shapes.
TShapeSource Source(const std::string& items, const std::string& extra = "") {
  return TShapeSource::ReadSource("*0,4,Test\n10,2,0,0\n*65,10,A\n" + items + "\n" + extra);
}

TSHXGlyph Glyph(const std::string& items, const std::string& extra = "") {
  return BuildGlyph(Source(items, extra), 65);
}

const TSHXPrim_Line& LineAt(const TSHXGlyph& g, std::size_t i) {
  EXPECT_EQ(g.Primitives.at(i)->Kind(), TShxPrimKind::Line);
  return static_cast<const TSHXPrim_Line&>(*g.Primitives.at(i));
}

const TSHXPrim_Arc& ArcAt(const TSHXGlyph& g, std::size_t i) {
  EXPECT_EQ(g.Primitives.at(i)->Kind(), TShxPrimKind::Arc);
  return static_cast<const TSHXPrim_Arc&>(*g.Primitives.at(i));
}

void ExpectPoint(TShxPoint p, double x, double y) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
}

int Count(const TSHXGlyph& g, TShxPrimKind k) {
  int n = 0;
  for (const auto& p : g.Primitives) n += p->Kind() == k;
  return n;
}

TEST(ShpItem, Values) {
  struct Case { const char* item; std::int32_t value; bool numeric; };
  const Case cases[] = {
      {"-043", -43, true}, {"043", 0x43, true}, {"0043", 0x04, true}, {"0A", 10, true},
      {"041", 65, true},   {"", 0, true},       {"7", 7, true},       {"(-2", -2, true},
      {"3)", 3, true},     {"0G1", 0x01, true}, {"12ab", 12, true},   {"*65", 65, true},
      {" 043", 43, true},  {"x", 0, false},     {"UNIFONT", 0, false}, {"99999999999", 2147483647, true},
  };
  for (const Case& c : cases) {
    bool numeric = !c.numeric;
    EXPECT_EQ(ShpItemValue(c.item, &numeric), c.value) << c.item;
    EXPECT_EQ(numeric, c.numeric) << c.item;
  }
}

TEST(ShpSource, ShapesHeaderAndDescription) {
  const TShapeSource s = TShapeSource::ReadSource(
      "*0,4,  Name with blanks  \r\n21,7,2,0\r\n*041,4,first\r\n8,(1,\r\n\r\n2),0\r\n*65,2,second\r\n8,9,9,0\r\n"
      "*ABC,3,notanumber\r\n8,5,5,0\r\n");
  EXPECT_EQ(s.Description(), "Name with blanks");
  EXPECT_EQ(s.Above(), 21);
  EXPECT_EQ(s.Below(), 7);
  EXPECT_EQ(s.Modes(), 2);
  // "*041" is shape 65 and comes first; lines join without separator up to the next "*".
  EXPECT_EQ(s.Items(65), (std::vector<std::int32_t>{8, 1, 2, 0}));
  EXPECT_TRUE(s.Items(66).empty());
  EXPECT_EQ(s.ShapeCount(), 2u);  // 0 and 65: "*ABC" is no shape
}

TEST(ShpSource, RejectsHeadersWithoutCellHeight) {
  for (const char* text : {"*0,4,x\n10,2\n", "*65,2,a\n1,0\n", "*0,4,x\n0,0,0,0\n", ""})
    EXPECT_THROW(TShapeSource::ReadSource(text), ReadError) << text;
}

TEST(Glyph, VectorsUseTheOddSlope) {
  struct Case { const char* item; double x, y; };  // stored y is down
  const Case cases[] = {{"014", 0, -1}, {"011", 1, -kT}, {"023", 2 * kT, -2}, {"01D", kT, 1},
                        {"02A", -2, 2}, {"018", -1, 0},  {"01F", 1, kT}};
  for (const Case& c : cases) {
    const TSHXGlyph g = Glyph(std::string(c.item) + ",0");
    ASSERT_EQ(g.Primitives.size(), 1u) << c.item;
    ExpectPoint(LineAt(g, 0).StartPoint, 0, 0);
    ExpectPoint(LineAt(g, 0).EndPoint, c.x, c.y);
  }
}

TEST(Glyph, OctantArcs) {
  const double h = std::sqrt(0.5);
  struct Case { const char* items; double cx, cy, ex, ey; bool ccw; };
  const Case cases[] = {
      // Counter-clockwise from 180 to 315 degrees, and clockwise from 180 to 45.
      {"10,1,043,0", 1, 0, 1 + h, h, true},
      {"10,1,-67,0", 1, 0, 1 + h, -h, false},
      // Radius 2, from 0 degrees two octants on.
      {"10,2,002,0", -2, 0, -2, -2, true},
  };
  for (const Case& c : cases) {
    const TSHXGlyph g = Glyph(c.items);
    ASSERT_EQ(g.Primitives.size(), 1u) << c.items;
    const TSHXPrim_Arc& a = ArcAt(g, 0);
    ExpectPoint(a.StartPoint, 0, 0);
    ExpectPoint(a.Centre, c.cx, c.cy);
    ExpectPoint(a.EndPoint, c.ex, c.ey);
    EXPECT_EQ(a.CounterClockwise, c.ccw) << c.items;
  }
  EXPECT_DOUBLE_EQ(ArcAt(Glyph("10,2,002,0"), 0).Radius, 2);
}

TEST(Glyph, FractionalArcOffsetsTheEndAngle) {
  // From 180 degrees, three octants and half an octant more: the end is at 337.5.
  const TSHXGlyph g = Glyph("11,0,128,0,1,043,0");
  const TSHXPrim_Arc& a = ArcAt(g, 0);
  ExpectPoint(a.Centre, 1, 0);
  const double e = 337.5 * M_PI / 180;
  ExpectPoint(a.EndPoint, 1 + std::cos(e), -std::sin(e));
  EXPECT_TRUE(a.CounterClockwise);
}

TEST(Glyph, BulgeArcs) {
  {
    // 127 on a chord of 2: the half circle of radius 1 about the chord's middle.
    const TSHXGlyph g = Glyph("12,2,0,127,0");
    const TSHXPrim_Arc& a = ArcAt(g, 0);
    ExpectPoint(a.EndPoint, 2, 0);
    ExpectPoint(a.Centre, 1, 0);
    EXPECT_NEAR(a.Radius, 1, 1e-12);
    EXPECT_TRUE(a.CounterClockwise);
    // Counter-clockwise on the page from left to right runs below the chord.
    const auto strokes = g.Strokes(0.001);
    ASSERT_EQ(strokes.size(), 1u);
    double lowest = 0;
    for (TShxPoint p : strokes[0]) {
      EXPECT_NEAR(std::hypot(p.X - 1, p.Y), 1, 1e-9);
      lowest = std::max(lowest, p.Y);
    }
    EXPECT_NEAR(lowest, 1, 1e-3);
  }
  {
    const TSHXGlyph g = Glyph("12,2,0,-127,0");
    EXPECT_FALSE(ArcAt(g, 0).CounterClockwise);
    double highest = 0;
    const auto strokes = g.Strokes(0.001);
    for (TShxPoint p : strokes.at(0)) highest = std::min(highest, p.Y);
    EXPECT_NEAR(highest, -1, 1e-3);
  }
  {
    // Straight up counter-clockwise bulges to the right; a small bulge has its
    // centre on the far side of the chord.
    const TSHXGlyph g = Glyph("12,0,4,32,0");
    const TSHXPrim_Arc& a = ArcAt(g, 0);
    const double h = 32.0 / 254 * 4, r = (h * h + 4) / (2 * h);
    EXPECT_NEAR(a.Radius, r, 1e-12);
    ExpectPoint(a.Centre, -(r - h), -2);
  }
  const TSHXGlyph straight = Glyph("12,3,4,0,0");
  ExpectPoint(LineAt(straight, 0).EndPoint, 3, -4);
}

TEST(Glyph, PolyarcRunsTriplesUntilTwoZeros) {
  const TSHXGlyph g = Glyph("13,2,0,127,-2,0,127,0,0,8,1,0,0");
  ASSERT_EQ(g.Primitives.size(), 3u);
  ExpectPoint(ArcAt(g, 0).EndPoint, 2, 0);
  ExpectPoint(ArcAt(g, 1).EndPoint, 0, 0);
  ExpectPoint(LineAt(g, 2).EndPoint, 1, 0);
}

TEST(Glyph, SkipTable) {
  struct Case { const char* items; std::size_t prims; double endX; };
  const Case cases[] = {
      {"14,8,5,5,8,1,0,0", 1, 1},       // the 8 and its two operands
      {"14,9,1,0,0,0,0", 1, 1},         // a 9 is executed
      {"14,3,2,8,4,0,0", 1, 4},         // the 3 and its operand: no halving
      {"14,12,9,9,9,8,1,0,0", 1, 1},    // the 12 and three operands
      {"14,11,1,1,1,1,1,8,1,0,0", 1, 1},
      {"14,2,8,1,0,0", 1, 1},           // the pen stays down
      {"14,020,8,1,0,0", 1, 1},         // a vector
      {"14,13,2,0,0,0,0", 1, 2},        // a 13 is executed
  };
  for (const Case& c : cases) {
    const TSHXGlyph g = Glyph(c.items);
    EXPECT_EQ(g.Primitives.size(), c.prims) << c.items;
    EXPECT_EQ(g.Advance, std::lround(c.endX)) << c.items;
  }
}

TEST(Glyph, PenScaleAndStack) {
  {
    // Pen up adds a break and moves without strokes; 3 divides, 4 multiplies.
    const TSHXGlyph g = Glyph("2,8,1,0,1,3,2,8,2,0,4,6,8,1,0,3,0,3,-1,8,0,1,0");
    ASSERT_EQ(g.Primitives.size(), 4u);
    EXPECT_EQ(g.Primitives[0]->Kind(), TShxPrimKind::PenDown);
    ExpectPoint(LineAt(g, 1).StartPoint, 1, 0);
    ExpectPoint(LineAt(g, 1).EndPoint, 2, 0);
    ExpectPoint(LineAt(g, 2).EndPoint, 5, 0);
    // Divisors 0 and -1 are ignored: the scale stays 3.
    ExpectPoint(LineAt(g, 3).EndPoint, 5, -3);
  }
  {
    // Eleven pushes keep ten; the pops after them add ten breaks and no more.
    std::string items;
    for (int i = 0; i < 11; ++i) items += "5,";
    items += "8,1,0,";
    for (int i = 0; i < 12; ++i) items += "6,";
    const TSHXGlyph g = Glyph(items + "0");
    EXPECT_EQ(Count(g, TShxPrimKind::PenDown), 10);
    EXPECT_EQ(g.Advance, 0);
  }
  EXPECT_TRUE(Glyph("6,0").Primitives.empty());
}

TEST(Glyph, AdvanceRoundsHalfToEven) {
  EXPECT_EQ(Glyph("2,3,2,8,5,0,0").Advance, 2);   // 2.5
  EXPECT_EQ(Glyph("2,3,2,8,7,0,0").Advance, 4);   // 3.5
  EXPECT_EQ(Glyph("0").Advance, 0);               // fewer than two items
  EXPECT_TRUE(Glyph("0").Primitives.empty());
  EXPECT_EQ(Glyph("8,3,0").Primitives.size(), 1u);  // ends without its 0
  EXPECT_EQ(Glyph("8,3").Primitives.size(), 0u);     // operands missing
}

TEST(Glyph, SubshapesRunInPlace) {
  // Shape 66 draws a line; 65 draws it twice, the second time halved.
  const TSHXGlyph g = Glyph("7,66,3,2,7,66,0", "*66,3,B\n8,4,0,0\n");
  ASSERT_EQ(g.Primitives.size(), 2u);
  ExpectPoint(LineAt(g, 0).EndPoint, 4, 0);
  ExpectPoint(LineAt(g, 1).EndPoint, 6, 0);
  // A subshape's last command takes its operands from what follows it.
  const TSHXGlyph h = Glyph("7,67,3,0,0", "*67,2,C\n8,0\n");
  ExpectPoint(LineAt(h, 0).EndPoint, 3, 0);
  EXPECT_TRUE(Glyph("7,99,0").Primitives.empty());  // a missing shape adds nothing
}

TEST(Glyph, SelfReferenceAndDeepNestingStop) {
  // Shape 65 calls itself: nesting stops at the depth limit.
  const TSHXGlyph self = Glyph("8,1,0,7,65,0");
  EXPECT_EQ(self.Primitives.size(), 17u);
  // Doubling self-calls are held by the item limit.
  const TSHXGlyph twice = Glyph("8,1,0,7,65,7,65,0");
  EXPECT_GT(twice.Primitives.size(), 17u);
  EXPECT_LT(twice.Primitives.size(), 65536u);
  // Two shapes calling each other.
  const TSHXGlyph mutual = Glyph("8,1,0,7,66,0", "*66,4,B\n8,0,1,7,65,0\n");
  EXPECT_EQ(mutual.Primitives.size(), 17u);
}

TEST(Glyph, UnboundedScalesEndTheShape) {
  std::string grow;
  for (int i = 0; i < 200; ++i) grow += "4,255,";
  for (const std::string& items : std::vector<std::string>
       {grow + "8,1,0,8,1,0,12,1,0,127,10,1,043,0", grow + "12,1,1,-127,0", std::string("4,0,12,0,0,127,8,1,1,0"),
        "12,0,0,127,13,0,0,5,0,0,0", "10,0,043,11,0,0,0,0,043,0"}) {
    const TSHXGlyph g = Glyph(items);
    for (const auto& p : g.Primitives) {
      if (p->Kind() == TShxPrimKind::Line) {
        const auto& l = static_cast<const TSHXPrim_Line&>(*p);
        EXPECT_TRUE(std::isfinite(l.EndPoint.X) && std::isfinite(l.EndPoint.Y)) << items;
      } else if (p->Kind() == TShxPrimKind::Arc) {
        const auto& a = static_cast<const TSHXPrim_Arc&>(*p);
        EXPECT_TRUE(std::isfinite(a.Centre.X) && std::isfinite(a.Radius)) << items;
      }
    }
    for (const TShxPolyline& s : g.Strokes(1e-6)) EXPECT_LE(s.size(), 300u) << items;
  }
}

TEST(Glyph, StrokesJoinConnectedPrimitives) {
  // A line, then a full circle from its end (no octants = start meets end),
  // then a break and a separate line.
  const TSHXGlyph g = Glyph("8,2,0,10,1,000,2,8,1,0,1,8,0,1,0");
  const auto strokes = g.Strokes(0.01);
  ASSERT_EQ(strokes.size(), 2u);
  ExpectPoint(strokes[0].front(), 0, 0);
  ExpectPoint(strokes[0].back(), 2, 0);
  EXPECT_GT(strokes[0].size(), 10u);
  double left = 2;
  for (TShxPoint p : strokes[0]) left = std::min(left, p.X);
  EXPECT_NEAR(left, 0, 1e-3);  // the circle about (1, 0) reaches back to x = 0
  ExpectPoint(strokes[1].front(), 3, 0);
  ExpectPoint(strokes[1].back(), 3, -1);
}

TEST(Glyph, ArcChordsStayWithinTheTolerance) {
  // A half circle of radius 10 (bulge 127 on a chord of 20).
  const TSHXGlyph g = Glyph("12,20,0,127,0");
  for (double tol : {0.5, 0.01, 1e-4}) {
    const auto strokes = g.Strokes(tol);
    ASSERT_EQ(strokes.size(), 1u);
    const TShxPolyline& s = strokes[0];
    EXPECT_LE(s.size(), 257u);
    for (std::size_t k = 1; k < s.size(); ++k) {
      EXPECT_NEAR(std::hypot(s[k].X - 10, s[k].Y), 10, 1e-9);
      const double mx = (s[k].X + s[k - 1].X) / 2 - 10, my = (s[k].Y + s[k - 1].Y) / 2;
      // Beyond 256 chords the limit wins over the tolerance.
      if (tol >= 0.01) { EXPECT_LE(10 - std::hypot(mx, my), tol + 1e-12) << tol; }
    }
  }
  EXPECT_GT(g.Strokes(0.01).at(0).size(), g.Strokes(0.5).at(0).size());  // finer needs more chords
}

}  // namespace
