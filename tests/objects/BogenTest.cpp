// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Bogen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <utility>

#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/ClassTable.h"
#include "objects/PointsTestUtil.h"
#include "RoundTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Centre (1000, 1000), radius 500, start and end given by direction points.
void MakeArc(TBogen& a, TWorldPoint start, TWorldPoint end) {
  a.Mittelpunkt = {1000, 1000};
  a.RadiusPunkt = {1500, 1000};
  a.StartPunkt = start;
  a.EndPunkt = end;
  a.BuildArcNodes();
}

TEST(Bogen, SegmentCountFollowsTheSweep) {
  struct Case { const char* what; TWorldPoint start, end; TGlaettenStil stil; int nodes; };
  const Case cases[] = {
      {"equal directions: full circle, M = 50", {2000, 1000}, {3000, 1000}, glSpline, 51},
      {"quarter clockwise from east to south, M = 30", {2000, 1000}, {1000, 2000}, glSpline, 31},
      {"three quarters clockwise from east to north, M = 45", {2000, 1000}, {1000, 0}, glSpline, 46},
      {"quarter as arc spline has a half step at both ends", {2000, 1000}, {1000, 2000}, glBogen, 32},
  };
  for (const Case& c : cases) {
    TBogen a;
    a.SetGlaettenStil(c.stil);
    MakeArc(a, c.start, c.end);
    EXPECT_EQ(a.NodeCount(), c.nodes) << c.what;
  }
}

TEST(Bogen, QuarterArcNodesRunClockwiseOnTheWidenedRadius) {
  TBogen a;
  MakeArc(a, {2000, 1000}, {1000, 2000});
  const int m = 30;
  const Extended rr = 500 / std::cos((Pi / 2) / (m - 1) / 2);
  EXPECT_NEAR(double(a.Node(0).X), double(1000 + rr), 1e-9);
  EXPECT_NEAR(double(a.Node(0).Y), 1000, 1e-9);
  // The last node lies straight below the centre (screen y grows downward).
  EXPECT_NEAR(double(a.Node(m).X), 1000, 1e-9);
  EXPECT_NEAR(double(a.Node(m).Y), double(1000 + rr), 1e-9);
  for (int k = 1; k < m; ++k) EXPECT_GT(a.Node(k).Y, a.Node(k - 1).Y);
}

TEST(Bogen, StylesCloseThroughCentreOrChord) {
  TBogen a;
  MakeArc(a, {2000, 1000}, {1000, 2000});
  const TPoint first = RoundPoint(a.Node(0)), centre{1000, 1000};
  TPointBuffer b = Built(a);
  ASSERT_EQ(b.Counts.size(), 1u);
  const std::size_t open = b.Points.size();
  EXPECT_FALSE(a.Geschlossen);
  EXPECT_EQ(b.Points.front(), first);

  a.SetStil(TBogen::StilTorte);
  b = Built(a);
  ASSERT_EQ(b.Points.size(), open + 2);
  EXPECT_EQ(b.Points[open], centre);
  EXPECT_EQ(b.Points[open + 1], first);
  EXPECT_EQ(b.Counts[0], int(open + 2));
  EXPECT_TRUE(a.Geschlossen);

  a.SetStil(TBogen::StilSehne);
  b = Built(a);
  ASSERT_EQ(b.Points.size(), open + 1);
  EXPECT_EQ(b.Points.back(), first);
  EXPECT_TRUE(a.Geschlossen);

  // A filled pie paints as a polygon; the open arc as a line.
  a.SetStil(TBogen::StilTorte);
  a.SetBrushStyle(bsSolid);
  RecordingCanvas c;
  a.Paint(c);
  EXPECT_NE(c.Last(DrawKind::PolyPolygon), nullptr);
  a.SetStil(TBogen::StilBogen);
  c.Clear();
  a.Paint(c);
  EXPECT_EQ(c.Last(DrawKind::PolyPolygon), nullptr);
  EXPECT_NE(c.Last(DrawKind::PolyPolyline), nullptr);
}

