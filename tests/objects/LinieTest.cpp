// SPDX-License-Identifier: GPL-3.0-or-later
// Node outlines: point paths of every smoothing style, hit geometry, regions,
// node editing, painting and the tool path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "foundation/Prompts.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Rechteck.h"
#include "objects/PointsTestUtil.h"
#include "RoundTestUtil.h"

namespace {

// AddNode's result is dropped here, so a list longer than TLinie::MaxNodes would lose its tail
// without a failure at this point.
void AddNodes(TLinie& l, std::initializer_list<TWorldPoint> pts) {
  for (const auto& p : pts) l.AddNode(p);
}

// A square of 4 nodes, 1000 units wide.
void Square(TLinie& l) { AddNodes(l, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}); }

// 10 world units per device pixel, the usual zoom of a panel.
void ZoomedOut(Canvas& c) {
  c.SetMapMode(TMapMode::Anisotropic);
  c.SetWindowExt(10, 10);
  c.SetViewportExt(1, 1);
}

// ---------------------------------------------------------------- point paths

struct CountCase {
  bool closed;
  bool smooth;
  TGlaettenStil stil;
  // The total over the whole outline; 0 means that no polygon is built at all, so Counts must stay
  // empty too.
  int points;
};

// The sums follow the corners. Four open nodes have two inner corners between two kept end nodes,
// so a spline gives 1 + 2 * 21 + 1 = 44 points. Closed, all four nodes are corners. A chamfer puts
// two points at a corner, and the closed chamfer and rounding repeat their first point at the end:
// 4 * 2 + 1 = 9.
TEST(LiniePoints, CountsOfEverySmoothingStyle) {
  // Four nodes, step 0.05: the curve loop emits 20 points (t reaches 0.95 and
  // then just passes 1 in extended precision), then its end point: 21 a curve.
  const CountCase cases[] = {
      {false, false, glFase, 4},
      {false, true, glSpline, 1 + 2 * 21 + 1},
      {false, true, glFase, 1 + 2 * 2 + 1},
      {false, true, glRundung, 1 + 2 * 21 + 1},
      {false, true, glBogen, 2 * 21},
      {true, false, glFase, 5},
      {true, true, glSpline, 4 * 21},
      {true, true, glFase, 4 * 2 + 1},
      {true, true, glRundung, 4 * 21 + 1},
      {true, true, glBogen, 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "closed " << c.closed << " smooth " << c.smooth << " stil " << int(c.stil));
    TRechteck r;
    r.Geschlossen = c.closed;
    Square(r);
    r.SetGlaetten(c.smooth);
    r.SetGlaettenStil(c.stil);
    // Small against the 1000 unit sides, so the cuts of neighbouring corners never meet and the
    // counts depend on the style alone.
    r.SetGlaettenBetrag(100);
    const TPointBuffer b = Built(r);
    EXPECT_EQ(int(b.Points.size()), c.points);
    EXPECT_EQ(b.Counts.size(), c.points ? 1u : 0u);
    if (c.points) {
      EXPECT_EQ(b.Counts[0], c.points);
    }
    // A closed path must end on its first point. The closed spline gets there without an extra
    // point, because its last curve ends where its first one starts.
    if (c.closed && c.points) {
      EXPECT_EQ(b.Points.front(), b.Points.back());
    }
  }
}

// With step 0.5 the sum is exact: t takes 0, 0.5 and 1, then the end point is added once more,
// which makes four points. The two end nodes bring the total to six.
TEST(LiniePoints, CoarseStepGivesFourPointsACurve) {
  TLinie l;
  AddNodes(l, {{0, 0}, {100, 0}, {100, 100}});
  l.SetGlaetten(true);
  l.SetGlaettenStil(glSpline);
  l.SplineStep = 0.5;
  EXPECT_EQ(Built(l).Points.size(), 1u + 4u + 1u);
}

TEST(LiniePoints, SplineCurveValuesRoundHalfToEven) {
  TLinie l;
  AddNodes(l, {{0, 0}, {100, 0}, {100, 100}});
  l.SetGlaetten(true);
  l.SetGlaettenStil(glSpline);
  const std::vector<TPoint> p = Built(l).Points;
  // One start node, 21 curve points and one last node. The curve fills p[1] to p[20] with t from 0
  // to about 0.95, so p[11] is the point after ten steps.
  ASSERT_EQ(p.size(), 23u);
  EXPECT_EQ(p[0], (TPoint{0, 0}));
  EXPECT_EQ(p[1], (TPoint{50, 0}));      // first midpoint
  // t has crept just past 0.5 (ten steps of the double 0.05, summed in extended
  // precision): (87.5+, 12.5+) rounds up on both axes.
  EXPECT_EQ(p[11], (TPoint{88, 13}));
  EXPECT_EQ(p[21], (TPoint{100, 50}));   // the curve's end
  EXPECT_EQ(p[22], (TPoint{100, 100}));  // last node
}

// The curve formula as a plain loop in long double: the reference that the
// curve points must match point for point, ties and saturation included.
std::vector<TPoint> LiteralCurve(TPoint s, TPoint c, TPoint e, double step) {
  // Written as a negated range test so that NaN is caught as well, since it fails both
  // comparisons. A zero or negative step would otherwise never bring t past 1.
  if (!(step > 0 && step <= 1)) step = 0.05;
  // The quadratic curve as a*t*t + b*t + s. For s = 50, c = 100, e = 100 this gives a = -50 and b
  // = 100, so t = 0.5 yields -12.5 + 50 + 50 = 87.5. Each first operand is widened before the
  // arithmetic, because sums of coordinates near the integer limits would overflow 32 bits.
  const Extended ax = Extended(s.X) - 2 * Extended(c.X) + e.X, bx = 2 * (Extended(c.X) - s.X);
  const Extended ay = Extended(s.Y) - 2 * Extended(c.Y) + e.Y, by = 2 * (Extended(c.Y) - s.Y);
  std::vector<TPoint> out;
  // t is summed step by step and not computed as i * step: the small error that builds up decides
  // how ties round and whether t = 1 is still reached.
  for (Extended t = 0; t <= 1; t += step)
    out.push_back({Round(ax * t * t + bx * t + s.X), Round(ay * t * t + by * t + s.Y)});
  // Added whatever the loop did, so the end point appears twice when t lands exactly on 1, as it
  // does with step 0.25.
  out.push_back(e);
  return out;
}

