// SPDX-License-Identifier: GPL-3.0-or-later
// The dimension tool driven by synthetic mouse events. At zoom 50 one control
// pixel is one world unit and the grid pitch is 50.
#include "document/DimensionTool.h"

#include <gtest/gtest.h>

#include "document/Editor.h"
#include "document/Frontplatte.h"
#include "document/View.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Bemassung.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Text.h"

namespace {

class DimensionToolTest : public ::testing::Test {
 protected:
  DimensionToolTest() {
    p.SetPanelSize(10000, 10000);
    v.SetZoom(50);
    v.ClientWidth = v.ClientHeight = 600000;
    p.SetFangraster(50);
    saved = AppMassVorgaben();
    AppMassVorgaben().MassFontName = "Liberation Sans";
    AppMassVorgaben().MassFontHoehe = 3;
  }
  ~DimensionToolTest() override { AppMassVorgaben() = saved; }

  void Click(int x, int y, TMouseButton b = TMouseButton::mbLeft) {
    e.MouseMove(0, {x, y});
    e.MouseDown(b, 0, {x, y});
    e.MouseUp(b, 0, {x, y});
  }

  TMassVorgaben saved;
  TPlatine p;
  TPanelView v{p};
  TEditor e{&v};
};

TEST_F(DimensionToolTest, ThreeReleasesMakeOneDimensionAsOneUndoStep) {
  e.SetEditMode(emBemassung);
  Click(1012, 988);
  auto& tool = dynamic_cast<TDimensionTool&>(e.ActiveTool());
  ASSERT_NE(tool.Drawn(), nullptr);
  EXPECT_EQ(tool.Phase(), 1);
  EXPECT_TRUE(p.Bauteile.empty());  // the tool holds it until it is finished
  e.MouseMove(0, {6000, 1000});
  // The line point follows the midpoint of the two measured points meanwhile.
  EXPECT_EQ(tool.Drawn()->Punkte.Lagepunkt, (TWorldPoint{3500, 1000}));
  RecordingCanvas c;
  e.PaintOverlay(c);
  EXPECT_FALSE(c.Calls.empty());
  Click(6000, 1000);
  EXPECT_EQ(tool.Phase(), 2);
  Click(3500, 0);
  ASSERT_EQ(p.Bauteile.size(), 1u);
  auto* b = dynamic_cast<TBemassung*>(p.Bauteile.back().get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Punkte.Punkt1, (TWorldPoint{1000, 1000}));
  EXPECT_EQ(b->Punkte.Punkt2, (TWorldPoint{6000, 1000}));
  EXPECT_NEAR(double(b->Offset()), 1000, 1e-9);
  EXPECT_EQ(b->MassText()->Text, "100.00");
  EXPECT_EQ(b->MassText()->FontParams.FontHoehe, 150);
  EXPECT_FALSE(b->XORFlag);
  EXPECT_FALSE(b->HilfslinieLinks()->XORFlag);
  // Automatic colour on the light default panel: black.
  EXPECT_EQ(b->StiftFarbe, clBlack);
  EXPECT_TRUE(b->IsMarkiert());
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_EQ(e.EditMode(), emStandard);
}

TEST_F(DimensionToolTest, RightReleaseOrEscapeDropsItWithoutATrace) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    e.SetEditMode(emBemassung);
    Click(1000, 1000);
    Click(3000, 1000);
    if (escape) e.Key(TEditorKey::Escape, 0);
    else Click(3000, 2000, TMouseButton::mbRight);
    EXPECT_TRUE(p.Bauteile.empty());
    EXPECT_FALSE(p.CanUndo());
  }
}

}  // namespace
