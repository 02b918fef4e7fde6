// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Kombination.h"

#include <gtest/gtest.h>

#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Rechteck.h"
#include "objects/ClassTable.h"
#include "objects/PointsTestUtil.h"
#include "RoundTestUtil.h"

namespace {

// A 1000 x 1000 rectangle with a 500 x 500 one inside, filled.
std::unique_ptr<TKombination> Frame() {
  auto k = std::make_unique<TKombination>();
  k->AddMember(Rect(0, 0, 1000, 1000));
  k->AddMember(Rect(250, 250, 750, 750));
  k->SetBrushStyle(bsSolid);
  k->SetBrushFarbe(clRed);
  k->SetStiftBreite(10);
  return k;
}

TEST(Kombination, NestedOutlinesPaintAndHitAsAFrame) {
  auto k = Frame();
  RecordingCanvas c;
  k->Paint(c);
  ASSERT_EQ(c.Count(DrawKind::PolyPolygon), 1);  // painted once, not per member
  const DrawCall* p = c.Last(DrawKind::PolyPolygon);
  // Each rectangle gives five points, its four corners and the first one again to close it.
  EXPECT_EQ(p->Counts, (std::vector<int>{5, 5}));
  // Alternate fill is what makes the hole: {500, 500} lies inside both outlines and counts as
  // outside, {100, 100} lies inside one and counts as filled. With winding fill, two outlines
  // running the same way round would fill the whole square.
  EXPECT_FALSE(p->PolyFillWinding);
  EXPECT_EQ(p->Brush.Color, clRed);
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 0);

  struct Case { TPoint at; bool hit; };
  for (Case h : {Case{{100, 100}, true}, Case{{500, 500}, false}, Case{{900, 500}, true},
                 Case{{1500, 500}, false}}) {
    EXPECT_EQ(k->HitTest(h.at, c), h.hit) << h.at.X << "," << h.at.Y;
  }
  const Region r = k->GetRegion(c);
  EXPECT_FALSE(r.Contains(500, 500));
  EXPECT_TRUE(r.Contains(100, 900));
}

TEST(Kombination, HiddenMemberLeavesTheOutline) {
  auto k = Frame();
  k->Member(1)->SetHidden(true);
  const TPointBuffer b = Built(*k);
  EXPECT_EQ(b.Counts, (std::vector<int>{5}));
  EXPECT_EQ(b.Points.size(), 5u);
  RecordingCanvas c;
  EXPECT_TRUE(k->HitTest({500, 500}, c));  // no hole any more
}

TEST(Kombination, OutlineFollowsChangesMadeToMembersDirectly) {
  auto k = Frame();
  RecordingCanvas c;
  k->Paint(c);  // builds and keeps the joined outline
  // A copy, since Clear() below drops the recorded calls that Last() points into.
  const std::vector<TPoint> before = c.Last(DrawKind::PolyPolygon)->Points;
  // The object tree may move a single member; nothing tells the combination.
  k->Member(1)->MoveBy({100, 0});
  c.Clear();
  k->Paint(c);
  std::vector<TPoint> moved = before;
  // Points 0 to 4 belong to member 0 and 5 to 9 to member 1, so only the second half may move.
  for (std::size_t i = 5; i < 10; ++i) moved[i].X += 100;
  EXPECT_EQ(c.Last(DrawKind::PolyPolygon)->Points, moved);
  // Node() hands out a reference, so no setter runs here. The kept outline must be found out of
  // date from the nodes themselves. Only X changes, as corner 2 was {1000, 1000}.
  static_cast<TRechteck*>(k->Member(0))->Node(2).X = 2000;
  EXPECT_EQ(Built(*k).Points[2], (TPoint{2000, 1000}));
  k->Member(0)->SetGlaetten(true);
  EXPECT_GT(Built(*k).Points.size(), 10u);
  k->Member(0)->SetHidden(true);
  EXPECT_EQ(Built(*k).Counts, (std::vector<int>{5}));
}