TEST(LiniePoints, CurvePointsEqualTheLongDoubleFormula) {
  // A fixed seed repeats the same cases on every run. It must not be zero, because the shifts and
  // XORs below would then return zero forever.
  std::uint64_t seed = 88172645463325252ull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  // Binary steps put t on exact quarters and eighths: small coordinates then
  // give many exact halves. The others tie rarely; the large ranges reach
  // the integer limits, where the values saturate.
  const double steps[] = {0.5, 0.25, 0.125, 0.05, 0.1, 0.3, 1, 0, -1, std::nan("")};
  // The last range is one more than the largest 32-bit value, so coordinates right at both integer
  // limits can come up.
  const std::int64_t ranges[] = {8, 100, 30000, std::int64_t(1) << 31};
  for (double step : steps) {
    for (std::int64_t range : ranges) {
      auto coord = [&] {
        // The remainder lies in 0 to 2 * range and is shifted to -range to range. With a range of
        // 2^31 the top value does not fit 32 bits, so it is clamped before the cast.
        return std::int32_t(std::clamp<std::int64_t>(std::int64_t(next() % std::uint64_t(2 * range + 1)) - range,
                                                     INT32_MIN, INT32_MAX));
      };
      for (int i = 0; i < 3000; ++i) {
        // Braced lists are evaluated from left to right, so a seed always yields the same
        // coordinates in the same places.
        const TPoint s{coord(), coord()}, c{coord(), coord()}, e{coord(), coord()};
        std::vector<TPoint> got{{7, 7}};  // appended after what is there
        AppendQuadCurve(got, s, c, e, step);
        std::vector<TPoint> want = LiteralCurve(s, c, e, step);
        want.insert(want.begin(), TPoint{7, 7});
        ASSERT_EQ(got, want) << "step " << step << " s " << s.X << "," << s.Y << " c " << c.X << "," << c.Y
                             << " e " << e.X << "," << e.Y;
      }
    }
  }
}

TEST(LiniePoints, ChamferLongerThanItsSegmentCutsToTheNeighbour) {
  TLinie l;
  AddNodes(l, {{0, 0}, {100, 0}, {100, 1000}});
  l.SetGlaetten(true);
  l.SetGlaettenStil(glFase);
  l.SetGlaettenBetrag(300);
  // The first segment is only 100 long, so the cut of 300 stops at its other node and (0,0)
  // appears twice. The second segment is 1000 long and takes the full 300.
  const std::vector<TPoint> expected = {{0, 0}, {0, 0}, {100, 300}, {100, 1000}};
  EXPECT_EQ(Built(l).Points, expected);
}

// An amount below zero or not finite has to act like zero. Used as it is, it would push the
// smoothed points out along the segments, beyond the nodes.
TEST(LiniePoints, NegativeOrBrokenAmountLeavesTheCorner) {
  for (Extended amount : {-300.0L, -1e300L, Extended(NAN), -Extended(INFINITY)}) {
    for (TGlaettenStil stil : {glFase, glRundung}) {
      SCOPED_TRACE(testing::Message() << double(amount) << " style " << int(stil));
      TLinie l;
      AddNodes(l, {{0, 0}, {100, 0}, {100, 1000}});
      l.SetGlaetten(true);
      l.SetGlaettenStil(stil);
      l.SetGlaettenBetrag(amount);
      const std::vector<TPoint> pts = Built(l).Points;
      for (const TPoint& p : pts) {
        EXPECT_TRUE(p.X >= 0 && p.X <= 100 && p.Y >= 0 && p.Y <= 1000) << p.X << "," << p.Y;
      }
      // The first point after the start node and the last one before the end node both fall on the
      // corner, so all that lies between has shrunk to it.
      EXPECT_EQ(pts[1], (TPoint{100, 0}));
      EXPECT_EQ(pts[pts.size() - 2], (TPoint{100, 0}));
      const TWorldRect paint = l.GetPaintBounds(), exact = l.GetBounds();
      EXPECT_LE(paint.Left, exact.Left);
      EXPECT_GE(paint.Bottom, exact.Bottom);
    }
  }
}

TEST(LiniePoints, FewerThanThreeNodesKeepOnlyTheEnds) {
  for (TGlaettenStil s : {glSpline, glFase, glRundung, glBogen}) {
    TLinie l;
    AddNodes(l, {{0, 0}, {100, 50}});
    l.SetGlaetten(true);
    l.SetGlaettenStil(s);
    const std::vector<TPoint> ends = {{0, 0}, {100, 50}};
    // Two nodes have no inner corner to smooth. The other styles still emit the two end nodes,
    // while glBogen draws only the curves and is left with nothing.
    EXPECT_EQ(Built(l).Points, s == glBogen ? std::vector<TPoint>{} : ends) << int(s);
  }
}

// ---------------------------------------------------------------- bounds

TEST(LinieBounds, NodesOrSmoothedPointsWidenedByHalfThePen) {
  TLinie l;
  EXPECT_EQ(l.GetBounds(), TWorldRect{});  // no nodes: empty, not the sentinel
  l.StiftBreite = 20;
  AddNodes(l, {{0, 0}, {100, 0}, {100, 100}});
  // The nodes span 0 to 100 on both axes, and half the pen of 20 adds 10 on each side.
  EXPECT_EQ(l.GetBounds(), (TWorldRect{-10, -10, 110, 110}));
  l.SetGlaetten(true);
  l.SetGlaettenStil(glBogen);  // from (50,0) to (100,50)
  // The curve spans 50 to 100 in x and 0 to 50 in y; the 10 units of half the pen make that 40 to
  // 110 and -10 to 60. The end nodes no longer count, as this style does not draw them.
  EXPECT_EQ(l.GetBounds(), (TWorldRect{40, -10, 110, 60}));
  // The cheap estimate always holds the exact bounds.
  const TWorldRect cheap = l.CheapBounds(), exact = l.GetBounds();
  EXPECT_LE(cheap.Left, exact.Left);
  EXPECT_GE(cheap.Bottom, exact.Bottom);
}

