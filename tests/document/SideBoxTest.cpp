// SPDX-License-Identifier: GPL-3.0-or-later
// Which side-panel box a new selection brings up.
#include <gtest/gtest.h>

#include <memory>

#include "document/Frontplatte.h"
#include "document/SideBox.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Linie.h"

namespace {

// A text label as the rule sees one: its kind code.
class FakeText : public TBauteil {
 public:
  FakeText() { Typ = TypText; }
  const char* ClassName() const override { return "TTextLabel"; }
};

// A class derived from a line is no longer "exactly a line".
class DerivedLine : public TLinie {
 public:
  const char* ClassName() const override { return "TLinieAbgeleitet"; }
};

std::unique_ptr<TBauteil> Make(const char* kind) {
  const std::string k = kind;
  if (k == "line") return std::make_unique<TLinie>();
  if (k == "derived-line") return std::make_unique<DerivedLine>();
  if (k == "text") return std::make_unique<FakeText>();
  return std::make_unique<TBohrung>();
}

TEST(SideBox, OneSelectedObjectPicksTheBoxThatEditsIt) {
  struct Case {
    const char* object;
    TSideBox shown;
    std::optional<TSideBox> expected;
  } cases[] = {
      {"text", TSideBox::Stift, TSideBox::Font},
      {"text", TSideBox::Fuell, TSideBox::Font},
      {"text", TSideBox::Symbol, TSideBox::Font},
      // A line is drawn by its pen, whatever shows.
      {"line", TSideBox::Fuell, TSideBox::Stift},
      {"line", TSideBox::Symbol, TSideBox::Stift},
      // Other objects: the pen box, unless fill or library are in use.
      {"hole", TSideBox::Ansicht, TSideBox::Stift},
      {"hole", TSideBox::Font, TSideBox::Stift},
      {"hole", TSideBox::Fuell, std::nullopt},
      {"hole", TSideBox::Symbol, std::nullopt},
      {"derived-line", TSideBox::Fuell, std::nullopt},
  };
  for (const Case& c : cases) {
    TPlatine panel;
    TBauteil* b = panel.AddObject(Make(c.object));
    panel.SetSelected(b, true);
    EXPECT_EQ(SideBoxForSelection(panel, c.shown), c.expected) << c.object << " shown " << int(c.shown);
  }
}

TEST(SideBox, NoneOrSeveralSelectedObjectsLeaveTheBox) {
  TPlatine panel;
  TBauteil* a = panel.AddObject(Make("text"));
  TBauteil* b = panel.AddObject(Make("line"));
  EXPECT_EQ(SideBoxForSelection(panel, TSideBox::Ansicht), std::nullopt);
  panel.SetSelected(a, true);
  panel.SetSelected(b, true);
  EXPECT_EQ(SideBoxForSelection(panel, TSideBox::Ansicht), std::nullopt);
}

}  // namespace