// Painting culls by the paint box, which is made from the nodes without
// building the curve: it must hold every painted point, a pie's centre too.
TEST(Bogen, PaintBoundsHoldTheExactBoundsInEveryStyle) {
  const std::pair<TWorldPoint, TWorldPoint> sweeps[] = {
      {{2000, 1000}, {1000, 2000}},  // a quarter
      {{2000, 1000}, {1000, 0}},     // three quarters
      {{1866, 1500}, {1500, 1866}},  // 30 degrees: the centre lies off the nodes' box
      {{2000, 1000}, {3000, 1000}},  // the full circle
  };
  for (const auto& [start, end] : sweeps)
    for (int stil : {TBogen::StilBogen, TBogen::StilTorte, TBogen::StilSehne})
      for (TGlaettenStil glatt : {glSpline, glBogen}) {
        SCOPED_TRACE(testing::Message() << "end " << double(end.X) << "," << double(end.Y) << " style " << stil
                                        << " smoothing " << int(glatt));
        TBogen a;
        a.StiftBreite = 40;
        a.SetGlaettenStil(glatt);
        a.SetStil(stil);
        MakeArc(a, start, end);
        const TWorldRect paint = a.GetPaintBounds(), exact = a.GetBounds();
        EXPECT_LE(paint.Left, exact.Left);
        EXPECT_LE(paint.Top, exact.Top);
        EXPECT_GE(paint.Right, exact.Right);
        EXPECT_GE(paint.Bottom, exact.Bottom);
        // Not much more than the exact box: a loose box would paint in vain.
        EXPECT_LE(exact.Left - paint.Left, 60);
        EXPECT_LE(paint.Bottom - exact.Bottom, 60);
      }
}

TEST(Bogen, SetterRules) {
  TBogen a;
  EXPECT_EQ(a.Typ, 9);
  EXPECT_EQ(a.BrushFarbe, clGray);
  a.SetGlaetten(false);
  EXPECT_TRUE(a.Glaetten);
  a.SetWillsteKnoten(true);
  EXPECT_FALSE(a.WillsteKnoten);
  a.SetGlaettenStil(glFase);
  EXPECT_EQ(a.GlaettenStil, glSpline);
  a.SetGlaettenStil(glBogen);
  EXPECT_EQ(a.GlaettenStil, glBogen);
  a.SetGlaettenStil(glSpline);  // no way back once arc spline
  EXPECT_EQ(a.GlaettenStil, glBogen);
}

TEST(Bogen, TransformsMoveNodesAndCentreButNotTheCreationPoints) {
  TBogen a;
  MakeArc(a, {2000, 1000}, {1000, 2000});
  const TWorldPoint n0 = a.Node(0);
  a.MoveBy({100, -50});
  EXPECT_EQ(a.Mittelpunkt, (TWorldPoint{1100, 950}));
  EXPECT_EQ(a.Node(0), (TWorldPoint{n0.X + 100, n0.Y - 50}));
  EXPECT_EQ(a.RadiusPunkt, (TWorldPoint{1500, 1000}));
  EXPECT_EQ(a.StartPunkt, (TWorldPoint{2000, 1000}));
  a.Mirror(false, WorldRect(0, 0, 2000, 2000));
  EXPECT_NEAR(double(a.Mittelpunkt.X), 900, 1e-9);
  a.ScaleBy({0, 0}, 2, 2);
  EXPECT_NEAR(double(a.Mittelpunkt.X), 1800, 1e-9);
  EXPECT_NEAR(double(a.Mittelpunkt.Y), 1900, 1e-9);
}

TEST(Bogen, RecordRoundTripAndDamagedStyle) {
  TBogen a;
  MakeArc(a, {2000, 1000}, {1000, 2000});
  a.SetStil(TBogen::StilSehne);
  auto copy = CloneBauteil(a);
  auto* b = dynamic_cast<TBogen*>(copy.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Stil, TBogen::StilSehne);
  EXPECT_TRUE(b->Geschlossen);
  EXPECT_EQ(b->Mittelpunkt, a.Mittelpunkt);
  EXPECT_EQ(b->EndPunkt, a.EndPunkt);
  ASSERT_EQ(b->NodeCount(), a.NodeCount());
  EXPECT_EQ(b->Node(7), a.Node(7));

  // A style outside 0 ... 2 reads as the open arc.
  TMemoryStream ms;
  {
    TWriter w(ms);
    a.TLinie::WriteRecord(w);
    for (int i = 0; i < 4; ++i) w.WritePoint({1000, 1000});
    w.WriteInteger(77);
  }
  ms.Seek(0);
  TBogen c;
  TReader r(ms);
  c.ReadRecord(r);
  EXPECT_EQ(c.Stil, TBogen::StilBogen);
  EXPECT_FALSE(c.Geschlossen);
}

TEST(Bogen, OldFileRecordShrinksTheRadiusByHalfThePen) {
  TBogen a;
  ReadAsOldFile(a, [](TWriter& w) {
    WriteOldCommonPart(w, 9, 200, clBlue, ptStrich, clRed, bsSolid, true);
    w.WritePoint({1000, 1000});
    w.WritePoint({1600, 1000});  // radius 600 to the pen's outer edge
    w.WritePoint({2000, 1000});
    w.WritePoint({1000, 2000});
    w.WriteBoolean(true);  // pie
  });
  EXPECT_EQ(a.StiftBreite, 200);
  EXPECT_EQ(a.StiftPattern, ptStrich);
  EXPECT_EQ(a.BrushFarbe, clRed);
  EXPECT_TRUE(a.Gruppenmitglied);
  EXPECT_EQ(a.Stil, TBogen::StilTorte);
  EXPECT_NEAR(double(Distance(a.Mittelpunkt, a.RadiusPunkt)), 600.0 * 600 / 700, 1e-9);
  EXPECT_EQ(a.NodeCount(), 31);
}