// Painting culls by GetPaintBounds; a box smaller than the drawn curve would
// leave parts of an outline unpainted at the edge of a repaint.
TEST(LinieBounds, PaintBoundsHoldTheExactBoundsInEveryStyle) {
  for (bool closed : {false, true})
    for (TGlaettenStil stil : {glSpline, glFase, glRundung, glBogen}) {
      TLinie l;
      l.Geschlossen = closed;
      l.StiftBreite = 30;
      AddNodes(l, {{0, 0}, {700, -300}, {1400, 0}, {900, 800}, {-200, 500}});
      l.SetGlaetten(true);
      l.SetGlaettenStil(stil);
      l.SetGlaettenBetrag(250);
      const TWorldRect paint = l.GetPaintBounds(), exact = l.GetBounds();
      SCOPED_TRACE(testing::Message() << "closed " << closed << " style " << int(stil));
      EXPECT_LE(paint.Left, exact.Left);
      EXPECT_LE(paint.Top, exact.Top);
      EXPECT_GE(paint.Right, exact.Right);
      EXPECT_GE(paint.Bottom, exact.Bottom);
    }
}

TEST(LinieBounds, RecordWithoutNodesReadsAsEmpty) {
  TLinie src;
  TMemoryStream ms;
  {
    TWriter w(ms);
    // The record stores the index of the last node and not the number of nodes, which is why an
    // empty line writes -1 and a single node writes 0.
    src.WriteRecord(w);  // count -1
  }
  ms.Seek(0);
  TReader r(ms);
  TLinie l;
  // A node already present before the read shows that ReadRecord replaces the old nodes and does
  // not append to them.
  l.AddNode({5, 5});
  l.ReadRecord(r);
  EXPECT_EQ(l.NodeCount(), 0);
  EXPECT_EQ(l.GetBounds(), TWorldRect{});
  RecordingCanvas c;
  l.Paint(c);
  EXPECT_TRUE(c.Calls.empty());
}

TEST(LinieRecord, NodeCountBeyondTheDataIsAReadError) {
  TMemoryStream ms;
  {
    TLinie l;
    TWriter w(ms);
    // The qualified call bypasses the virtual WriteRecord and writes only the common base part, so
    // that a node section made by hand can follow it.
    static_cast<TBauteil&>(l).TBauteil::WriteRecord(w);
    // This announces some hundred million nodes while the data for just one follows; the read has
    // to end in ReadError.
    w.WriteInteger(100000000);
    w.WriteFloat(1);
    w.WriteFloat(2);
  }
  ms.Seek(0);
  TReader r(ms);
  TLinie l;
  EXPECT_THROW(l.ReadRecord(r), ReadError);
}

TEST(LinieRecord, NonFiniteCoordinateIsAReadError) {
  TMemoryStream ms;
  {
    TLinie l;
    TWriter w(ms);
    static_cast<TBauteil&>(l).TBauteil::WriteRecord(w);
    // Index 0 as the last node means one node, so the NaN below is read as its X.
    w.WriteInteger(0);
    w.WriteFloat(NAN);
    w.WriteFloat(2);
  }
  ms.Seek(0);
  TReader r(ms);
  TLinie l;
  EXPECT_THROW(l.ReadRecord(r), ReadError);
}

// ---------------------------------------------------------------- node editing

TEST(LinieNodes, ThousandNodesAtMostAndTheRefusalBeeps) {
  ScriptedPrompts prompts;
  // The prompts object lives on this test's stack and is only lent by address, so it has to be
  // taken out again before the test ends.
  SetAppPrompts(&prompts);
  TLinie l;
  for (int i = 0; i < TLinie::MaxNodes; ++i) ASSERT_TRUE(l.AddNode({Extended(i), 0}));
  EXPECT_FALSE(l.AddNode({1, 1}));
  EXPECT_FALSE(l.InsertFirstNode({1, 1}));
  l.InsertNode(&l.Node(5));
  EXPECT_EQ(l.NodeCount(), TLinie::MaxNodes);
  // One beep for each refusal: AddNode, InsertFirstNode and InsertNode. InsertNode returns no
  // result here, so the unchanged count and the beep are its only signs.
  EXPECT_EQ(prompts.beeps, 3);
  SetAppPrompts(nullptr);
}

TEST(LinieNodes, InsertNodeGoesHalfwayToThePredecessor) {
  TLinie l;
  AddNodes(l, {{0, 0}, {100, 0}, {100, 200}});
  l.InsertNode(&l.Node(0));  // the first: appended, halfway to the last
  ASSERT_EQ(l.NodeCount(), 4);
  EXPECT_EQ(l.Node(3), (TWorldPoint{50, 100}));
  l.InsertNode(&l.Node(2));  // before (100,200), halfway to (100,0)
  EXPECT_EQ(l.Node(2), (TWorldPoint{100, 100}));
  EXPECT_EQ(l.Node(3), (TWorldPoint{100, 200}));
  // Nodes are found by their address, so a node that is not part of the line matches nothing. Both
  // calls must leave the five nodes as they are.
  TKnoten foreign{1, 1};
  l.InsertNode(&foreign);
  l.DeleteNode(&foreign);
  EXPECT_EQ(l.NodeCount(), 5);
  l.DeleteNode(&l.Node(1));
  EXPECT_EQ(l.NodeCount(), 4);
  EXPECT_EQ(l.Node(1), (TWorldPoint{100, 100}));
  // With four nodes left, -1 wraps to the last index 3 and 9 wraps to 9 - 2 * 4 = 1. A plain
  // remainder would stay negative for -1.
  EXPECT_EQ(l.WrapIndex(-1), 3);
  EXPECT_EQ(l.WrapIndex(9), 1);
}

