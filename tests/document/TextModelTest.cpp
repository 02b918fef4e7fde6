// SPDX-License-Identifier: GPL-3.0-or-later
// The text dialog's rules and the text tool, with a scripted dialog. At zoom
// 50 one control pixel is one world unit.
#include "document/TextModel.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "document/Editor.h"
#include "document/Frontplatte.h"
#include "document/View.h"
#include "foundation/FontEngine.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Text.h"

namespace {

// Answers the text dialog from a queue: a text means OK with it, none Cancel.
struct ScriptedTextDialog {
  ScriptedTextDialog() {
    SetTextDialog([this](std::string& text) {
      shown.push_back(text);
      if (answers.empty() || !answers.front()) {
        if (!answers.empty()) answers.pop_front();
        return false;
      }
      text = *answers.front();
      answers.pop_front();
      return true;
    });
  }
  ~ScriptedTextDialog() { SetTextDialog({}); }
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> shown;
};

struct Desk {
  Desk() {
    p.SetPanelSize(10000, 10000);
    v.SetZoom(50);
    p.SetFangraster(50);
    p.FontParams.FontName = "Liberation Sans";
    p.FontParams.FontHoehe = 250;
  }
  TPlatine p;
  TPanelView v{p};
  TEditor e{&v};
};

TTextLabel* OnlyText(TPlatine& p) {
  return p.Bauteile.size() == 1 ? dynamic_cast<TTextLabel*>(p.Bauteile[0].get()) : nullptr;
}

TEST(TextTool, LeftPressPlacesTheTypedTextAtTheSnappedPoint) {
  Desk d;
  ScriptedTextDialog dlg;
  dlg.answers.push_back("Volume");
  d.e.SetEditMode(emText);
  d.e.MouseDown(TMouseButton::mbLeft, 0, {1012, 2037});  // snaps to (1000, 2050)
  TTextLabel* t = OnlyText(d.p);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(dlg.shown.size(), 1u);
  EXPECT_EQ(dlg.shown[0], TTextLabel().Text);  // the new text's default
  EXPECT_EQ(t->Text, "Volume");
  EXPECT_EQ(t->Corners[0], (TWorldPoint{1000, 2050}));
  // The frame is the text's width and cell height in the panel's font.
  TFont f;
  f.Name = "Liberation Sans";
  f.Height = 250;
  EXPECT_EQ(t->Corners[2].X - t->Corners[0].X, AppFontEngine().TextWidth(f, "Volume"));
  EXPECT_EQ(t->Corners[2].Y - t->Corners[0].Y, AppFontEngine().Metrics(f).Height);
  EXPECT_TRUE(t->IsMarkiert());
  EXPECT_EQ(d.p.Markierte.size(), 1u);
  EXPECT_FALSE(d.e.Busy());
  EXPECT_EQ(d.e.EditMode(), emStandard);  // placing ends the mode
  // One undo step takes it away again.
  ASSERT_TRUE(d.p.Undo());
  EXPECT_TRUE(d.p.Bauteile.empty());
}

TEST(TextTool, CancelLeavesThePanelAsItWasAndOtherButtonsPlaceNothing) {
  Desk d;
  ScriptedTextDialog dlg;
  dlg.answers.push_back(std::nullopt);
  d.e.SetEditMode(emText);
  d.e.MouseDown(TMouseButton::mbLeft, 0, {500, 500});
  d.e.MouseDown(TMouseButton::mbRight, 0, {500, 500});
  EXPECT_EQ(dlg.shown.size(), 1u);
  EXPECT_TRUE(d.p.Bauteile.empty());
  EXPECT_FALSE(d.p.CanUndo());
  EXPECT_FALSE(d.p.Geaendert);
  EXPECT_EQ(d.e.EditMode(), emText);
}

TEST(TextTool, NewTextShowsWhileTheDialogIsOpenAndTheCrossHairAfter) {
  Desk d;
  d.e.SetEditMode(emText);
  RecordingCanvas during;
  SetTextDialog([&](std::string&) {
    d.e.PaintOverlay(during);
    return false;
  });
  d.e.MouseDown(TMouseButton::mbLeft, 0, {500, 500});
  SetTextDialog({});
  EXPECT_EQ(during.Count(DrawKind::PolyPolygon), 1);
  RecordingCanvas after;
  d.e.MouseMove(0, {700, 800});
  d.e.PaintOverlay(after);
  EXPECT_EQ(after.Count(DrawKind::PolyPolygon), 0);
  EXPECT_EQ(after.Count(DrawKind::Line), 2);  // the cross-hair
}

TEST(TextDialog, OkKeepsTheHeightAndFollowsTheWidthInOneUndoStep) {
  Desk d;
  ScriptedTextDialog dlg;
  dlg.answers.push_back("Gain");
  TTextLabel* t = PlaceText(d.p, {1000, 1000});
  ASSERT_NE(t, nullptr);
  const auto before = t->Corners;
  const auto undoSteps = d.p.UndoStack().UndoCount();

  dlg.answers.push_back("Gain and level");
  EXPECT_TRUE(EditTextProperties(d.p, *t));
  EXPECT_EQ(dlg.shown.back(), "Gain");
  EXPECT_EQ(t->Text, "Gain and level");
  EXPECT_EQ(t->Corners[0], before[0]);
  EXPECT_EQ(t->Corners[3], before[3]);
  EXPECT_NEAR(double(t->Corners[2].X - t->Corners[3].X), t->MeasureText("Gain and level"), 1e-6);
  EXPECT_EQ(d.p.UndoStack().UndoCount(), undoSteps + 1);

  // OK with the same text records nothing; Cancel changes nothing.
  dlg.answers.push_back("Gain and level");
  EXPECT_TRUE(EditTextProperties(d.p, *t));
  dlg.answers.push_back(std::nullopt);
  EXPECT_FALSE(EditTextProperties(d.p, *t));
  EXPECT_EQ(d.p.UndoStack().UndoCount(), undoSteps + 1);
}

TEST(TextDialog, EntryIsCutToTheFieldLength) {
  Desk d;
  std::string longText;
  for (int i = 0; i < 230; ++i) longText += "é";
  TTextLabel t;
  t.SetText(longText);  // a file may hold 255
  EXPECT_EQ(Utf8ToCodePoints(TextDialogEntry(t)).size(), TextEditLength);
  ScriptedTextDialog dlg;
  dlg.answers.push_back(longText);
  TTextLabel* placed = PlaceText(d.p, {0, 0});
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(Utf8ToCodePoints(placed->Text).size(), TextEditLength);
}

}  // namespace
