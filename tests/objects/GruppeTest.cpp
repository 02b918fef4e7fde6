// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Gruppe.h"

#include <gtest/gtest.h>

#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Rechteck.h"
#include "objects/ClassTable.h"
#include "RoundTestUtil.h"

namespace {

// A pen width of 0 keeps the line from widening the box, so the bounds tests can compare with the
// plain corner coordinates.
std::unique_ptr<TRechteck> ThinRect(Extended l, Extended t, Extended r, Extended b) {
  auto x = Rect(l, t, r, b);
  x->SetStiftBreite(0);
  return x;
}

// Group of a rectangle and an inner group holding a circle and a hole.
std::unique_ptr<TGruppe> Nested() {
  auto g = std::make_unique<TGruppe>();
  g->AddMember(ThinRect(0, 0, 1000, 500));
  auto inner = std::make_unique<TGruppe>();
  inner->AddMember(MakeKreis({2000, 2000}, 300));
  // Only the centre is set, so the hole keeps its default size. The bounds test relies on that
  // being 500 across: 3000 + 250 gives the right edge of 3250.
  auto h = std::make_unique<TBohrung>();
  h->Mittelpunkt = {3000, 300};
  inner->AddMember(std::move(h));
  g->AddMember(std::move(inner));
  return g;
}

// The cast is unchecked. It holds as long as member 1 is the inner group, which is the order
// Nested() adds them in.
TGruppe& Inner(TGruppe& g) { return static_cast<TGruppe&>(*g.Member(1)); }

TEST(Gruppe, AttributesReachMembersAtEveryDepth) {
  auto g = Nested();
  // The reference is taken before the setters run, so the loop also shows that they change the
  // existing members in place.
  TBauteil& circle = *Inner(*g).Member(0);
  g->SetStiftFarbe(clRed);
  g->SetStiftBreite(80);
  g->SetBrushStyle(bsSolid);
  g->SetStiftTool(stGravierer);
  g->SetEinheit(lmINCH);
  for (TBauteil* m : {g->Member(0), &circle}) {
    EXPECT_EQ(m->StiftFarbe, clRed);
    EXPECT_EQ(m->StiftBreite, 80);
    EXPECT_EQ(m->BrushStyle, bsSolid);
    EXPECT_TRUE(m->Gravieren);
    EXPECT_EQ(m->Einheit, lmINCH);
  }
  EXPECT_EQ(g->StiftFarbe, clRed);
  // The hole stays milled, whatever the group says.
  EXPECT_TRUE(Inner(*g).Member(1)->Fraesen);
  // Nodes are never shown through a group.
  g->SetWillsteKnoten(true);
  EXPECT_FALSE(g->WillsteKnoten);
  EXPECT_FALSE(g->Member(0)->WillsteKnoten);
}

TEST(Gruppe, BoundsAreTheUnionAndAnEmptyGroupHasNone) {
  auto g = Nested();
  const TWorldRect b = g->GetBounds();
  EXPECT_EQ(b.Left, 0);
  EXPECT_EQ(b.Top, 0);
  EXPECT_EQ(b.Right, 3250);  // the hole: 3000 + 500 / 2
  EXPECT_GT(b.Bottom, 2300);
  g->MoveBy({100, 200});
  EXPECT_EQ(g->GetBounds().Left, 100);
  EXPECT_EQ(static_cast<TBohrung*>(Inner(*g).Member(1))->Mittelpunkt, (TWorldPoint{3100, 500}));
  TGruppe empty;
  EXPECT_EQ(empty.GetBounds(), TWorldRect{});
  EXPECT_EQ(empty.GetCoreBounds(), TWorldRect{});
  RecordingCanvas c;
  EXPECT_FALSE(empty.HitTest({0, 0}, c));
}

// Culling takes a group's box from its members' paint boxes: a pie in a
// nested group, whose centre lies off its nodes, sets the top left corner.
TEST(Gruppe, PaintBoundsHoldTheMembersAtEveryDepth) {
  // RadiusPunkt is 600 from the centre, while StartPunkt and EndPunkt are about 1000 away and give
  // directions of 30 and 60 degrees. On a radius of 600 these fall near {5520, 5300} and {5300,
  // 5520}, so the centre at 5000 is the smallest x and y of the pie.
  auto pie = std::make_unique<TBogen>();
  pie->SetStil(TBogen::StilTorte);
  pie->Mittelpunkt = {5000, 5000};
  pie->RadiusPunkt = {5600, 5000};
  pie->StartPunkt = {5866, 5500};  // 30 degrees, away from the centre
  pie->EndPunkt = {5500, 5866};
  pie->BuildArcNodes();
  auto inner = std::make_unique<TGruppe>();
  inner->AddMember(std::move(pie));
  TGruppe g;
  g.AddMember(std::move(inner));
  g.AddMember(ThinRect(6000, 6000, 7000, 7000));
  const TWorldRect paint = g.GetPaintBounds(), exact = g.GetBounds();
  EXPECT_LE(paint.Left, exact.Left);
  EXPECT_LE(paint.Top, exact.Top);
  EXPECT_GE(paint.Right, exact.Right);
  EXPECT_GE(paint.Bottom, exact.Bottom);
  // Without this line the comparisons above would also pass if both boxes had missed the pie's
  // centre.
  EXPECT_LE(exact.Top, 5000);
  TGruppe empty;
  EXPECT_EQ(empty.GetPaintBounds(), TWorldRect{});
}

TEST(Gruppe, NestedRecordRoundTripsThroughTheClassTable) {
  auto g = Nested();
  g->Name = "Knob";
  g->Beschreibung = "Knob";
  auto copy = CloneBauteil(*g);
  auto* r = dynamic_cast<TGruppe*>(copy.get());
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->MemberCount(), 2u);
  EXPECT_STREQ(r->Member(0)->ClassName(), "TRechteck");
  // Inner() below casts without a check, so a wrong class has to end the test here.
  ASSERT_TRUE(r->Member(1)->IsGroup());
  TGruppe& inner = Inner(*r);
  ASSERT_EQ(inner.MemberCount(), 2u);
  EXPECT_STREQ(inner.Member(0)->ClassName(), "TKreis");
  EXPECT_STREQ(inner.Member(1)->ClassName(), "TBohrung");
  EXPECT_EQ(r->GetBounds(), g->GetBounds());
  EXPECT_EQ(r->Name, "Knob");
  EXPECT_EQ(r->GruppenName, g->GruppenName);
}