TEST(LinieNodes, CanDeleteNodeKeepsTwoForLinesAndThreeForOutlines) {
  TLinie l;
  TRechteck r;
  TPolygon p;
  // The casts give the list a single element type; without them the three pointer types could not
  // share one initializer list.
  for (TLinie* o : {&l, static_cast<TLinie*>(&r), static_cast<TLinie*>(&p)}) AddNodes(*o, {{0, 0}, {1, 0}, {1, 1}});
  EXPECT_TRUE(l.CanDeleteNode());
  EXPECT_FALSE(r.CanDeleteNode());
  EXPECT_FALSE(p.CanDeleteNode());
  r.AddNode({0, 1});
  EXPECT_TRUE(r.CanDeleteNode());
  // Three nodes become two, the fewest that still form a segment, so no further one may go.
  l.DeleteNodeAt(0);
  EXPECT_FALSE(l.CanDeleteNode());
}

TEST(LinieNodes, NodeAtFindsTheFivePixelSquare) {
  TLinie l;
  AddNodes(l, {{0, 0}, {1000, 0}});
  RecordingCanvas c;
  ZoomedOut(c);
  EXPECT_EQ(l.NodeAt({100, 0}, c), nullptr);  // node editing off
  l.SetWillsteKnoten(true);
  // Node 1 lies at 1000 units, which is pixel 100 at this zoom. The square reaches from 95 up to
  // but not including 105, so 104 and 95 hit and 105 misses.
  EXPECT_EQ(l.NodeAt({104, 4}, c), &l.Node(1));
  EXPECT_EQ(l.NodeAt({95, -5}, c), &l.Node(1));
  EXPECT_EQ(l.NodeAt({105, 0}, c), nullptr);
  // On the segment, yet far from both nodes: NodeAt looks at nodes only.
  EXPECT_EQ(l.NodeAt({50, 0}, c), nullptr);
  l.SetHidden(true);
  EXPECT_EQ(l.NodeAt({100, 0}, c), nullptr);
  l.SetMarkiert(true);
  EXPECT_EQ(l.NodeAt({100, 0}, c), &l.Node(1));
}

TEST(LinieTransform, NodesFollowMoveScaleRotateMirror) {
  TLinie l;
  AddNodes(l, {{100, 0}, {200, 50}});
  l.MoveBy({10, 20});
  EXPECT_EQ(l.Node(0), (TWorldPoint{110, 20}));
  // After the move node 1 is at (210, 70), which is (100, 50) from the fixed point (110, 20).
  // Scaled by 2 and 3 that is (200, 150), hence (310, 170).
  l.ScaleBy({110, 20}, 2, 3);
  EXPECT_EQ(l.Node(1), (TWorldPoint{310, 170}));
  l.Mirror(false, {0, 0, 200, 0});  // about x = 100
  EXPECT_EQ(l.Node(0), (TWorldPoint{90, 20}));
  l.Rotate({0, 0}, Pi);
  // Compared with a tolerance because the sine of the rounded Pi is not exactly zero, which leaves
  // a tiny error in both coordinates.
  EXPECT_NEAR(double(l.Node(0).X), -90, 1e-9);
  EXPECT_NEAR(double(l.Node(0).Y), -20, 1e-9);
}

// ---------------------------------------------------------------- hit tests

TEST(LinieHitTest, SegmentHexagonHasHalfWidthAndCaps) {
  TLinie l;
  l.StiftBreite = 0;  // thin pens still get 20 units (0.4 mm)
  AddNodes(l, {{0, 0}, {1000, 0}});
  RecordingCanvas c;  // one unit a pixel
  // Seven points, the first one repeated to close the ring. The sides run 20 units beside the
  // segment, and each end tapers to a tip 20 units beyond its node.
  const std::array<TPoint, 7> hex = {{{0, 20}, {-20, 0}, {0, -20}, {1000, -20}, {1020, 0}, {1000, 20}, {0, 20}}};
  EXPECT_EQ(l.SegmentHexagon({0, 0}, {1000, 0}), hex);
  EXPECT_EQ(l.SegmentHexagon({1000, 0}, {0, 0}), hex);  // ordered by x
  // The tapered ends explain the cases beyond a node: 15 units past the end the shape is only 5
  // units high on each side, so (1015, 0) hits and (1015, 15) misses.
  struct Case { TPoint p; bool hit; } cases[] = {
      {{500, 15}, true}, {{500, -19}, true}, {{500, 25}, false}, {{1015, 0}, true},
      {{1015, 15}, false}, {{-30, 0}, false}};
  for (const auto& k : cases) EXPECT_EQ(l.HitTest(k.p, c), k.hit) << k.p.X << "," << k.p.Y;
  l.StiftBreite = 100;  // h = 80
  EXPECT_TRUE(l.HitTest({500, 65}, c));
}

TEST(LinieHitTest, HiddenAndSingleNodeLinesAreNotHit) {
  TLinie l;
  l.AddNode({0, 0});
  // One node makes no segment, so hit test, region and painting must all treat the line as empty.
  RecordingCanvas c;
  EXPECT_FALSE(l.HitTest({0, 0}, c));
  EXPECT_TRUE(l.GetRegion(c).Empty());
  l.Paint(c);
  EXPECT_TRUE(c.Calls.empty());
  l.AddNode({100, 0});
  l.SetHidden(true);
  EXPECT_FALSE(l.HitTest({50, 0}, c));
  // A hidden line can be neither clicked nor caught by a band, until being selected makes it
  // reachable again.
  EXPECT_FALSE(l.IntersectsRect({40, -5, 60, 5}, c));
  l.SetMarkiert(true);
  EXPECT_TRUE(l.HitTest({50, 0}, c));
}

