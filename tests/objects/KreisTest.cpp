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

// A band selects a circle as the region of its pen (or its fill) says, inside
// the ring, across it and beside it, at two zooms, held outline or not.
TEST(Kreis, BandSelectsAsItsRegionSays) {
  for (bool filled : {false, true})
    for (int zoomOut : {1, 20})
      for (bool held : {false, true}) {
        SCOPED_TRACE(testing::Message() << "filled " << filled << " zoom 1/" << zoomOut << " held " << held);
        TKreis k;
        MakeCircle(k, {1000, 1000}, 500);
        if (held) k.Rotate({1000, 1000}, 0.2L);
        if (filled) k.SetBrushStyle(bsSolid);
        RecordingCanvas c;
        c.SetMapMode(TMapMode::Anisotropic);
        c.SetWindowExt(zoomOut, zoomOut);
        c.SetViewportExt(1, 1);
        int selected = 0;
        for (int x = 300; x < 1700; x += 110)
          for (int y = 300; y < 1700; y += 130)
            for (int side : {40, 300}) {
              const TRect r{x / zoomOut, y / zoomOut, (x + side) / zoomOut, (y + side) / zoomOut};
              const bool region = k.GetRegion(c, r).IntersectsRect(r);
              ASSERT_EQ(k.IntersectsRect(r, c), region) << x << "," << y << " side " << side;
              selected += region;
            }
        EXPECT_GT(selected, 20);
        EXPECT_LT(selected, 13 * 11 * 2);
      }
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

// ---- the outline a circle holds, or builds for each pass ----

namespace {
std::vector<std::uint8_t> Record(TBauteil& b) {
  TMemoryStream ms;
  {
    TWriter w(ms);
    b.WriteRecord(w);
  }
  return ms.Bytes();
}

std::unique_ptr<TKreis> ReadBack(const std::vector<std::uint8_t>& bytes) {
  auto k = std::make_unique<TKreis>();
  TMemoryStream ms(bytes);
  TReader r(ms);
  k->ReadRecord(r);
  return k;
}
}  // namespace

TEST(KreisOutline, HeldOnlyWhenItStoresUnlikeTheBuiltOne) {
  struct Case {
    const char* what;
    void (*change)(TKreis&);
    bool held;
  };
  const Case cases[] = {
      {"as made", [](TKreis&) {}, false},
      {"attributes set", [](TKreis& k) { k.SetStiftBreite(40); k.SetFraesen(true); k.SetBrushStyle(bsSolid); }, false},
      {"made again elsewhere",
       [](TKreis& k) {
         k.Mittelpunkt = {-300, 7000};
         k.BuildCircleNodes();
       },
       false},
      {"moved", [](TKreis& k) { k.MoveBy({10, 0}); }, true},
      {"scaled", [](TKreis& k) { k.ScaleBy({0, 0}, 2, 1); }, true},
      {"turned", [](TKreis& k) { k.Rotate({0, 0}, 0.3); }, true},
      {"one node off by the last bit",
       [](TKreis& k) { k.Outline().Node(5).X = std::nextafter(k.Outline().Node(5).X, Extended(1e9)); }, true},
      {"outline named", [](TKreis& k) { k.Outline().Name = "Umriss"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto k = MakeKreis({1234.5L, 987.25L}, 333.3L);
    ASSERT_FALSE(k->HoldsOutline());
    c.change(*k);
    // What is read back from the record decides alike, and stores the same bytes.
    const std::vector<std::uint8_t> bytes = Record(*k);
    auto r = ReadBack(bytes);
    EXPECT_EQ(r->HoldsOutline(), c.held);
    EXPECT_EQ(Record(*r), bytes);
  }
}

TEST(KreisOutline, BuiltOutlinePaintsHitsPlotsAndBoundsAsTheHeldOne) {
  auto built = MakeKreis({1000, 1000}, 480);
  auto held = MakeKreis({1000, 1000}, 480);
  for (TKreis* k : {built.get(), held.get()}) {
    k->SetBrushStyle(bsSolid);
    k->SetStiftBreite(30);
  }
  held->Outline();  // holds it from now on
  ASSERT_FALSE(built->HoldsOutline());
  ASSERT_TRUE(held->HoldsOutline());

  RecordingCanvas a, b;
  built->Paint(a);
  held->Paint(b);
  ASSERT_EQ(a.Calls.size(), b.Calls.size());
  for (std::size_t i = 0; i < a.Calls.size(); ++i) {
    EXPECT_EQ(a.Calls[i].Points, b.Calls[i].Points);
    EXPECT_EQ(a.Calls[i].Counts, b.Calls[i].Counts);
  }
  EXPECT_EQ(built->GetBounds(), held->GetBounds());
  EXPECT_EQ(built->GetPaintBounds(), held->GetPaintBounds());
  EXPECT_EQ(PlotOf(*built), PlotOf(*held));
  for (TPoint p : {TPoint{1000, 1000}, TPoint{1000 + 470, 1000}, TPoint{1000 + 500, 1000}, TPoint{1340, 1340}})
    EXPECT_EQ(built->HitTest(p, a), held->HitTest(p, b)) << p.X << "," << p.Y;
  EXPECT_EQ(Record(*built), Record(*held));

  // A move of the circle that held nothing starts from the built nodes.
  built->MoveBy({25, -5});
  held->MoveBy({25, -5});
  EXPECT_TRUE(built->HoldsOutline());
  for (int i = 0; i < TKreis::OutlineNodes; ++i) EXPECT_EQ(built->Outline().Node(i), held->Outline().Node(i));
}
