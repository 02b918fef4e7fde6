// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Kreis.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/ClassTable.h"
#include "foundation/ToolPath.h"
#include "RoundTestUtil.h"

namespace fs = std::filesystem;

namespace {

void MakeCircle(TKreis& k, TWorldPoint centre, Extended r) {
  k.Mittelpunkt = centre;
  k.RandPunkt = {centre.X + r, centre.Y};
  k.BuildCircleNodes();
}

std::vector<TToolPathEntry> PlotOf(TKreis& k) {
  TToolPathRecorder f;
  k.Plot(f);
  return f.Steps;
}

// Width and height in mm read back from "w x h mm".
std::pair<double, double> InfoSize(const std::string& info) {
  double w = 0, h = 0;
  std::sscanf(info.c_str(), "%lf x %lf", &w, &h);
  return {w, h};
}

TEST(Kreis, OutlineIsSixteenSplineNodesTouchingTheCircle) {
  TKreis k;
  EXPECT_EQ(k.Typ, 4);
  EXPECT_EQ(k.StiftBreite, 25);
  MakeCircle(k, {1000, 2000}, 500);
  TRechteck& o = k.Outline();
  ASSERT_EQ(o.NodeCount(), 16);
  EXPECT_TRUE(o.Glaetten && o.Geschlossen);
  EXPECT_EQ(o.GlaettenStil, glSpline);
  const Extended rr = 500 / std::cos(Pi / 16);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(double(Distance(o.Node(i), {1000, 2000})), double(rr), 1e-9);
  // The last node lies at angle 2 pi, straight right of the centre.
  EXPECT_NEAR(double(o.Node(15).X), double(1000 + rr), 1e-9);
  EXPECT_NEAR(double(o.Node(15).Y), 2000, 1e-9);
  // The smoothed outline measures the diameter: 20 mm.
  EXPECT_EQ(k.GetInfoText(), "20.00 x 20.00 mm");
}

TEST(Kreis, MovedCircleKeepsItsCreationCentreWhileTheOutlineMoves) {
  TKreis a, b;
  MakeCircle(a, {1000, 1000}, 400);
  MakeCircle(b, {1500, 1250}, 400);
  a.SetFraesen(true);
  b.SetFraesen(true);
  a.MoveBy({500, 250});
  EXPECT_EQ(a.Mittelpunkt, (TWorldPoint{1000, 1000}));
  EXPECT_EQ(a.RandPunkt, (TWorldPoint{1400, 1000}));
  EXPECT_EQ(a.GetBounds(), b.GetBounds());
  const auto pa = PlotOf(a), pb = PlotOf(b);
  EXPECT_FALSE(pa.empty());
  EXPECT_EQ(pa, pb);
  RecordingCanvas ca, cb;
  a.Paint(ca);
  b.Paint(cb);
  // Milled, so drawn as a filled pocket.
  ASSERT_NE(ca.Last(DrawKind::PolyPolygon), nullptr);
  EXPECT_EQ(ca.Last(DrawKind::PolyPolygon)->Points, cb.Last(DrawKind::PolyPolygon)->Points);
}

TEST(Kreis, UnevenScaleMakesAnEllipseOfDoubleWidth) {
  TKreis k;
  MakeCircle(k, {3000, 3000}, 500);
  const auto before = InfoSize(k.GetInfoText());
  k.ScaleBy({3000, 3000}, 2, 1);
  const auto after = InfoSize(k.GetInfoText());
  EXPECT_NEAR(after.first, 2 * before.first, 0.03);
  EXPECT_NEAR(after.second, before.second, 0.01);
  k.SetEinheit(lmINCH);
  EXPECT_NE(k.GetInfoText().find(" inch"), std::string::npos);
}

TEST(Kreis, PaintAndHitUseTheCirclesOwnAttributes) {
  TKreis k;
  MakeCircle(k, {1000, 1000}, 500);
  k.SetBrushStyle(bsSolid);
  k.SetBrushFarbe(clRed);
  k.SetStiftFarbe(clBlue);
  RecordingCanvas c;  // identity mapping: device = world units
  // A filled circle is hit inside before it was ever painted.
  EXPECT_TRUE(k.HitTest({1000, 1000}, c));
  EXPECT_FALSE(k.HitTest({1000 + 700, 1000}, c));
  k.Paint(c);
  const DrawCall* p = c.Last(DrawKind::PolyPolygon);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Brush.Color, clRed);
  EXPECT_EQ(p->Pen.Color, clBlue);
  EXPECT_EQ(p->Pen.Width, 25);
  k.SetHidden(true);
  c.Clear();
  k.Paint(c);
  EXPECT_TRUE(c.Calls.empty());
  EXPECT_FALSE(k.HitTest({1000, 1000}, c));
  k.SetMarkiert(true);  // a hidden but selected circle shows
  k.Paint(c);
  EXPECT_NE(c.Last(DrawKind::PolyPolygon), nullptr);
}