TEST(LinieHitTest, SmoothedOutlinesHitOnTheCurveOrInTheFill) {
  RecordingCanvas c;
  ZoomedOut(c);
  TPolygon p;
  Square(p);
  p.Geschlossen = true;
  p.SetGlaetten(true);
  p.SetGlaettenStil(glSpline);
  p.BrushStyle = bsClear;
  // The same pixel is asked three times below. Only the brush and the outline flag change, so the
  // answers depend on the fill alone.
  EXPECT_FALSE(p.HitTest({50, 50}, c));  // empty interior
  EXPECT_TRUE(p.HitTest({50, 0}, c));    // on the curve through the side midpoints
  EXPECT_FALSE(p.HitTest({0, 0}, c));    // the corner is cut away
  p.BrushStyle = bsSolid;
  EXPECT_TRUE(p.HitTest({50, 50}, c));
  p.UmrissFlag = true;                   // outline view: strokes only
  EXPECT_FALSE(p.HitTest({50, 50}, c));
  // Hit testing may take the curve in coarser steps, as ReferenceHit does with 0.5, but must put
  // the step back, or the next painting would show a ragged curve.
  EXPECT_EQ(p.SplineStep, 0.05);
}

TEST(LinieHitTest, RectangleAddsTheClosingEdgeAndTheInterior) {
  RecordingCanvas c;
  ZoomedOut(c);
  TRechteck r;
  Square(r);
  r.BrushStyle = bsClear;
  EXPECT_TRUE(r.HitTest({0, 50}, c));     // left edge closes the outline
  EXPECT_FALSE(r.HitTest({50, 50}, c));
  // The same four nodes in a plain TLinie: only the segment from the last node back to the first
  // is missing, and the pixel lies on just that one.
  TLinie open;
  Square(open);
  EXPECT_FALSE(open.HitTest({0, 50}, c));  // an open line has no closing edge
  r.BrushStyle = bsSolid;
  EXPECT_TRUE(r.HitTest({50, 50}, c));
  EXPECT_FALSE(r.HitTest({150, 50}, c));
}

TEST(LinieHitTest, BandSelectsOverEdgesIncludingTheClosingOne) {
  RecordingCanvas c;
  ZoomedOut(c);
  TRechteck r;
  Square(r);
  r.BrushStyle = bsClear;
  EXPECT_TRUE(r.IntersectsRect({-3, 40, 3, 60}, c));    // the closing edge only
  EXPECT_TRUE(r.IntersectsRect({40, 97, 60, 103}, c));  // bottom edge
  // The band lies wholly inside and touches no edge, so it selects only once the brush fills the
  // outline, as the check below with bsSolid shows.
  EXPECT_FALSE(r.IntersectsRect({30, 30, 70, 70}, c));  // inside an empty outline
  r.BrushStyle = bsSolid;
  EXPECT_TRUE(r.IntersectsRect({30, 30, 70, 70}, c));
  EXPECT_FALSE(r.IntersectsRect({130, 30, 170, 70}, c));
}

TEST(LinieRegion, FilledClosedOutlinesCoverTheirInteriorOpenLinesOnlyTheirStrokes) {
  RecordingCanvas c;
  ZoomedOut(c);
  TLinie open;
  Square(open);
  open.BrushStyle = bsSolid;  // a line never shows a fill
  Region ro = open.GetRegion(c);
  EXPECT_TRUE(ro.Contains(50, 0));
  EXPECT_FALSE(ro.Contains(50, 50));
  TRechteck r;
  Square(r);
  r.BrushStyle = bsSolid;
  EXPECT_TRUE(r.GetRegion(c).Contains(50, 50));
  r.BrushStyle = bsClear;
  // The brush is clear at this point, so the interior can only come from the gradient.
  r.VerlaufStyle = fsHVerlauf;  // a gradient fills too
  EXPECT_TRUE(r.GetRegion(c).Contains(50, 50));
}

// ---------------------------------------------------------------- painting

TEST(LiniePaint, ClosedFilledAsPolygonOpenAsPolyline) {
  TRechteck r;
  Square(r);
  r.BrushStyle = bsSolid;
  RecordingCanvas c;
  r.Paint(c);
  ASSERT_EQ(c.Count(DrawKind::PolyPolygon), 1);
  // Four corners and the first one again to close the outline.
  EXPECT_EQ(c.Last(DrawKind::PolyPolygon)->Points.size(), 5u);
  EXPECT_FALSE(c.Last(DrawKind::PolyPolygon)->PolyFillWinding);
  TLinie l;
  // The brush is solid here as well, so the polyline shows that it is the open shape that prevents
  // the fill.
  Square(l);
  l.BrushStyle = bsSolid;
  c.Clear();
  l.Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolygon), 0);
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 1);
}

TEST(LiniePaint, VisibilityRule) {
  TRechteck r;
  Square(r);
  RecordingCanvas c;
  r.SetVisible(false);
  r.Paint(c);
  EXPECT_TRUE(c.Calls.empty());
  r.SetXORFlag(true);  // the XOR image of an object being moved is drawn
  r.Paint(c);
  EXPECT_FALSE(c.Calls.empty());
  EXPECT_EQ(c.Calls.back().Pen.Color, 0x3FC0C0u);
  // The recorded calls add up, so the list has to be emptied before its emptiness can say anything
  // about the next Paint.
  c.Clear();
  r.SetXORFlag(false);
  r.SetVisible(true);
  // Being visible does not help a hidden object: either flag alone is enough to keep it off the
  // canvas.
  r.SetHidden(true);
  r.Paint(c);
  EXPECT_TRUE(c.Calls.empty());
}

