// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Gruppieren.h"

#include <gtest/gtest.h>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Rechteck.h"
#include "objects/Bt_Schalttafel.h"
#include "objects/Limits.h"
#include "foundation/Prompts.h"

namespace {

// A panel with five rectangles A ... E side by side, and event counters.
class GruppierenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      auto r = std::make_unique<TRechteck>();
      const Extended x = 1000.0L * i;
      r->AddNode({x, 0});
      r->AddNode({x + 500, 0});
      r->AddNode({x + 500, 500});
      r->AddNode({x, 500});
      obj[i] = p.AddObject(std::move(r));
    }
    p.OnMyClick.SubscribeForever([this](TPlatine&) { ++clicks; });
    p.OnNeuesBauteil.SubscribeForever([this](TPlatine&) { ++added; });
  }
  void Select(std::initializer_list<int> which) {
    p.DeselectAll();
    for (int i : which) p.SetSelected(obj[i], true);
  }
  std::vector<TBauteil*> Order() const {
    std::vector<TBauteil*> out;
    for (const auto& b : p.Bauteile) out.push_back(b.get());
    return out;
  }

  TPlatine p;
  TBauteil* obj[5] = {};
  int clicks = 0, added = 0;
};

TEST_F(GruppierenTest, GroupLandsOnTopWithMembersInPaintOrderAndUngroupPutsThemBack) {
  TBauteil *a = obj[0], *b = obj[1], *c = obj[2], *d = obj[3], *e = obj[4];
  Select({4, 0, 2});  // selection order differs from paint order
  GroupSelection(p);
  ASSERT_EQ(p.Bauteile.size(), 3u);
  auto* g = dynamic_cast<TGruppe*>(p.Bauteile.back().get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Order()[0], b);
  EXPECT_EQ(Order()[1], d);
  ASSERT_EQ(g->MemberCount(), 3u);
  EXPECT_EQ(g->Member(0), a);
  EXPECT_EQ(g->Member(1), c);
  EXPECT_EQ(g->Member(2), e);
  for (TBauteil* m : {a, c, e}) EXPECT_TRUE(m->Gruppenmitglied);
  EXPECT_EQ(p.Markierte, TBauteilList{g});
  EXPECT_TRUE(g->IsMarkiert());
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_TRUE(p.Geaendert);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(CanUngroup(p));

  Ungroup(p);
  EXPECT_EQ(Order(), (std::vector<TBauteil*>{b, d, a, c, e}));
  EXPECT_EQ(p.Markierte, (TBauteilList{a, c, e}));
  for (TBauteil* m : {a, c, e}) {
    EXPECT_FALSE(m->Gruppenmitglied);
    EXPECT_TRUE(m->IsMarkiert());
  }
  EXPECT_FALSE(b->IsMarkiert());
  EXPECT_EQ(p.AktBauteil, nullptr);
  EXPECT_EQ(p.UndoStack().UndoCount(), 2u);
}

TEST_F(GruppierenTest, UngroupInsertsAtTheGroupsPlace) {
  Select({1, 2});
  GroupSelection(p);
  TBauteil* g = p.Bauteile.back().get();
  // Move the group back to the bottom, then dissolve it there.
  auto moved = std::move(p.Bauteile.back());
  p.Bauteile.pop_back();
  p.Bauteile.insert(p.Bauteile.begin(), std::move(moved));
  Select({});
  p.SetSelected(g, true);
  p.SetSelected(obj[4], true);
  Ungroup(p);
  EXPECT_EQ(Order(), (std::vector<TBauteil*>{obj[1], obj[2], obj[0], obj[3], obj[4]}));
}

TEST_F(GruppierenTest, NothingToDoTakesNoSnapshot) {
  Select({});
  GroupSelection(p);
  Ungroup(p);
  Select({1});
  Ungroup(p);  // a rectangle is no group
  Uncombine(p);
  Select({0, 1});
  GroupSelection(p);
  Uncombine(p);  // a plain group is no combination
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_EQ(p.Bauteile.size(), 4u);
  EXPECT_FALSE(IsCombinationSelected(p));
}