TEST(Gruppe, EmptyGroupStoresMinusOne) {
  TGruppe g;
  // Each writer lives in its own block, so its buffered bytes are in the stream before Bytes() is
  // read. GroupRecord() below reads while its writer is still alive and calls Flush() for that
  // reason.
  TMemoryStream full, common, minusOne;
  {
    TWriter w(full);
    g.WriteRecord(w);
  }
  {
    TWriter w(common);
    // The qualified call skips the group's override and writes only the common part. Its length
    // tells where the group's own data starts, and that begins with the member count.
    g.TBauteil::WriteRecord(w);
  }
  {
    TWriter w(minusOne);
    w.WriteInteger(-1);
  }
  const auto& f = full.Bytes();
  const std::size_t at = common.Bytes().size();
  // Keeps std::equal from reading past the end of a record that is too short.
  ASSERT_GE(f.size(), at + minusOne.Bytes().size());
  EXPECT_TRUE(std::equal(minusOne.Bytes().begin(), minusOne.Bytes().end(), f.begin() + at));
  auto copy = CloneBauteil(g);
  auto* r = dynamic_cast<TGruppe*>(copy.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->MemberCount(), 0u);
}

// Record of a group whose count and members the test writes itself.
std::vector<std::uint8_t> GroupRecord(std::int32_t count, const std::vector<std::string>& classes) {
  TMemoryStream ms;
  TWriter w(ms);
  TGruppe g;
  g.TBauteil::WriteRecord(w);
  // The stored number is the index of the last member, not the count: -1 for an empty group, 0 for
  // one member, 1 for two.
  w.WriteInteger(count);
  w.WriteShortString("Gruppe");
  for (const auto& name : classes) {
    w.WriteString(name);
    TLinie l;
    l.WriteRecord(w);
  }
  w.Flush();
  return ms.Bytes();
}