TEST(LiniePaint, DashedClosedPolygonHasNoFill) {
  TPolygon p;
  Square(p);
  p.Geschlossen = true;
  p.BrushStyle = bsSolid;
  p.VerlaufStyle = fsHVerlauf;
  p.StiftPattern = ptStrich;
  p.StiftBreite = 0;  // period 100
  RecordingCanvas c;
  p.Paint(c);
  // Brush and gradient are both set, and the dash pattern overrides both: the outline is drawn as
  // single dashes, with no polygon that could carry a fill.
  EXPECT_EQ(c.Count(DrawKind::PolyPolygon), 0);
  EXPECT_EQ(c.Count(DrawKind::Gradient), 0);
  EXPECT_EQ(c.Count(DrawKind::Line), 4 * 11);  // four sides of n = 10 dashes and a rest
  EXPECT_EQ(c.Last(DrawKind::Line)->Points[1], (TPoint{0, 0}));  // back to node 0
}

TEST(LiniePaint, MachinedOutlineGetsASilverCentreLine) {
  TRechteck r;
  Square(r);
  r.StiftBreite = 200;
  r.SetFraesen(true);
  RecordingCanvas c;
  r.Paint(c);
  ASSERT_EQ(c.Count(DrawKind::PolyPolygon), 2);
  // The calls are checked in order because the wide gray outline has to come first. Painted
  // afterwards, it would cover the thin silver line.
  EXPECT_EQ(c.Calls[0].Pen.Color, clGray);
  EXPECT_EQ(c.Calls[0].Pen.Width, 200);
  EXPECT_EQ(c.Calls[0].Brush.Style, bsSolid);
  EXPECT_EQ(c.Calls[1].Pen.Color, clSilver);
  EXPECT_EQ(c.Calls[1].Pen.Width, 0);
  EXPECT_EQ(c.Calls[1].Points, c.Calls[0].Points);
}

TEST(LiniePaint, GradientIsClippedToTheOutlineAndThenStroked) {
  TRechteck r;
  Square(r);
  r.BrushStyle = bsSolid;
  r.BrushFarbe = clRed;
  r.VerlaufFarbe = clBlue;
  r.VerlaufStyle = fsVVerlauf;
  RecordingCanvas c;
  // Smaller than the outline, so that the clip for the gradient can be told apart from the outline
  // itself.
  c.ClipBox = {0, 0, 500, 500};
  r.Paint(c);
  ASSERT_GE(c.Count(DrawKind::ClipRegion), 2);
  const DrawCall& clip = c.Calls[0];
  ASSERT_EQ(clip.Kind, DrawKind::ClipRegion);
  EXPECT_TRUE(clip.Clip.Contains(250, 250));
  // The point lies inside the square but outside the ClipBox, so the clip has to be the overlap of
  // the two.
  EXPECT_FALSE(clip.Clip.Contains(750, 750));  // the previous clip still limits it
  EXPECT_EQ(c.Count(DrawKind::Gradient), 1);
  EXPECT_EQ(c.Count(DrawKind::PolyPolygon), 0);  // the gradient did the filling
  // The gradient paints only the inside, so the edge is drawn on its own as a polyline.
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 1);
}

TEST(LiniePaint, NodeHandlesOnlyWhileSelectedAndEditing) {
  TLinie l;
  AddNodes(l, {{0, 0}, {1000, 0}});
  RecordingCanvas c;
  ZoomedOut(c);
  l.SetWillsteKnoten(true);
  l.PaintNodes(c);
  EXPECT_TRUE(c.Calls.empty());
  l.SetMarkiert(true);
  l.PaintNodes(c);
  // Two rectangles for each of the two nodes, a gray outer one followed by a silver inner one.
  // Calls[3] is therefore the inner one of node 1, around pixel 100.
  ASSERT_EQ(c.Count(DrawKind::Rectangle), 4);
  EXPECT_EQ(c.Calls[0].Pen.Color, clGray);
  EXPECT_EQ(c.Calls[0].Brush.Style, bsClear);
  // Checked in device points because the handles keep their size in pixels at any zoom; here one
  // pixel is ten units.
  EXPECT_EQ(c.Calls[0].DevicePoints, (std::vector<TPoint>{{-4, -4}, {4, 4}}));
  EXPECT_EQ(c.Calls[1].Pen.Color, clSilver);
  EXPECT_EQ(c.Calls[3].DevicePoints, (std::vector<TPoint>{{97, -3}, {103, 3}}));
  c.Clear();
  l.SetXORFlag(true);
  l.PaintNodes(c);
  EXPECT_TRUE(c.Calls.empty());
}

TEST(LiniePaint, DragFeedbackShowsTheDraggedNodeAtTheGivenPoint) {
  TPolygon p;
  Square(p);
  p.Geschlossen = true;
  p.SetGlaetten(true);
  RecordingCanvas c;
  p.PaintDragFeedback(c, &p.Node(2), {500, 500});
  ASSERT_EQ(c.Count(DrawKind::Polyline), 1);
  EXPECT_EQ(c.Calls[0].Points[2], (TPoint{500, 500}));
  EXPECT_EQ(c.Calls[0].Points[1], RoundPoint(p.Node(1)));  // the others where they are
  EXPECT_EQ(c.Calls[0].Points.size(), 4u);                // straight, never closed
  // Drawing the same shape a second time in this mode restores the pixels below it, so feedback
  // can be removed without repainting the objects.
  EXPECT_EQ(c.Calls[0].Pen.Mode, TPenMode::NotXor);
  EXPECT_EQ(c.Calls[0].Pen.Color, clBlack);
  // The canvas must get its former pen mode back, or whatever is drawn next would be mixed with
  // the background.
  EXPECT_EQ(c.Pen.Mode, TPenMode::Copy);
  EXPECT_EQ(p.Node(2), (TWorldPoint{1000, 1000}));  // the node itself stays
}

// ---------------------------------------------------------------- names, smoothing command