TEST_F(GruppierenTest, CombineGivesEveryMemberTheFirstOnesPenAndFill) {
  obj[1]->SetStiftFarbe(clRed);
  obj[1]->SetStiftBreite(25);
  obj[1]->SetBrushStyle(bsSolid);
  obj[1]->SetBrushFarbe(clBlue);
  obj[1]->SetVerlaufStyle(fsHVerlauf);
  obj[3]->SetStiftFarbe(clBlue);
  obj[3]->SetStiftTool(stGravierer);
  Select({3, 1});
  ASSERT_TRUE(CanCombineSelection(p));
  CombineSelection(p);
  auto* k = dynamic_cast<TKombination*>(p.Bauteile.back().get());
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->MemberCount(), 2u);
  EXPECT_EQ(k->Member(0), obj[1]);
  for (TBauteil* m : {obj[1], obj[3]}) {
    EXPECT_EQ(m->StiftFarbe, clRed);
    EXPECT_EQ(m->StiftBreite, 25);
    EXPECT_EQ(m->BrushStyle, bsSolid);
    EXPECT_EQ(m->BrushFarbe, clBlue);
    EXPECT_EQ(m->StiftTool(), stStift);
  }
  EXPECT_EQ(obj[3]->VerlaufStyle, fsEinfach);  // the gradient is not copied
  EXPECT_TRUE(IsCombinationSelected(p));
  EXPECT_EQ(k->StiftFarbe, clRed);

  Uncombine(p);
  EXPECT_EQ(p.Bauteile.size(), 5u);
  EXPECT_EQ(obj[3]->StiftFarbe, clRed);  // the changed attributes stay
  EXPECT_EQ(p.Markierte, (TBauteilList{obj[1], obj[3]}));
}

TEST_F(GruppierenTest, DrillHolesAndGroupsCannotBeCombined) {
  auto h = std::make_unique<TBohrung>();
  TBauteil* hole = p.AddObject(std::move(h));
  Select({0});
  EXPECT_FALSE(CanCombineSelection(p));  // one object is not enough
  p.SetSelected(hole, true);
  EXPECT_FALSE(CanCombineSelection(p));
  CombineSelection(p);
  EXPECT_EQ(p.Bauteile.size(), 6u);
  EXPECT_TRUE(!p.CanUndo());

  Select({0, 1});
  GroupSelection(p);
  TBauteil* g = p.Bauteile.back().get();
  Select({2});
  p.SetSelected(g, true);
  EXPECT_FALSE(CanCombineSelection(p));
  EXPECT_FALSE(CanUngroup(p));  // two selected
}

TEST_F(GruppierenTest, CutoutLandsAtTheVisibleTopLeftSelectedAndUndoable) {
  TPanelView v(p);
  v.SetZoom(2);  // 1 mm = 2 pixels
  v.ScrollX = 100;
  v.ScrollY = 40;
  const TWorldPoint at = VisibleTopLeft(v);
  EXPECT_EQ(at, (TWorldPoint{2500, 1000}));
  Select({2});
  TSchalttafelParams params = SchalttafelDefaults();
  params.DINBreite = params.DINHoehe = "96";
  SchalttafelShowDin(params);
  TCutoutResult cut = BuildCutout(params);
  ASSERT_NE(cut.Gruppe, nullptr);
  TBauteil* g = InsertCutout(p, std::move(cut.Gruppe), at);
  ASSERT_EQ(p.Bauteile.back().get(), g);
  EXPECT_EQ(p.Markierte, TBauteilList{g});
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_EQ(g->Links(), at.X);
  EXPECT_EQ(g->Oben(), at.Y);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(InsertCutout(p, nullptr, at), nullptr);
}

}  // namespace

namespace {
// Counts beeps; every other prompt is scripted.
struct BeepCount : ScriptedPrompts {
  int beeps = 0;
  void Beep() override { ++beeps; }
};
}  // namespace

// Grouping again and again stops where the readers stop: the deepest group a
// file holds can be made, saved and read; one more level is refused.
TEST_F(GruppierenTest, GroupingStopsAtTheNestingAFileHolds) {
  BeepCount prompts;
  SetAppPrompts(&prompts);
  Select({0});
  for (int level = 1; level <= Limits::MaxGroupDepth; ++level) {
    GroupSelection(p);
    ASSERT_EQ(prompts.beeps, 0) << level;
  }
  TBauteil* deepest = p.Bauteile.back().get();
  EXPECT_TRUE(Storable(*deepest));
  const auto before = Order();
  GroupSelection(p);
  EXPECT_EQ(prompts.beeps, 1);
  EXPECT_EQ(Order(), before);
  EXPECT_EQ(p.Markierte, TBauteilList{deepest});
  // Beside a shallow object the deep one still decides.
  p.SetSelected(obj[1], true);
  GroupSelection(p);
  EXPECT_EQ(prompts.beeps, 2);
  SetAppPrompts(nullptr);
}