TEST(Kombination, BoundsFromTheKeptOutlineEqualTheMembersOwn) {
  TKombination k;
  k.AddMember(MakeKreis({1000, 1000}, 333));
  k.AddMember(Rect(100.25L, 200, 900, 700.75L));  // unsmoothed: its nodes count
  auto arc = std::make_unique<TBogen>();
  arc->Mittelpunkt = {3000, 3000};
  arc->RadiusPunkt = {3400, 3000};
  arc->StartPunkt = {3400, 3000};
  arc->EndPunkt = {3000, 3400};
  arc->SetStil(TBogen::StilTorte);
  arc->BuildArcNodes();
  k.AddMember(std::move(arc));
  auto smooth = Rect(-500, -500, -100, -50);
  smooth->SetGlaetten(true);
  smooth->SetGlaettenStil(glRundung);
  smooth->SetGlaettenBetrag(60);
  k.AddMember(std::move(smooth));
  k.Member(0)->SetStiftBreite(37);
  // The qualified TGruppe calls skip the overrides and give the members' own union as the
  // yardstick; the kept outline must lead to the same box.
  auto check = [&k](const char* when) {
    EXPECT_EQ(k.GetBounds(), k.TGruppe::GetBounds()) << when;
    EXPECT_EQ(k.GetCoreBounds(), k.TGruppe::GetCoreBounds()) << when;
  };
  check("fresh");
  // Nothing has changed since the last call, so this one can be answered from the kept outline.
  check("kept");
  k.Member(2)->MoveBy({10, 20});
  check("member moved directly");
  k.Member(0)->SetHidden(true);
  check("member hidden");
  k.ScaleBy({0, 0}, 1.5, 0.5);
  check("scaled");
}

TEST(Kombination, NestedCombinationKeepsItsOwnCoreBounds) {
  TKombination k;
  k.AddMember(Rect(0, 0, 1000, 1000));
  auto inner = std::make_unique<TKombination>();
  inner->AddMember(Rect(5000, 5000, 6000, 6000));
  inner->Member(0)->SetStiftBreite(40);  // the inner combination's own pen stays 0
  TBauteil* in = k.AddMember(std::move(inner));
  for (bool hidden : {false, true}) {
    in->Hidden = hidden;  // its member stays visible
    // 6000 is the bare corner: half of the member's pen of 40 would make it 6020. The hidden flag
    // of the inner combination must not drop its visible member from the box.
    EXPECT_EQ(k.GetCoreBounds().Right, 6000) << hidden;
    EXPECT_EQ(k.GetCoreBounds(), k.TGruppe::GetCoreBounds()) << hidden;
    EXPECT_EQ(k.GetBounds(), k.TGruppe::GetBounds()) << hidden;
  }
}

TEST(Kombination, CirclesJoinAsARingAndUnfilledFallsBackToTheMembers) {
  TKombination k;
  for (Extended r : {500.0L, 250.0L}) k.AddMember(MakeKreis({1000, 1000}, r));
  k.SetBrushStyle(bsSolid);
  RecordingCanvas c;
  EXPECT_FALSE(k.HitTest({1000, 1000}, c));
  // 400 from the centre lies between the radii 250 and 500, so in the ring; the centre is inside
  // both circles and so in the hole.
  EXPECT_TRUE(k.HitTest({1000 + 400, 1000}, c));
  k.SetBrushStyle(bsClear);  // unfilled: only the outlines are hit
  EXPECT_FALSE(k.HitTest({1000 + 400, 1000}, c));
  EXPECT_TRUE(k.HitTest({1000 + 250, 1000}, c));
  k.Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 1);
  EXPECT_EQ(c.Last(DrawKind::PolyPolyline)->Counts.size(), 2u);
}

TEST(Kombination, MachinedCombinationDrawsItsCentreLineOnTop) {
  auto k = Frame();
  k->SetFraesen(true);
  RecordingCanvas c;
  k->Paint(c);
  // The grey pass must come first; drawn second, it would cover the thin silver line.
  ASSERT_EQ(c.Count(DrawKind::PolyPolygon), 2);
  EXPECT_EQ(c.Calls.front().Pen.Color, clGray);
  EXPECT_EQ(c.Last(DrawKind::PolyPolygon)->Pen.Color, clSilver);
  EXPECT_EQ(c.Last(DrawKind::PolyPolygon)->Pen.Width, 0);
}

TEST(Kombination, RecordAndNames) {
  const int saved = Sprache;
  Sprache = 1;
  auto k = Frame();
  EXPECT_EQ(k->Typ, 12);
  EXPECT_TRUE(k->CanCombine());
  EXPECT_EQ(k->GetTypeName(), "Combination");
  EXPECT_EQ(k->GetName(), "Combination");
  Sprache = 2;
  EXPECT_EQ(k->GetName(), "Combinaison");
  // Restored before the ASSERT below, which leaves the test at once when it fails and would keep
  // French set for later tests.
  Sprache = saved;
  auto copy = CloneBauteil(*k);
  ASSERT_NE(dynamic_cast<TKombination*>(copy.get()), nullptr);
  EXPECT_EQ(static_cast<TKombination&>(*copy).MemberCount(), 2u);
  EXPECT_EQ(copy->Typ, 12);
}

}  // namespace
