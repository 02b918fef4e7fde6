// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing modes driven by synthetic mouse, key and timer events. At zoom
// 50 one control pixel is one world unit and the grid pitch is 50, so a press
// at (1012, 988) lands on (1000, 1000).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/CreateTools.h"
#include "document/CurrentSets.h"
#include "document/Editor.h"
#include "document/Frontplatte.h"
#include "document/SelectTool.h"
#include "document/View.h"
#include "foundation/Prompts.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Polygon.h"
#include "objects/bt_Bitmap.h"

namespace {

struct BeepCount : ScriptedPrompts {};

class CreateToolsTest : public ::testing::Test {
 protected:
  CreateToolsTest() {
    p.SetPanelSize(10000, 10000);
    v.SetZoom(50);
    // An area larger than the panel: nothing scrolls by itself.
    v.ClientWidth = v.ClientHeight = 600000;
    p.SetFangraster(50);
    SetAppPrompts(&prompts);
  }
  ~CreateToolsTest() override { SetAppPrompts(nullptr); }

  void Press(int x, int y, TMouseButton b = TMouseButton::mbLeft, TShiftState s = 0) { e.MouseDown(b, s, {x, y}); }
  void Release(int x, int y, TMouseButton b = TMouseButton::mbLeft, TShiftState s = 0) { e.MouseUp(b, s, {x, y}); }
  void Move(int x, int y, TShiftState s = 0) { e.MouseMove(s, {x, y}); }
  void Click(int x, int y, TMouseButton b = TMouseButton::mbLeft) {
    Move(x, y);
    Press(x, y, b);
    Release(x, y, b);
  }
  template <class T>
  T* Last() {
    return p.Bauteile.empty() ? nullptr : dynamic_cast<T*>(p.Bauteile.back().get());
  }
  static std::vector<TWorldPoint> NodesOf(const TLinie& l) {
    std::vector<TWorldPoint> out;
    for (int i = 0; i < l.NodeCount(); ++i) out.push_back(l.Node(i));
    return out;
  }

  BeepCount prompts;
  TPlatine p;
  TPanelView v{p};
  TEditor e{&v};
};

bool Same(const std::vector<TWorldPoint>& a, const std::vector<TWorldPoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].X != b[i].X || a[i].Y != b[i].Y) return false;
  return true;
}

// ---- line and polygon --------------------------------------------------------------

TEST_F(CreateToolsTest, LineTakesSnappedNodesAndTheCurrentSetsAndIsOneUndoStep) {
  TCurrentSets sets;
  sets.Stift.Breite = 30;
  sets.Stift.Farbe = clRed;
  sets.Stift.Pattern = ptStrich;
  sets.Fuellung.Style = bsClear;
  sets.Fuellung.Farbe = clBlue;
  sets.CopyTo(p);
  v.SetUmrissModus(true);
  int created = 0;
  p.OnNeuesBauteil.SubscribeForever([&](TPlatine&) { ++created; });

  e.SetEditMode(emLinie);
  Click(1012, 988);
  EXPECT_TRUE(p.Bauteile.empty());  // one node is no line yet
  EXPECT_TRUE(p.Busy());            // undo waits for the line
  Click(2030, 1010);
  Move(3000, 2000);
  EXPECT_EQ(p.StatusZeile1.rfind("dx = ", 0), 0u);
  EXPECT_TRUE(p.Bauteile.empty());  // the line is the tool's until it ends
  Click(3040, 1990);
  Press(3040, 1990, TMouseButton::mbRight);

  TLinie* l = Last<TLinie>();
  ASSERT_NE(l, nullptr);
  EXPECT_STREQ(l->ClassName(), "TLinie");
  EXPECT_TRUE(Same(NodesOf(*l), {{1000, 1000}, {2050, 1000}, {3050, 2000}}));
  EXPECT_FALSE(l->Geschlossen);
  EXPECT_EQ(l->StiftBreite, 30);
  EXPECT_EQ(l->StiftFarbe, clRed);
  EXPECT_EQ(l->StiftPattern, ptStrich);
  EXPECT_EQ(l->BrushStyle, bsClear);
  EXPECT_EQ(l->BrushFarbe, clBlue);
  EXPECT_TRUE(l->UmrissFlag);
  EXPECT_EQ(p.Markierte, (TBauteilList{l}));
  EXPECT_EQ(p.InArbeit, nullptr);
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_TRUE(p.Undo());
  EXPECT_TRUE(p.Bauteile.empty());
}