TEST(Gruppe, BadRecordsEndTheReadWithAReadError) {
  struct Case { const char* what; std::vector<std::uint8_t> bytes; };
  const Case cases[] = {
      {"count far beyond the bytes left", GroupRecord(1000000000, {"TLinie"})},
      {"one member announced, none there", GroupRecord(0, {})},
      {"unknown class", GroupRecord(0, {"TNichtDa"})},
  };
  for (const Case& c : cases) {
    TMemoryStream ms(c.bytes);
    TReader r(ms);
    TGruppe g;
    EXPECT_THROW(g.ReadRecord(r), ReadError) << c.what;
  }
}

std::unique_ptr<TGruppe> Chain(int depth) {
  auto g = std::make_unique<TGruppe>();
  if (depth > 1) g->AddMember(Chain(depth - 1));
  else g->AddMember(ThinRect(0, 0, 10, 10));
  return g;
}

TEST(Gruppe, NestingIsLimitedWhenRead) {
  // Tests both sides of the limit. The outermost group counts as the first level, so a chain of
  // exactly MaxReadDepth groups still reads.
  for (int depth : {TGruppe::MaxReadDepth, TGruppe::MaxReadDepth + 1}) {
    auto g = Chain(depth);
    TMemoryStream ms;
    {
      TWriter w(ms);
      g->WriteRecord(w);
    }
    ms.Seek(0);
    TReader r(ms);
    TGruppe back;
    if (depth <= TGruppe::MaxReadDepth)
      EXPECT_NO_THROW(back.ReadRecord(r)) << depth;
    else
      EXPECT_THROW(back.ReadRecord(r), ReadError) << depth;
  }
  // A failed read leaves the next read unaffected.
  auto g = Chain(3);
  // The last pass above threw from inside nested reads. A nesting count that stayed raised after
  // it would make even three levels fail.
  EXPECT_NE(CloneBauteil(*g), nullptr);
}

TEST(Gruppe, OldFilesTakeTheDescriptionFromTheGroupName) {
  TGruppe g;
  ReadAsOldFile(g, [](TWriter& w) {
    WriteOldCommonPart(w, 6, 0, clBlack, ptDurchgezogen, clBlack, bsSolid, false);
    w.WriteInteger(-1);
    // The record ends with this single string, so both names must come from it; the -1 before it
    // means no members.
    w.WriteShortString("Knopf");
  });
  EXPECT_EQ(g.GruppenName, "Knopf");
  EXPECT_EQ(g.Beschreibung, "Knopf");
  EXPECT_EQ(g.MemberCount(), 0u);
}

TEST(Gruppe, HiddenMemberPaintsOnlyWhileSelected) {
  TGruppe g;
  g.AddMember(ThinRect(0, 0, 100, 100));
  TBauteil* hidden = g.AddMember(ThinRect(200, 0, 300, 100));
  hidden->SetHidden(true);
  RecordingCanvas c;
  g.Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 1);
  hidden->SetMarkiert(true);
  c.Clear();
  g.Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 2);
}