TEST(LinieNames, TypeNamesAndInfoTexts) {
  // Sprache is shared by the whole program, so its value is put back at the end for the tests that
  // follow.
  const int saved = Sprache;
  Sprache = 1;
  TLinie l;
  AddNodes(l, {{0, 0}, {300, 400}, {300, 500}});
  EXPECT_EQ(l.GetTypeName(), "Line");
  // The segments are 500 and 100 units long. At 50 units a millimetre, 600 units are 12 mm.
  EXPECT_EQ(l.GetInfoText(), "L = 12.00 mm");
  l.Name = "Linie";
  EXPECT_EQ(l.GetName(), "Line");
  TRechteck r;
  Square(r);
  r.Node(1).X = 1500;
  EXPECT_EQ(r.GetTypeName(), "Rectangle");
  // The two sizes are the lengths of the first two sides. Moving node 1 to x = 1500 makes the
  // first 1500 units or 30 mm, and the second the root of 500 * 500 + 1000 * 1000, about 1118
  // units or 22.36 mm.
  EXPECT_EQ(r.GetInfoText(), "30.00 x 22.36 mm");
  r.AddNode({0, 500});
  EXPECT_EQ(r.GetTypeName(), "Polygon");
  EXPECT_EQ(r.GetInfoText(), "5 Points");
  Sprache = 0;
  EXPECT_EQ(r.GetInfoText(), "5 Knoten");
  TPolygon p;
  p.Name = "Polygone";
  EXPECT_EQ(p.GetName(), "Polygon");
  EXPECT_EQ(p.GetInfoText(), "0 Knoten");
  Sprache = saved;
}

TEST(LinieSmoothing, CommandChangesOnlySelectedObjects) {
  TLinie a, b;
  a.SetMarkiert(true);
  // The text uses a decimal comma: 2.5 mm at 50 units a millimetre are 125 units. Style 3 selects
  // glRundung, 1 selects glSpline and 0 turns smoothing off.
  ApplySmoothing({&a, &b}, 3, SmoothingAmountFromText("2,5"));
  EXPECT_TRUE(a.Glaetten);
  EXPECT_EQ(a.GlaettenStil, glRundung);
  EXPECT_EQ(a.GlaettenBetrag, 125);
  EXPECT_FALSE(b.Glaetten);
  ApplySmoothing({&a}, 1, 0);
  EXPECT_EQ(a.GlaettenStil, glSpline);
  EXPECT_EQ(a.GlaettenBetrag, 125);  // a spline keeps the amount
  ApplySmoothing({&a}, 0, 0);
  EXPECT_FALSE(a.Glaetten);
}

}  // namespace

// ---------------------------------------------------------------- shortcuts against the plain rules

// The hit rules without any shortcut: coarse box from the exact bounds, then
// region by region.
bool ReferenceHit(TLinie& l, TPoint d, Canvas& c, bool rechteck) {
  // Without two nodes there is no segment to hit, and the node accesses below rely on at least
  // two.
  if (l.NodeCount() < 2) return false;
  auto toDevice = [&c](TRect r) {
    TPoint a = c.LPtoDP(TPoint{r.Left, r.Top}), b = c.LPtoDP(TPoint{r.Right, r.Bottom});
    TRect dr{a.X, a.Y, b.X, b.Y};
    // In a mirrored mapping the corners swap sides, and PtInRect needs left below right and top
    // below bottom.
    NormalizeDeviceRect(dr);
    return dr;
  };
  // The hexagon is built in world units and only then mapped to pixels, so the containment test
  // meets the same rounding as the drawn shape.
  auto hexHit = [&](TPoint a, TPoint b) {
    auto hex = l.SegmentHexagon(a, b);
    c.LPtoDP(hex.data(), 7);
    return Region::FromPolygon(hex.data(), 7, Region::Fill::Winding).Contains(d.X, d.Y);
  };
  // Matches the point paths: with two nodes there is no corner, so the line counts as straight
  // even with smoothing on.
  const bool smoothed = l.Glaetten && l.NodeCount() > 2;
  bool hit = false;
  // This box is part of the rule and not just a shortcut: a point outside it misses here even
  // where the hexagon of a thick pen reaches further.
  if (PtInRect(toDevice(InflateToDeviceRect(l.GetBounds(), 20)), d)) {
    if (!smoothed) {
      for (int i = 0; i + 1 < l.NodeCount() && !hit; ++i) hit = hexHit(RoundPoint(l.Node(i)), RoundPoint(l.Node(i + 1)));
    } else {
      // The coarse step applies only while the points are built; it is put back at once because l
      // is the caller's object and is tested again.
      l.SplineStep = 0.5;
      const TPointBuffer b = Built(l);
      l.SplineStep = 0.05;
      if (l.IsFilled() && l.Geschlossen && !l.UmrissFlag) {
        std::vector<TPoint> dev = b.Points;
        c.LPtoDP(dev.data(), int(dev.size()));
        hit = Region::FromPolyPolygon(dev.data(), b.Counts.data(), b.Polys()).Contains(d.X, d.Y);
      } else {
        for (std::size_t i = 0; i + 1 < b.Points.size() && !hit; ++i) hit = hexHit(b.Points[i], b.Points[i + 1]);
      }
    }
  }
  if (hit || !rechteck) return hit;
  // The extra rules for rectangles use the rounded bounds without the margin of 20, so this box is
  // tighter than the first one.
  if (!PtInRect(toDevice(RoundRect(l.GetBounds())), d)) return false;
  // Only straight outlines need the closing edge added; the points of a smoothed closed outline
  // already lead back to the start.
  if (!smoothed && hexHit(RoundPoint(l.Node(l.NodeCount() - 1)), RoundPoint(l.Node(0)))) return true;
  return l.IsFilled() && l.GetRegion(c).Contains(d.X, d.Y);
}