TEST_F(CreateToolsTest, PolygonEndsOnADoubleClickAndIsClosed) {
  e.SetEditMode(emPolygon);
  Click(1000, 1000);
  Click(2000, 1000);
  Click(2000, 2000);
  Press(2000, 2000, TMouseButton::mbLeft, ssDouble);  // the second press of the double click
  Release(2000, 2000);
  auto* q = Last<TPolygon>();
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(q->Geschlossen);
  EXPECT_TRUE(Same(NodesOf(*q), {{1000, 1000}, {2000, 1000}, {2000, 2000}}));
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
}

TEST_F(CreateToolsTest, LineStopsAtTheNodeLimitWithABeep) {
  e.SetEditMode(emLinie);
  for (int i = 0; i < TLinie::MaxNodes + 5; ++i) Click(100 + (i % 90) * 100, 100 + (i / 90) * 100);
  Press(0, 0, TMouseButton::mbRight);
  TLinie* l = Last<TLinie>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->NodeCount(), TLinie::MaxNodes);
  EXPECT_EQ(prompts.beeps, 5);
}

// Escape drops the gesture of each create mode and leaves the panel and its
// undo list as they were; a second Escape ends the mode.
TEST_F(CreateToolsTest, EscapeCancelsEveryGestureWithoutATrace) {
  struct Case {
    TEditMode mode;
    int clicks;  // clicks that leave a gesture open
    bool onRelease;
  };
  for (const Case c : {Case{emLinie, 3, false}, Case{emPolygon, 2, false}, Case{emRect, 1, false},
                       Case{emKreis, 1, true}, Case{emBogen, 2, true}}) {
    SCOPED_TRACE(int(c.mode));
    p.Geaendert = false;
    e.SetEditMode(c.mode);
    for (int i = 0; i < c.clicks; ++i) Click(1000 + 700 * i, 1000 + 300 * i);
    EXPECT_TRUE(e.Busy());
    EXPECT_TRUE(e.Key(TEditorKey::Escape, 0));
    EXPECT_FALSE(e.Busy());
    EXPECT_FALSE(p.Busy());
    EXPECT_EQ(e.EditMode(), c.mode);
    EXPECT_TRUE(e.Key(TEditorKey::Escape, 0));
    EXPECT_EQ(e.EditMode(), emStandard);
    EXPECT_TRUE(p.Bauteile.empty());
    EXPECT_FALSE(p.CanUndo());
    EXPECT_FALSE(p.Geaendert);
  }
}

TEST_F(CreateToolsTest, ChoosingAnotherToolDropsTheUnfinishedObject) {
  e.SetEditMode(emLinie);
  Click(1000, 1000);
  Click(2000, 1000);
  e.SetEditMode(emRect);
  EXPECT_TRUE(p.Bauteile.empty());
  EXPECT_FALSE(p.CanUndo());
  EXPECT_FALSE(p.Busy());
}

// ---- rectangle ---------------------------------------------------------------------------

TEST_F(CreateToolsTest, RectangleFromTwoCornersInEitherOrder) {
  e.SetEditMode(emRect);
  Click(3000, 2500);
  Move(1000, 1000);
  EXPECT_EQ(p.StatusZeile1.rfind("dx = ", 0), 0u);
  EXPECT_EQ(p.StatusZeile2.rfind("dy = ", 0), 0u);
  Click(1000, 1000);
  auto* r = Last<TRechteck>();
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->ClassName(), "TRechteck");
  EXPECT_EQ(r->Typ, 4);
  EXPECT_TRUE(Same(NodesOf(*r), {{1000, 1000}, {3000, 1000}, {3000, 2500}, {1000, 2500}}));
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_EQ(p.Markierte, (TBauteilList{r}));
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
}

TEST_F(CreateToolsTest, RectangleIgnoresANarrowBandAndRightPressDropsOrEnds) {
  v.SetZoom(1);  // 50 world units a pixel: the grid step is one pixel
  e.SetEditMode(emRect);
  Click(100, 100);
  Click(104, 200);  // 4 pixels wide
  EXPECT_TRUE(p.Bauteile.empty());
  EXPECT_EQ(e.EditMode(), emRect);
  EXPECT_FALSE(e.Busy());

  Click(100, 100);
  Press(150, 150, TMouseButton::mbRight);  // drops the band, the tool stays
  EXPECT_FALSE(e.Busy());
  EXPECT_EQ(e.EditMode(), emRect);
  Press(150, 150, TMouseButton::mbRight);  // without a band it ends
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_TRUE(p.Bauteile.empty());
  EXPECT_FALSE(p.CanUndo());
}