TEST(Gruppe, HitTestAndSelectionCollection) {
  auto g = Nested();
  RecordingCanvas c;
  EXPECT_TRUE(g->HitTest({0, 250}, c));        // on the rectangle's edge
  // The nearest member is the hole: {2500, 500} is about 539 from its centre, more than its radius
  // of 250.
  EXPECT_FALSE(g->HitTest({2500, 500}, c));    // inside the bounds, on no member
  EXPECT_FALSE(g->HitTest({5000, 5000}, c));   // outside
  g->SetHidden(true);
  EXPECT_FALSE(g->HitTest({0, 250}, c));
  g->SetHidden(false);

  TBauteilList sel;
  g->Member(0)->SetMarkiert(true);
  Inner(*g).Member(1)->SetMarkiert(true);
  g->CollectSelected(sel);
  // From the last member to the first, at every depth.
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_EQ(sel[0], Inner(*g).Member(1));
  EXPECT_EQ(sel[1], g->Member(0));
  sel.clear();
  // A selected group stands for its contents: the two members marked above are no longer listed on
  // their own.
  g->SetMarkiert(true);
  g->CollectSelected(sel);
  EXPECT_EQ(sel, TBauteilList{g.get()});

  TBauteilList all;
  g->CollectAll(all);
  // Rectangle, circle and hole; the two groups themselves are not listed.
  EXPECT_EQ(all.size(), 3u);
}

TEST(Gruppe, MemberEditingHelpers) {
  auto g = Nested();
  TBauteil* circle = Inner(*g).Member(0);
  TBauteil* hole = Inner(*g).Member(1);
  // Restacking inside unselected groups keeps the order of the moved ones.
  circle->SetMarkiert(true);
  // The front is the end of the member list: circle, hole becomes hole, circle.
  g->BringSelectedToFront();
  EXPECT_EQ(Inner(*g).Member(1), circle);
  g->SendSelectedToBack();
  EXPECT_EQ(Inner(*g).Member(0), circle);
  // Removing reaches member groups.
  EXPECT_TRUE(g->RemoveMember(hole));
  EXPECT_EQ(Inner(*g).MemberCount(), 1u);
  EXPECT_FALSE(g->RemoveMember(hole));
}

TEST(Gruppe, ViewFiltersHideTheMembersConcerned) {
  auto g = Nested();
  // With the rectangle milled like the hole, the circle is the only part left for HideOthers() to
  // hide.
  g->Member(0)->SetFraesen(true);
  g->HideMilled(true);
  EXPECT_TRUE(g->Member(0)->Hidden);
  EXPECT_TRUE(Inner(*g).Member(1)->Hidden);   // the hole is milled
  EXPECT_FALSE(Inner(*g).Member(0)->Hidden);
  EXPECT_FALSE(g->Hidden);
  g->HideMilled(false);
  g->HideOthers(true);
  EXPECT_TRUE(Inner(*g).Member(0)->Hidden);
  EXPECT_FALSE(g->Member(0)->Hidden);
  EXPECT_FALSE(g->Member(1)->Hidden);  // groups themselves stay
  g->HideOthers(false);
  g->HideKind("TBohrung", true);
  EXPECT_TRUE(Inner(*g).Member(1)->Hidden);
  EXPECT_FALSE(Inner(*g).Member(0)->Hidden);
}

TEST(Gruppe, NamesInThreeLanguages) {
  // The language is global, so it is put back at the end. The checks in between are EXPECTs, which
  // go on after a failure, so that line is reached.
  const int saved = Sprache;
  struct Case { int lang; const char* own; const char* knob; const char* info; };
  const Case cases[] = {
      {0, "Gruppe", "Symbol Knob", "aus 2 Objekten."},
      {1, "Group", "Symbol Knob", "of 2 objects."},
      {2, "Groupe", "Symbole Knob", "of 2 objets."},
  };
  for (const Case& c : cases) {
    Sprache = c.lang;
    auto g = Nested();
    EXPECT_EQ(g->GetTypeName(), c.own);
    EXPECT_EQ(g->GetName(), c.own);
    // The 2 counts direct members only: the rectangle and the inner group, not the circle and the
    // hole inside it.
    EXPECT_EQ(g->GetInfoText(), c.info);
    g->Beschreibung = "Knob";
    EXPECT_EQ(g->GetTypeName(), c.knob);
    g->Name = "Group";  // another language's default becomes this one's
    EXPECT_EQ(g->GetName(), c.own);
  }
  Sprache = saved;
}

}  // namespace