TEST(LinieHitTest, ShortcutsAgreeWithThePlainRules) {
  struct MapCase { const char* what; int winExt, viewExt; } maps[] = {
      {"1:1", 1, 1}, {"zoomed out", 10, 1}, {"zoomed in", 1, 3}, {"mirrored", 10, -1}};
  for (const auto& m : maps) {
    RecordingCanvas c;
    c.SetMapMode(TMapMode::Anisotropic);
    c.SetWindowExt(m.winExt, m.winExt);
    c.SetViewportExt(m.viewExt, m.viewExt);
    // For example 10 units a pixel when zoomed out and a third of a unit when zoomed in. Every
    // size below is multiplied by it, so the shape covers about the same pixels in each mapping.
    const Extended s = Extended(m.winExt) / std::abs(m.viewExt);  // units a pixel
    for (int variant = 0; variant < 6; ++variant) {
      SCOPED_TRACE(testing::Message() << m.what << " variant " << variant);
      TRechteck r;
      // A skewed quadrilateral about 40 pixels across.
      AddNodes(r, {{0, 0}, {40 * s, 5 * s}, {35 * s, 45 * s}, {-3 * s, 30 * s}});
      // Variant 5 is open and variant 4 is straight, 2 and 3 are filled, and variant 1 alone uses
      // the spline. Odd variants have a zero pen, even ones a pen 12 pixels wide.
      r.Geschlossen = variant != 5;
      r.StiftBreite = variant % 2 ? 0 : 12 * s;  // thick pens reach past the coarse box
      r.BrushStyle = variant >= 2 && variant < 4 ? bsSolid : bsClear;
      r.SetGlaetten(variant != 4);
      r.SetGlaettenStil(variant == 1 ? glSpline : glRundung);
      r.SetGlaettenBetrag(8 * s);
      // With a negative viewport the shape lies at negative pixels, so the probed points are
      // mirrored along with it.
      const int sign = m.viewExt < 0 ? -1 : 1;
      int hits = 0, mismatches = 0;
      for (int y = -30; y <= 80; y += 2)
        for (int x = -30; x <= 80; x += 2) {
          const TPoint d{sign * x, sign * y};
          const bool got = r.HitTest(d, c), want = ReferenceHit(r, d, c, true);
          hits += got;
          mismatches += got != want;
        }
      // Mismatches are counted over the 56 * 56 points and checked once, so a broken rule gives
      // one failure for a variant and not thousands.
      EXPECT_EQ(mismatches, 0);
      // Guards against agreement by default: two tests that always answer no would also show no
      // mismatch.
      EXPECT_GT(hits, 100);
    }
  }
}

TEST(LinieRegion, StrokeRegionIsTheUnionOfTheSegmentHexagons) {
  for (int viewExt : {1, -1}) {
    RecordingCanvas c;
    c.SetMapMode(TMapMode::Anisotropic);
    c.SetWindowExt(4, 4);
    c.SetViewportExt(viewExt, viewExt);
    TLinie l;
    // A zigzag that crosses itself, thick enough for neighbouring hexagons to overlap.
    AddNodes(l, {{0, 0}, {400, 300}, {100, 350}, {350, -50}, {0, 200}});
    l.StiftBreite = 60;
    l.SetGlaetten(true);
    l.SetGlaettenStil(glRundung);
    l.SetGlaettenBetrag(80);
    Region expected;
    const std::vector<TPoint> pts = Built(l).Points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      auto hex = l.SegmentHexagon(pts[i], pts[i + 1]);
      c.LPtoDP(hex.data(), 7);
      // Joined one by one as a union, so places where neighbouring hexagons overlap or the zigzag
      // crosses itself stay covered.
      expected.CombineOr(Region::FromPolygon(hex.data(), 7, Region::Fill::Winding));
    }
    EXPECT_EQ(l.GetRegion(c), expected) << "viewport " << viewExt;
  }
}

// A region built within a rectangle (the clip of a paint, a probed band) is
// the whole region cut to it, for strokes, fills, holes and combinations.
TEST(LinieRegion, RegionWithinARectIsTheWholeRegionCutToIt) {
  RecordingCanvas c;
  ZoomedOut(c);
  TLinie stroke;
  AddNodes(stroke, {{0, 0}, {4000, 3000}, {1000, 3500}, {3500, -500}});
  stroke.StiftBreite = 300;
  TRechteck filled;
  AddNodes(filled, {{0, 0}, {4000, 0}, {4000, 3000}, {2000, 1000}, {0, 3000}});
  filled.BrushStyle = bsSolid;
  filled.SetGlaetten(true);
  filled.SetGlaettenStil(glSpline);
  TBohrung hole;
  hole.Mittelpunkt = {2000, 1500};
  hole.Durchmesser = 2500;
  TKombination comb;
  comb.AddMember(Rect(0, 0, 4000, 3000));
  comb.AddMember(Rect(1000, 1000, 3000, 2000));
  comb.SetBrushStyle(bsSolid);
  // In pixels, where the shapes are about 400 wide. They include a clip larger than the filled
  // shape, some across an edge, a tiny one, and a last one whose right and bottom lie before its
  // left and top.
  const TRect clips[] = {{-50, -50, 500, 500}, {100, 100, 300, 200}, {-20, 50, 60, 250},
                         {350, -30, 420, 120}, {150, 120, 160, 130}, {300, 200, 100, 100}};
  for (TBauteil* obj : std::initializer_list<TBauteil*>{&stroke, &filled, &hole, &comb}) {
    const Region whole = obj->GetRegion(c, Region::Everything());
    // An empty region would equal its cut for each of the clips, and the comparison would prove
    // nothing.
    ASSERT_FALSE(whole.Empty()) << obj->ClassName();
    for (const TRect& clip : clips) {
      // The whole region is copied first, so each clip cuts the full region and not what an
      // earlier clip left of it.
      EXPECT_EQ(obj->GetRegion(c, clip), Region(whole).CombineAnd(Region::FromRect(clip)))
          << obj->ClassName() << " within " << clip.Left << "," << clip.Top << "," << clip.Right << ","
          << clip.Bottom;
    }
  }
}