// ---- circle --------------------------------------------------------------------------------

TEST_F(CreateToolsTest, CircleRadiusHasAFloorOfPenWidthAndTwoTenthsOfAMillimetre) {
  struct Case {
    int rimX;
    std::int32_t pen;
    Extended radius;
  };
  p.SetFangraster(1);
  for (const Case c : {Case{1300, 25, 300}, Case{1005, 0, 10}, Case{1005, 8, 10}, Case{1040, 60, 60}}) {
    SCOPED_TRACE(c.rimX);
    p.ClearObjects();
    p.StiftParams.Breite = c.pen;
    e.SetEditMode(emKreis);
    Press(1000, 1000);
    EXPECT_TRUE(p.Bauteile.empty());  // the press does nothing: the release counts
    Release(1000, 1000);
    Move(c.rimX, 1000);
    Release(c.rimX, 1000);
    auto* k = Last<TKreis>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Mittelpunkt.X, 1000);
    EXPECT_EQ(k->RandPunkt.X - k->Mittelpunkt.X, c.radius);
    EXPECT_EQ(k->RandPunkt.Y, 1000);
    EXPECT_NEAR(double(k->GetCoreBounds().Right - k->GetCoreBounds().Left), double(2 * c.radius), 2.0);
    EXPECT_EQ(e.EditMode(), emStandard);
  }
}

TEST_F(CreateToolsTest, CircleRightReleaseDiscardsIt) {
  e.SetEditMode(emKreis);
  Click(1000, 1000);
  Move(2000, 1000);
  Click(2000, 1000, TMouseButton::mbRight);
  EXPECT_TRUE(p.Bauteile.empty());
  EXPECT_FALSE(p.CanUndo());
  EXPECT_EQ(e.EditMode(), emStandard);
}

// ---- arc -------------------------------------------------------------------------------------

TEST_F(CreateToolsTest, ArcInThreePhasesAndARadiusPointOnTheCentreBeeps) {
  e.SetEditMode(emBogen);
  Click(2000, 2000);
  auto& tool = dynamic_cast<TArcTool&>(e.ActiveTool());
  EXPECT_EQ(tool.Phase(), 1);
  Click(2000, 2000);  // on the centre: refused
  EXPECT_EQ(prompts.beeps, 1);
  EXPECT_EQ(tool.Phase(), 1);
  Click(2600, 2800);  // radius 1000
  EXPECT_EQ(tool.Phase(), 2);
  EXPECT_TRUE(p.Bauteile.empty());
  Click(2000, 1000);
  auto* a = Last<TBogen>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Mittelpunkt.X, 2000);
  EXPECT_EQ(a->Mittelpunkt.Y, 2000);
  EXPECT_NEAR(double(Distance(a->Mittelpunkt, a->StartPunkt)), 1000.0, 1e-6);
  EXPECT_NEAR(double(Distance(a->Mittelpunkt, a->EndPunkt)), 1000.0, 1e-6);
  EXPECT_GT(a->NodeCount(), 2);
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
}

// ---- drill holes --------------------------------------------------------------------------

TEST_F(CreateToolsTest, DrillHolesOnePerReleaseEachWithItsDialogAndUndoStep) {
  p.BohrDurchmesser = 150;
  int asked = 0;
  e.EditProperties = [&](TBauteil& b) {
    auto& hole = dynamic_cast<TBohrung&>(b);
    EXPECT_EQ(hole.Durchmesser, asked == 0 ? 150 : 250);
    ++asked;
    if (asked == 2) return false;  // the second dialog is cancelled
    hole.Durchmesser = 250;
    return true;
  };
  e.SetEditMode(emBohren);
  Click(1010, 1010);
  Click(2000, 2000);
  Click(3000, 3000);
  EXPECT_EQ(e.EditMode(), emBohren);
  ASSERT_EQ(p.Bauteile.size(), 2u);
  EXPECT_EQ(p.UndoStack().UndoCount(), 2u);
  EXPECT_EQ(p.BohrDurchmesser, 250);
  auto* first = dynamic_cast<TBohrung*>(p.Bauteile[0].get());
  auto* last = Last<TBohrung>();
  EXPECT_EQ(first->Mittelpunkt.X, 1000);
  EXPECT_EQ(last->Mittelpunkt.X, 3000);
  EXPECT_TRUE(p.Markierte.empty());
  Click(4000, 4000, TMouseButton::mbRight);
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_EQ(p.Markierte, (TBauteilList{last}));  // the last hole is selected
}