TEST(Kreis, RecordRoundTripKeepsCentreRimAndTransformedOutline) {
  TKreis k;
  MakeCircle(k, {1000, 1000}, 300);
  k.Rotate({0, 0}, 0.3);
  k.SetStiftBreite(40);
  auto copy = CloneBauteil(k);
  ASSERT_NE(copy, nullptr);
  auto* r = dynamic_cast<TKreis*>(copy.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Mittelpunkt, k.Mittelpunkt);
  EXPECT_EQ(r->RandPunkt, k.RandPunkt);
  ASSERT_EQ(r->Outline().NodeCount(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r->Outline().Node(i), k.Outline().Node(i));
  EXPECT_EQ(r->StiftBreite, 40);
  EXPECT_EQ(r->GetBounds(), k.GetBounds());
}

TEST(Kreis, OldFileRecordBuildsTheOutlineFromCentreAndRim) {
  // Before version 2 a circle stored only the short common part and its two points.
  TKreis k;
  ReadAsOldFile(k, [](TWriter& w) {
    WriteOldCommonPart(w, 4, 50, clRed, ptDurchgezogen, clBlack, bsSolid, false);
    w.WritePoint({1000, 1000});
    w.WritePoint({1000, 1525});  // the rim was measured to the pen's outer edge
  });
  EXPECT_EQ(k.StiftFarbe, clRed);
  EXPECT_EQ(k.RandPunkt, (TWorldPoint{1000, 1500}));
  ASSERT_EQ(k.Outline().NodeCount(), 16);
  EXPECT_NEAR(double(Distance(k.Outline().Node(3), {1000, 1000})), double(500 / std::cos(Pi / 16)), 1e-9);
}

TEST(Kreis, CreationPointsOutOfRangeEndTheRead) {
  // Such points would build an outline no reader takes back.
  for (Extended bad : {Extended(1e7), std::numeric_limits<Extended>::infinity(),
                       std::numeric_limits<Extended>::quiet_NaN()}) {
    TKreis k;
    TMemoryStream ms;
    {
      TWriter w(ms);
      k.TBauteil::WriteRecord(w);
      w.WritePoint({1000, 1000});
      w.WritePoint({bad, 1000});
    }
    ms.Seek(0);
    TReader r(ms);
    TKreis back;
    EXPECT_THROW(back.ReadRecord(r), ReadError) << double(bad);
  }
}

TEST(Kreis, OldFileRimMovedOutOfRangeEndsTheRead) {
  // Lowering the rim by half a huge pen would give an outline no reader takes back.
  TKreis k;
  EXPECT_THROW(ReadAsOldFile(k, [](TWriter& w) {
                 WriteOldCommonPart(w, 4, 2000000000, clRed, ptDurchgezogen, clBlack, bsSolid, false);
                 w.WritePoint({1000, 1000});
                 w.WritePoint({1000, 1525});
               }),
               ReadError);
}

TEST(Kreis, RubberCircleFollowsTheDraggedPointWithoutMovingIt) {
  TKreis k;
  k.Mittelpunkt = {1000, 1000};
  k.RandPunkt = {1100, 1000};
  RecordingCanvas c;
  k.PaintDragFeedback(c, &k.RandPunkt, {1300, 1400});  // r = 500
  const DrawCall* e = c.Last(DrawKind::Ellipse);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Points, (std::vector<TPoint>{{500, 500}, {1500, 1500}}));
  EXPECT_EQ(e->Pen.Mode, TPenMode::NotXor);
  EXPECT_EQ(e->Brush.Style, bsClear);
  EXPECT_EQ(c.Pen.Mode, TPenMode::Copy);
  EXPECT_EQ(k.RandPunkt, (TWorldPoint{1100, 1000}));
  // The centre dragged: the circle keeps its radius about the new centre.
  k.PaintDragFeedback(c, &k.Mittelpunkt, {2000, 2000});
  EXPECT_EQ(c.Last(DrawKind::Ellipse)->Points, (std::vector<TPoint>{{1900, 1900}, {2100, 2100}}));
}

}  // namespace
