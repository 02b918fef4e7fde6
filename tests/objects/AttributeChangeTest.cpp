// SPDX-License-Identifier: GPL-3.0-or-later
// Attribute changes as objects and groups take them.
#include "objects/AttributeChange.h"

#include <gtest/gtest.h>

#include <memory>

#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Linie.h"

namespace {

// Checks how change flags and pen, fill and font parameters become one TAttributeChange, and how
// objects take it on. Of() combines flags and parameters, ApplyAttributeChange() hands the result
// to a line or to a nested group, and the tests then read the public fields. In the group test a
// probe that counts its calls sits in the inner group, so a change that got lost or arrived twice
// on the way down would show.
TEST(AttributeChange, TextsTakePenAndFillOnlyFromFontAndToolChanges) {
  struct Case { std::uint32_t which; bool texts; };
  const Case cases[] = {
      {atStiftBreite, false}, {atStiftFarbe, false}, {atStiftPattern, false},
      {atBrushFarbe | atVerlaufFarbe, false}, {atBrushStyle | atVerlaufStyle, false},
      {atVerlaufFarbe, false}, {atStift, false}, {atFuellung, false},
      {atStiftTool, true}, {atFontName, true}, {atFontHoehe, true}, {atFontFarbe, true},
      {atFontStyle, true}, {atFontSHX, true}, {atSHXFontname, true}, {atFontParams, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TAttributeChange::Of(c.which, {}, {}, {}).TextTakesPenFill, c.texts) << c.which;
}

TEST(AttributeChange, StoredValuesBeyondTheLastKindBecomeTheLast) {
  TStiftParams stift;
  // Numbers past the end of their lists: pattern 200 must end as ptClear, tool 9 as engraving,
  // fill 99 as bsDiagCross and gradient 77 as fsDiagonal2.
  stift.Pattern = 200;
  stift.Tool = 9;
  TFuellparams fill;
  fill.Style = 99;
  fill.VerlaufStyle = 77;
  TLinie l;
  // Milling is on beforehand, so the change has to clear it as well as set engraving.
  l.SetFraesen(true);
  l.ApplyAttributeChange(TAttributeChange::Of(atStiftPattern | atStiftTool | atBrushStyle | atVerlaufStyle,
                                              stift, fill, {}));
  EXPECT_EQ(l.StiftPattern, ptClear);
  EXPECT_TRUE(l.Gravieren);
  EXPECT_FALSE(l.Fraesen);
  EXPECT_EQ(l.BrushStyle, bsDiagCross);
  EXPECT_EQ(l.VerlaufStyle, fsDiagonal2);
}

// Counts the changes that reach it and what they said about texts.
struct ChangeProbe : TBauteil {
  int changes = 0;
  bool texts = false;
  void ApplyAttributeChange(const TAttributeChange& c) override {
    ++changes;
    texts = c.TextTakesPenFill;
    // Without the base call the probe's own pen and fill would stay as they were and the loop over
    // the four objects would fail.
    TBauteil::ApplyAttributeChange(c);
  }
};

TEST(AttributeChange, GroupSetsItsOwnPenAndFillAndPassesTheChangeOnOnce) {
  TGruppe outer;
  auto* line = static_cast<TLinie*>(outer.AddMember(std::make_unique<TLinie>()));
  auto inner = std::make_unique<TGruppe>();
  // Fetched before inner is moved into outer; the groups own the members, so the raw pointers are
  // good while outer lives.
  auto* probe = static_cast<ChangeProbe*>(inner->AddMember(std::make_unique<ChangeProbe>()));
  TGruppe* innerGroup = static_cast<TGruppe*>(outer.AddMember(std::move(inner)));

  TStiftParams stift;
  stift.Breite = 35;
  stift.Farbe = 0x112233;
  stift.Tool = stFraeser;
  TFuellparams fill;
  fill.Farbe = 0x0000AA;
  fill.VerlaufFarbe = 0x00BB00;
  fill.Style = bsCross;  // not part of the change
  TBauteil* const all[] = {&outer, line, innerGroup, probe};
  // fill.Style holds bsCross but its flag is not in the change, so this earlier value has to
  // survive.
  for (TBauteil* b : all) b->BrushStyle = bsDiagCross;
  outer.ApplyAttributeChange(TAttributeChange::Of(atStift | atBrushFarbe | atVerlaufFarbe, stift, fill, {}));

  for (const TBauteil* b : all) {
    SCOPED_TRACE(b->ClassName());
    EXPECT_EQ(b->StiftBreite, 35);
    EXPECT_EQ(b->StiftFarbe, 0x112233u);
    EXPECT_TRUE(b->Fraesen);
    EXPECT_EQ(b->BrushFarbe, 0x0000AAu);
    EXPECT_EQ(b->VerlaufFarbe, 0x00BB00u);
    EXPECT_EQ(b->BrushStyle, bsDiagCross);
  }
  EXPECT_EQ(probe->changes, 1);
  EXPECT_FALSE(probe->texts);
}

}  // namespace