// ---- origin ----------------------------------------------------------------------------------

TEST_F(CreateToolsTest, OriginToolMovesTheOriginAsOneStepAndEnds) {
  p.Ursprung = {20, 20};  // the grid runs through the old origin
  e.SetEditMode(emUrsprung);
  Move(1000, 1000);
  Release(1000, 1000);
  EXPECT_EQ(p.Ursprung.X, 1020);
  EXPECT_EQ(p.Ursprung.Y, 1020);
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_TRUE(p.Undo());
  EXPECT_EQ(p.Ursprung.X, 20);

  e.SetEditMode(emUrsprung);
  Click(500, 500, TMouseButton::mbRight);  // any release ends, only the left one moves it
  EXPECT_EQ(p.Ursprung.X, 20);
  EXPECT_EQ(e.EditMode(), emStandard);
}

// ---- zoom ---------------------------------------------------------------------------------------

TEST_F(CreateToolsTest, ZoomToolClickShiftClickAndBand) {
  v.SetZoom(10);
  v.ClientWidth = 800;
  v.ClientHeight = 600;
  e.SetEditMode(emZoom);
  auto centreWorld = [&] { return v.ClientToWorld({v.ScrollX + v.ClientWidth / 2, v.ScrollY + v.ClientHeight / 2}); };

  Press(1000, 1000);
  Release(1002, 1001);  // a click: in by 1.4 about the press
  EXPECT_DOUBLE_EQ(v.Zoom(), 14.0);
  EXPECT_NEAR(double(centreWorld().X), 1000 * 50 / 10.0, 5);
  EXPECT_NEAR(double(centreWorld().Y), 1000 * 50 / 10.0, 5);

  const TPoint at = e.WorldToClient({6000, 6000});
  Press(at.X, at.Y, TMouseButton::mbLeft, ssShift);
  Release(at.X, at.Y, TMouseButton::mbLeft, ssShift);
  EXPECT_DOUBLE_EQ(v.Zoom(), 10.0);

  // A band 200 x 100 pixels fills the 800 x 600 area: four times the zoom.
  const TPoint a = e.WorldToClient({4000, 4000});
  Press(a.X, a.Y);
  Move(a.X + 200, a.Y + 100);
  Release(a.X + 200, a.Y + 100);
  EXPECT_DOUBLE_EQ(v.Zoom(), 40.0);
  EXPECT_NEAR(double(centreWorld().X), 4000 + 100 * 5, 5);
  EXPECT_NEAR(double(centreWorld().Y), 4000 + 50 * 5, 5);
  EXPECT_EQ(e.EditMode(), emZoom);  // the mode stays
  EXPECT_FALSE(p.CanUndo());
}

// ---- pictures ------------------------------------------------------------------------------------

std::unique_ptr<TBtmap> SmallBitmap() {
  auto b = std::make_unique<TBtmap>();
  TBitmap px;
  px.Width = 4;
  px.Height = 2;
  px.Pixels.assign(8, 0xFF0000FFu);
  b->SetPicture(px);
  return b;
}

TEST_F(CreateToolsTest, PictureHangsAtTheMouseAndIsPlacedHalvedToFit) {
  PlacePicture(e, SmallBitmap(), {24000, 12000});
  EXPECT_EQ(e.EditMode(), emBitmap);
  EXPECT_EQ(e.Cursor(), TEditorCursor::StiftBmp);
  Move(2000, 8000);
  EXPECT_TRUE(p.Bauteile.empty());
  Press(2000, 8000);
  auto* b = Last<TBtmap>();
  ASSERT_NE(b, nullptr);
  // 24000 x 12000 halved twice fits 10000 x 10000; the bottom-left corner at the mouse.
  EXPECT_TRUE(Same(NodesOf(*b), {{2000, 5000}, {8000, 5000}, {8000, 8000}, {2000, 8000}}));
  EXPECT_EQ(e.EditMode(), emStandard);
  EXPECT_EQ(p.Markierte, (TBauteilList{b}));
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
}

TEST_F(CreateToolsTest, PictureRightPressOrEscapeDiscardsIt) {
  for (bool escape : {false, true}) {
    PlacePicture(e, SmallBitmap(), {1000, 1000});
    Move(2000, 2000);
    if (escape) EXPECT_TRUE(e.Key(TEditorKey::Escape, 0));
    else Press(2000, 2000, TMouseButton::mbRight);
    EXPECT_EQ(e.EditMode(), emStandard);
    EXPECT_TRUE(p.Bauteile.empty());
    EXPECT_FALSE(p.CanUndo());
    EXPECT_FALSE(p.Busy());
  }
}