TEST(Bogen, OldFileRadiusPushedOutOfRangeEndsTheRead) {
  // d / (d + pen / 2) with d = 600 and a pen of -1199 is 1200: a radius of 720000.
  TBogen a;
  EXPECT_THROW(ReadAsOldFile(a, [](TWriter& w) {
                 WriteOldCommonPart(w, 9, -1199, clBlue, ptStrich, clRed, bsSolid, false);
                 w.WritePoint({1000, 1000});
                 w.WritePoint({1600, 1000});
                 w.WritePoint({2000, 1000});
                 w.WritePoint({1000, 2000});
                 w.WriteBoolean(false);
               }),
               ReadError);
}

TEST(Bogen, CreationFeedbackDrawsTheArcThePlacedPointWouldGiveAndChangesNothing) {
  TBogen a;
  a.Mittelpunkt = {1000, 1000};
  a.RadiusPunkt = a.StartPunkt = a.EndPunkt = {1200, 1200};
  RecordingCanvas c;
  // Less than 10 above the centre: the radius point is pushed to +10.
  a.PaintDragFeedback(c, &a.RadiusPunkt, {1500, 1004});
  const DrawCall* arc = c.Last(DrawKind::Arc);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->Points[0], (TPoint{500, 500}));
  EXPECT_EQ(arc->Points[1], (TPoint{1500, 1500}));
  EXPECT_EQ(arc->Points[2], (TPoint{1500, 1010}));  // start and end follow the radius point
  EXPECT_EQ(arc->Points[3], (TPoint{1500, 1010}));
  EXPECT_EQ(arc->Pen.Mode, TPenMode::NotXor);
  EXPECT_EQ(arc->Pen.Width, 25);
  EXPECT_EQ(c.Pen.Mode, TPenMode::Copy);
  EXPECT_EQ(a.RadiusPunkt, (TWorldPoint{1200, 1200}));  // feedback only
  EXPECT_EQ(a.EndPunkt, (TWorldPoint{1200, 1200}));

  // Placing applies the same rules to the object.
  a.PlaceDragPoint(&a.RadiusPunkt, {1500, 1004});
  EXPECT_EQ(a.RadiusPunkt, (TWorldPoint{1500, 1010}));
  EXPECT_EQ(a.StartPunkt, a.RadiusPunkt);
  EXPECT_EQ(a.EndPunkt, a.RadiusPunkt);
  EXPECT_EQ(a.NodeCount(), 51);  // start = end: a full circle

  // The end point is pulled onto the circle, in the feedback and when placed.
  c.Clear();
  a.PaintDragFeedback(c, &a.EndPunkt, {1000, 3000});
  const TPoint drawnEnd = c.Last(DrawKind::Arc)->Points[2];
  a.PlaceDragPoint(&a.EndPunkt, {1000, 3000});
  EXPECT_NEAR(double(Distance(a.Mittelpunkt, a.EndPunkt)), double(Distance(a.Mittelpunkt, a.RadiusPunkt)), 1e-9);
  EXPECT_EQ(drawnEnd, RoundPoint(a.EndPunkt));

  // Start at the centre: nothing to draw.
  TBogen z;
  z.Mittelpunkt = z.StartPunkt = {1000, 1000};
  z.RadiusPunkt = z.EndPunkt = {1500, 1500};
  RecordingCanvas c2;
  z.PaintDragFeedback(c2, &z.EndPunkt, z.EndPunkt);
  EXPECT_EQ(c2.Count(DrawKind::Arc), 0);
}

TEST(Bogen, DialogRulesAndNames) {
  const int saved = Sprache;
  Sprache = 1;
  EXPECT_EQ(BogenStyleItems(), (std::vector<std::string>{"Arc", "Pie", "Closed arc"}));
  EXPECT_EQ(BogenDlgCaption(), "Arc");
  TBogen a;
  EXPECT_EQ(a.GetName(), "Arc");
  Sprache = 2;
  EXPECT_EQ(BogenStyleItems()[2], "Arc fermé / droit");
  Sprache = 0;
  EXPECT_EQ(a.GetTypeName(), "Bogen");
  Sprache = saved;
  ApplyBogenDlg(a, 1);
  EXPECT_EQ(a.Stil, TBogen::StilTorte);
  EXPECT_TRUE(a.Geschlossen);
  ApplyBogenDlg(a, 3);  // no such item
  EXPECT_EQ(a.Stil, TBogen::StilTorte);
}

}  // namespace