// ---- cursors and overlay ------------------------------------------------------------------------

TEST_F(CreateToolsTest, EachModeShowsItsCursor) {
  const std::pair<TEditMode, TEditorCursor> cases[] = {
      {emZoom, TEditorCursor::Lupe},       {emLinie, TEditorCursor::Stift},     {emPolygon, TEditorCursor::Stift},
      {emRect, TEditorCursor::StiftRect},  {emKreis, TEditorCursor::StiftCirc}, {emBohren, TEditorCursor::Default},
      {emBogen, TEditorCursor::Default},   {emStandard, TEditorCursor::Default}};
  for (const auto& [mode, cursor] : cases) {
    e.SetEditMode(emRect == mode ? emLinie : emRect);
    e.SetEditMode(mode);
    EXPECT_EQ(e.Cursor(), cursor) << int(mode);
  }
}

TEST_F(CreateToolsTest, OverlayShowsTheCrossHairAndTheRubberLine) {
  e.SetEditMode(emLinie);
  Move(1000, 1000);
  {
    RecordingCanvas c;
    e.PaintOverlay(c);
    EXPECT_EQ(c.Count(DrawKind::Line), 2);  // the cross-hair
  }
  Click(1000, 1000);
  Move(3000, 1000);
  RecordingCanvas c;
  e.PaintOverlay(c);
  EXPECT_EQ(c.Count(DrawKind::Line), 3);  // and the rubber line
}

// ---- auto-scroll --------------------------------------------------------------------------------

void SmallArea(TPanelView& v) {
  v.SetZoom(5);  // control 1004 x 1004 pixels in an 800 x 600 area
  v.ClientWidth = 800;
  v.ClientHeight = 600;
}

TEST_F(CreateToolsTest, AutoScrollFollowsADragPastTheEdgeEveryTick) {
  SmallArea(v);
  e.SetEditMode(emRect);
  Move(400, 300);
  e.Tick();
  EXPECT_EQ(v.ScrollX, 0);  // nothing to follow without a gesture
  Click(400, 300);
  Move(795, 300);  // within 20 pixels of the right edge
  EXPECT_EQ(e.AutoScrollDirection(), 4);
  auto& tool = dynamic_cast<TCreateTool&>(e.ActiveTool());
  EXPECT_EQ(tool.Point().X, 4000);  // while it scrolls, the move waits for the timer
  e.Tick();
  EXPECT_EQ(v.ScrollX, 90);  // (800 / 10 / 10 + 1) x 10
  EXPECT_EQ(tool.Point().X, (795 + 90) * 10);  // the corner is where the mouse is over the panel now
  for (int i = 0; i < 10; ++i) e.Tick();
  EXPECT_EQ(v.ScrollX, v.ControlWidth() - v.ClientWidth);  // up to the end
  EXPECT_EQ(e.AutoScrollDirection(), 0);

  Move(5, 5);  // top beats left
  EXPECT_EQ(e.AutoScrollDirection(), 1 * (v.ScrollY > 0) + 3 * (v.ScrollY <= 0));
  Click(5, 5);
  EXPECT_EQ(e.AutoScrollDirection(), 0);  // the rectangle is done
}

TEST_F(CreateToolsTest, AutoScrollAlsoServesTheSelectToolsBand) {
  SmallArea(v);
  v.ScrollY = 100;
  Press(400, 300);
  Move(400, 110);  // 10 pixels below the top of the visible area
  EXPECT_EQ(e.AutoScrollDirection(), 1);
  e.Tick();
  EXPECT_EQ(v.ScrollY, 30);  // (600 / 10 / 10 + 1) x 10 = 70 up
  EXPECT_EQ(dynamic_cast<TSelectTool&>(e.ActiveTool()).BandCorner().Y, 40);
  Release(400, 40);
  EXPECT_EQ(e.AutoScrollDirection(), 0);
}

// ---- node menu --------------------------------------------------------------------------------

TEST_F(CreateToolsTest, NodeMenuInsertsAndDeletesTheNodeUnderTheMouse) {
  auto line = std::make_unique<TLinie>();
  for (TWorldPoint n : {TWorldPoint{1000, 1000}, {3000, 1000}, {3000, 3000}}) line->AddNode(n);
  line->SetWillsteKnoten(true);
  TBauteil* l = p.AddObject(std::move(line));
  p.SetSelected(l, true);

  Move(6000, 6000);
  EXPECT_EQ(e.NodeObject(), nullptr);
  EXPECT_FALSE(e.InsertNodeAtCursor());
  Move(3002, 1001);  // over the middle node
  EXPECT_EQ(e.Cursor(), TEditorCursor::Node);
  ASSERT_EQ(e.NodeObject(), l);
  EXPECT_TRUE(e.InsertNodeAtCursor());
  auto& ln = static_cast<TLinie&>(*l);
  EXPECT_TRUE(Same(NodesOf(ln), {{1000, 1000}, {2000, 1000}, {3000, 1000}, {3000, 3000}}));
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);

  Move(2001, 999);  // the new node
  EXPECT_TRUE(e.CanDeleteNodeAtCursor());
  EXPECT_TRUE(e.DeleteNodeAtCursor());
  EXPECT_EQ(ln.NodeCount(), 3);
  EXPECT_EQ(p.UndoStack().UndoCount(), 2u);

  // After an undo every object is new: nothing remembered points into the old ones.
  Move(3002, 1001);
  ASSERT_EQ(e.NodeObject(), l);
  EXPECT_TRUE(p.Undo());
  EXPECT_EQ(e.NodeObject(), nullptr);
  EXPECT_FALSE(e.DeleteNodeAtCursor());
}

// The nodes lie in one block that moves when a node is inserted: a drag
// started after that must still move the node under the mouse, and only it.
TEST_F(CreateToolsTest, NodeDragAfterAnInsertMovesTheNodeUnderTheMouse) {
  auto line = std::make_unique<TLinie>();
  for (TWorldPoint n : {TWorldPoint{1000, 1000}, {3000, 1000}}) line->AddNode(n);
  line->SetWillsteKnoten(true);
  TBauteil* l = p.AddObject(std::move(line));
  p.SetSelected(l, true);
  auto& ln = static_cast<TLinie&>(*l);
  const TKnoten* blockBefore = &ln.Node(0);
  Move(3002, 1001);
  ASSERT_TRUE(e.InsertNodeAtCursor());  // (2000, 1000) before (3000, 1000)
  Move(1000, 1000);
  ASSERT_TRUE(e.InsertNodeAtCursor());  // the first node: (2000, 1000) appended
  ASSERT_NE(&ln.Node(0), blockBefore);  // the block grew and moved

  Move(3001, 1002);
  Press(3001, 1002);
  Move(3500, 2000);
  Move(4000, 2500);
  Release(4000, 2500);
  const std::vector<TWorldPoint> dragged{{1000, 1000}, {2000, 1000}, {4000, 2500}, {2000, 1000}};
  EXPECT_TRUE(Same(NodesOf(ln), dragged));
  EXPECT_EQ(p.UndoStack().UndoCount(), 3u);

  // Undo replaces the objects: a drag on the restored line moves its own node.
  ASSERT_TRUE(p.Undo());
  auto& restored = static_cast<TLinie&>(*p.Bauteile.back());
  EXPECT_TRUE(Same(NodesOf(restored), {{1000, 1000}, {2000, 1000}, {3000, 1000}, {2000, 1000}}));
  p.SetSelected(&restored, true);
  Move(1000, 1000);
  Press(1000, 1000);
  Move(500, 500);
  Release(500, 500);
  EXPECT_TRUE(Same(NodesOf(restored), {{500, 500}, {2000, 1000}, {3000, 1000}, {2000, 1000}}));
  ASSERT_TRUE(p.Undo());
  ASSERT_TRUE(p.Redo());
  EXPECT_TRUE(Same(NodesOf(static_cast<TLinie&>(*p.Bauteile.back())),
                   {{500, 500}, {2000, 1000}, {3000, 1000}, {2000, 1000}}));
}

TEST_F(CreateToolsTest, NodeMenuRefusesTheLastTwoNodesOfALine) {
  auto line = std::make_unique<TLinie>();
  for (TWorldPoint n : {TWorldPoint{1000, 1000}, {3000, 1000}}) line->AddNode(n);
  line->SetWillsteKnoten(true);
  TBauteil* l = p.AddObject(std::move(line));
  p.SetSelected(l, true);
  Move(1000, 1000);
  ASSERT_EQ(e.NodeObject(), l);
  EXPECT_FALSE(e.CanDeleteNodeAtCursor());
  EXPECT_FALSE(e.DeleteNodeAtCursor());
  EXPECT_FALSE(p.CanUndo());
}

}  // namespace
