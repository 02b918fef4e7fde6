// SPDX-License-Identifier: GPL-3.0-or-later
// The editor and the select tool driven by synthetic mouse and key events,
// without a window. At zoom 50 one control pixel is one world unit, so the
// pixel coordinates below are world coordinates too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocTestUtil.h"
#include "document/Editor.h"
#include "document/Frontplatte.h"
#include "document/SelectTool.h"
#include "document/View.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Polygon.h"

namespace {

// Feeds mouse presses, moves, releases and keys to a TEditor and checks what comes of them on the
// panel: selection, object bounds, undo steps and paint calls caught by a recording canvas. Desk
// bundles panel, view and editor; the fixture holds one and adds short gesture helpers, while
// several table tests build another Desk per case, so that no selection or undo step carries over.
// A gesture runs as press, moves, release: feedback is painted during the moves, and the panel's
// objects change at the release. The later tests stack a logging tool over the select tool to
// check who receives events and what ends a gesture.
TWorldRect Bounds(TBauteil* b) { return b->GetBounds(); }

// A filled rectangle, hit anywhere inside.
std::unique_ptr<TPolygon> Filled(Extended l, Extended t, Extended w, Extended h) {
  auto q = std::make_unique<TPolygon>();
  // The nodes run top left, top right, bottom right, bottom left. Node(0) is therefore (l, t) and
  // Node(1) is (l + w, t), which the node dragging test relies on.
  for (TWorldPoint n : {TWorldPoint{l, t}, {l + w, t}, {l + w, t + h}, {l, t + h}}) q->AddNode(n);
  q->Geschlossen = true;
  q->BrushStyle = bsSolid;
  return q;
}

// A 200 mm panel at zoom 50 with the 1 mm grid, its view and its editor.
struct Desk {
  // The body runs after all three members exist, so the view and the editor are already attached
  // when size, zoom and grid are set.
  Desk() {
    p.SetPanelSize(10000, 10000);
    v.SetZoom(50);
    p.SetFangraster(50);
  }
  TPolygon* Add(Extended l, Extended t, Extended w, Extended h) {
    // The cast holds because AddObject hands back the object it was given, and Filled makes
    // nothing but a TPolygon.
    return static_cast<TPolygon*>(p.AddObject(Filled(l, t, w, h)));
  }
  // The order of these members matters: the view is built from the panel and the editor from the
  // view, and they are destroyed in reverse.
  TPlatine p;
  TPanelView v{p};
  TEditor e{&v};
};

class EditorTest : public ::testing::Test {
 protected:
  // The panel owns the object. The returned pointer must not be used after Undo or ClearObjects,
  // which put new objects in place of the old or remove them.
  TBauteil* Square(Extended l, Extended t, Extended size) { return p.AddObject(Filled(l, t, size, size)); }

  void Press(int x, int y, TShiftState s = 0, TMouseButton b = TMouseButton::mbLeft) { e.MouseDown(b, s, {x, y}); }
  // ssLeft is added because the left button counts as held during a drag. Press and Release name
  // their button as an argument instead.
  void Move(int x, int y, TShiftState s = 0) { e.MouseMove(s | ssLeft, {x, y}); }
  void Release(int x, int y, TShiftState s = 0, TMouseButton b = TMouseButton::mbLeft) { e.MouseUp(b, s, {x, y}); }
  void Click(int x, int y, TShiftState s = 0) {
    Press(x, y, s);
    Release(x, y, s);
  }
  // Goes through the midpoint, so the gesture sees two moves before the release: from 1200 to 1400
  // they are at 1300 and 1400.
  void Drag(TPoint from, TPoint to, TShiftState s = 0) {
    Press(from.X, from.Y, s);
    Move((from.X + to.X) / 2, (from.Y + to.Y) / 2, s);
    Move(to.X, to.Y, s);
    Release(to.X, to.Y, s);
  }
  // A cast to a reference throws when another tool is on top, so a test stops there instead of
  // going on with a null pointer.
  TSelectTool& Select() { return dynamic_cast<TSelectTool&>(e.ActiveTool()); }

  Desk desk;
  // These are shorthands into desk, which has to be declared before them so that it exists when
  // they are bound.
  TPlatine& p = desk.p;
  TPanelView& v = desk.v;
  TEditor& e = desk.e;
};

// ---- click selection -----------------------------------------------------------

TEST_F(EditorTest, ClickSelectsTheTopmostObjectAndNothingBesideThem) {
  TBauteil* below = Square(1000, 1000, 1000);
  TBauteil* above = Square(1500, 1500, 1000);
  int marks = 0;
  p.OnBtMarkieren.SubscribeForever([&](TPlatine&) { ++marks; });

  // The squares overlap from 1500 to 2000. The one added later lies on top and wins the click.
  Click(1700, 1700);  // where both lie
  EXPECT_EQ(p.Markierte, (TBauteilList{above}));
  EXPECT_EQ(p.AktBauteil, above);
  // Selecting one object must send one notification, not one per object looked at.
  EXPECT_EQ(marks, 1);

  Click(1200, 1200);  // only the lower one
  EXPECT_EQ(p.Markierte, (TBauteilList{below}));

  Click(6000, 6000);  // far from everything
  EXPECT_TRUE(p.Markierte.empty());
  EXPECT_FALSE(below->IsMarkiert());
  EXPECT_FALSE(e.Busy());
}

TEST_F(EditorTest, ClickOnAMemberSelectsItsGroup) {
  auto g = std::make_unique<TGruppe>();
  // The group owns the member; the raw pointer is kept just to show below that the member itself
  // does not become the current object.
  TBauteil* m = g->AddMember(Filled(3000, 3000, 1000, 1000));
  TBauteil* group = p.AddObject(std::move(g));
  Square(5000, 5000, 500);

  Click(3500, 3500);
  EXPECT_EQ(p.Markierte, (TBauteilList{group}));
  EXPECT_EQ(p.AktBauteil, group);
  EXPECT_NE(p.AktBauteil, m);
}

TEST_F(EditorTest, ShiftClickTogglesOneObjectAndStartsNoDrag) {
  TBauteil* a = Square(1000, 1000, 500);
  TBauteil* b = Square(3000, 3000, 500);
  Click(1200, 1200);
  Click(3200, 3200, ssShift);
  EXPECT_EQ(p.Markierte, (TBauteilList{a, b}));

  const TWorldRect before = Bounds(a);
  Press(1200, 1200, ssShift);  // deselects a
  // 500 units are ten grid steps, so if the press had begun a drag it would show in the undo
  // stack.
  Move(1700, 1700, ssShift);
  Release(1700, 1700, ssShift);
  EXPECT_EQ(p.Markierte, (TBauteilList{b}));
  EXPECT_EQ(Bounds(a).Left, before.Left);
  EXPECT_FALSE(p.CanUndo());
}

TEST_F(EditorTest, ClickOnTheSelectionSwitchesBetweenSizingAndRotating) {
  Square(1000, 1000, 500);
  std::vector<TEditMode> changes;
  TConnection c = e.OnModeChange.Subscribe([&] { changes.push_back(e.EditMode()); });
  Click(1200, 1200);  // selects: the mode stays
  EXPECT_EQ(e.EditMode(), emStandard);
  Click(1200, 1200);
  EXPECT_EQ(e.EditMode(), emDrehen);
  EXPECT_EQ(e.PrevEditMode(), emStandard);
  Click(1200, 1200);
  EXPECT_EQ(e.EditMode(), emStandard);
  // Two entries, not three: the click that first selects the square must not announce a mode
  // change.
  EXPECT_EQ(changes, (std::vector<TEditMode>{emDrehen, emStandard}));
  EXPECT_EQ(p.SelectionCount(), 1);
}

// ---- rubber band ------------------------------------------------------------------

TEST_F(EditorTest, RubberBandSelectsWhatItTouches) {
  struct Case {
    const char* name;
    TPoint from, to;
    TShiftState shift;
    std::vector<int> expected;  // indexes of the squares selected afterwards
  };
  // Squares 0: (1000..1500), 1: (3000..3500); square 1 is selected first.
  const Case cases[] = {
      {"around the first", {800, 800}, {2000, 2000}, 0, {0}},
      {"over an edge of the second only", {3400, 3400}, {4000, 4000}, 0, {1}},
      {"dragged up and left", {2000, 2000}, {800, 800}, 0, {0}},
      {"over both", {500, 500}, {4000, 4000}, 0, {0, 1}},
      {"between them", {2000, 2000}, {2800, 2800}, 0, {}},
      {"too small to count", {2000, 2000}, {2004, 2004}, 0, {}},
      {"with Shift it adds", {800, 800}, {2000, 2000}, ssShift, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk d;
    TPlatine& fresh = d.p;
    TEditor& ed = d.e;
    std::vector<TBauteil*> sq;
    for (Extended at : {1000, 3000}) {
      sq.push_back(d.Add(at, at, 500, 500));
    }
    fresh.SetSelected(sq[1], true);
    ed.MouseDown(TMouseButton::mbLeft, c.shift, c.from);
    // The editor counts as busy from the press on, before the first move.
    EXPECT_TRUE(ed.Busy());
    ed.MouseMove(c.shift | ssLeft, c.to);
    ed.MouseUp(TMouseButton::mbLeft, c.shift, c.to);
    std::vector<int> got;
    for (int i = 0; i < 2; ++i)
      if (sq[i]->IsMarkiert()) got.push_back(i);
    EXPECT_EQ(got, c.expected);
    EXPECT_FALSE(ed.Busy());
  }
}

TEST_F(EditorTest, RubberBandCornerFollowsTheSnappedPointAndIsDrawnAsXor) {
  Press(6020, 6020);
  Move(6230, 6180);
  ASSERT_TRUE(Select().Banding());
  // The start keeps the raw press point and just the moving corner snaps: 6230 / 50 is 124.6,
  // rounded to 125, giving 6250, and 6180 / 50 is 123.6, giving 6200.
  EXPECT_EQ(Select().BandStart(), (TPoint{6020, 6020}));
  EXPECT_EQ(Select().BandCorner(), (TPoint{6250, 6200}));  // on the 50 grid
  RecordingCanvas c;
  e.PaintOverlay(c);
  const DrawCall* r = c.Last(DrawKind::Rectangle);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Pen.Mode, TPenMode::NotXor);
  EXPECT_EQ(r->Pen.Color, clBlue);
  EXPECT_EQ(r->Brush.Style, bsClear);
  // The drawn rectangle is a little larger than the band: one pixel out at the start (6020 to
  // 6019) and two past the corner (6250 to 6252, 6200 to 6202).
  EXPECT_EQ(r->DevicePoints, (std::vector<TPoint>{{6019, 6019}, {6252, 6202}}));
  Release(6230, 6180);
  // Without the Clear the rectangle recorded during the drag would still be counted.
  c.Clear();
  e.PaintOverlay(c);
  EXPECT_EQ(c.Count(DrawKind::Rectangle), 0);  // gone: nothing to erase
}

// ---- moving -------------------------------------------------------------------------

TEST_F(EditorTest, DragMovesTheSelectionByWholeGridSteps) {
  struct Case {
    const char* name;
    TShiftState shift;
    TPoint by;
    TWorldPoint moved;
  };
  // The offset is rounded to the nearest grid step on each axis by itself: 73 / 50 is 1.46 and
  // gives 1 step, -24 / 50 is -0.48 and gives none, 126 / 50 is 2.52 and gives 3 steps, or 150.
  const Case cases[] = {
      {"73 at pitch 50 moves 50", 0, {73, 0}, {50, 0}},
      {"Shift held while moving: exactly as dragged", ssShift, {73, 0}, {73, 0}},
      {"rounded per axis", 0, {-24, 126}, {0, 150}},
      {"stops at the left edge", 0, {-1500, 0}, {-1000, 0}},
      {"stops at the bottom edge", 0, {0, 9000}, {0, 8500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk d;
    TPlatine& fresh = d.p;
    TEditor& ed = d.e;
    TBauteil* sq = d.Add(1000, 1000, 500, 500);
    const TWorldRect b0 = sq->GetBounds();  // outer bounds: the pen adds to the nodes
    const TPoint from{1200, 1200}, to{from.X + c.by.X, from.Y + c.by.Y};
    ed.MouseDown(TMouseButton::mbLeft, 0, from);  // Shift at the press would toggle instead
    // A first move a third of the way shows that the last position decides: 73 / 3 is 24, which
    // alone would round to no step at all.
    ed.MouseMove(c.shift | ssLeft, {from.X + c.by.X / 3, from.Y + c.by.Y / 3});
    ed.MouseMove(c.shift | ssLeft, to);
    ed.MouseUp(TMouseButton::mbLeft, c.shift, to);
    // The table's values for the edge cases are nominal. With a pen reaching 25 past the nodes,
    // the left bound is 975 and the move ends at -975, not -1000; the bottom bound is 1525, so the
    // way down is 8475, not 8500.
    TWorldPoint want = c.moved;
    // At the edges the outer bounds stop, whatever the pen adds to the nodes.
    if (c.by.X < -1000) want.X = -b0.Left;
    if (c.by.Y > 8000) want.Y = 10000 - b0.Bottom;
    const TWorldRect b1 = sq->GetBounds();
    EXPECT_EQ(b1.Left - b0.Left, want.X);
    EXPECT_EQ(b1.Top - b0.Top, want.Y);
    EXPECT_EQ(fresh.UndoStack().UndoCount(), 1u);
    // The object is hidden while it is dragged, so the release has to show it again.
    EXPECT_TRUE(sq->Visible);
  }
}

TEST_F(EditorTest, ADragIsOneUndoStepHoldingThePositionsBeforeIt) {
  TBauteil* a = Square(1000, 1000, 500);
  TBauteil* b = Square(3000, 3000, 500);
  Click(1200, 1200);
  Click(3200, 3200, ssShift);
  // Taken after the selecting clicks and right before the press, because the undo step must hold
  // the panel exactly as the drag found it.
  const std::vector<std::uint8_t> before = RecordOf(p);
  ASSERT_FALSE(p.CanUndo());

  Press(3200, 3200);
  // Forty moves, which must still end up as a single undo step.
  for (int x = 3210; x <= 3600; x += 10) Move(x, 3200);
  Release(3600, 3200);
  EXPECT_EQ(Bounds(a).Left - 1000, Bounds(b).Left - 3000);  // both moved alike
  EXPECT_GT(Bounds(a).Left, 1000 - 50);
  ASSERT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_EQ(p.UndoStack().NewestUndo()->Bytes(), before);  // the state before the drag

  // A press and release on the selection without moving changes nothing.
  Click(3700, 3200);
  // The drag took b from 3000 to 3400, so it now spans 3400 to 3900 and the click at 3700 does
  // land on the selection.
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
}

TEST_F(EditorTest, EscapeDuringADragRestoresAndLeavesNoUndoStep) {
  TBauteil* a = Square(1000, 1000, 500);
  const TWorldRect b0 = Bounds(a);
  Press(1200, 1200);
  Move(1400, 1300);
  Move(1600, 1400);
  ASSERT_TRUE(Select().Moving());
  // The offset is the whole way from the press at (1200, 1200), not the last move's share of (200,
  // 100).
  EXPECT_EQ(Select().Moved(), (TWorldPoint{400, 200}));
  EXPECT_FALSE(a->Visible);  // the XOR image stands in for it

  // Key tells whether it used the key: true here because there is a drag to cancel, false at the
  // end of the test when there is none.
  EXPECT_TRUE(e.Key(TEditorKey::Escape, 0));
  EXPECT_FALSE(e.Busy());
  EXPECT_TRUE(a->Visible);
  EXPECT_EQ(Bounds(a).Left, b0.Left);
  EXPECT_EQ(Bounds(a).Top, b0.Top);
  // The release that follows the cancelled drag moves nothing either.
  Move(2000, 2000);
  Release(2000, 2000);
  EXPECT_EQ(Bounds(a).Left, b0.Left);
  EXPECT_FALSE(p.CanUndo());
  EXPECT_FALSE(p.Geaendert);
  EXPECT_FALSE(e.Key(TEditorKey::Escape, 0));  // nothing left to cancel
}

TEST_F(EditorTest, DragFeedbackIsTheXorImageAtTheOffsetAndTheObjectLeavesThePicture) {
  TBauteil* a = Square(1000, 1000, 500);
  Press(1200, 1200);
  Move(1400, 1300);
  RecordingCanvas overlay;
  e.PaintOverlay(overlay);
  // The image may be drawn as filled or as open outlines; the test accepts either, since what
  // counts is the mode and the position.
  const DrawCall* img = overlay.Last(DrawKind::PolyPolygon) ? overlay.Last(DrawKind::PolyPolygon)
                                                            : overlay.Last(DrawKind::PolyPolyline);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Pen.Mode, TPenMode::Xor);
  EXPECT_EQ(img->Brush.Style, bsClear);
  // Nodes at (1000, 1000) appear 200 right and 100 down.
  bool found = false;
  for (TPoint d : img->DevicePoints) found = found || (d == TPoint{1200, 1100});
  EXPECT_TRUE(found);

  RecordingCanvas picture;
  v.Paint(picture);
  // The square is the panel's one object and is hidden during the drag, so the normal picture must
  // hold no outline of it. If it did, it would appear twice, once here and once in the overlay.
  EXPECT_EQ(picture.Count(DrawKind::PolyPolygon) + picture.Count(DrawKind::PolyPolyline), 0);
  Release(1400, 1300);
  picture.Clear();
  v.Paint(picture);
  EXPECT_GT(picture.Count(DrawKind::PolyPolygon) + picture.Count(DrawKind::PolyPolyline), 0);
  EXPECT_TRUE(a->IsMarkiert());
}

TEST_F(EditorTest, NodeOfASelectedPolygonFollowsTheSnappedPoint) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "cancelled" : "dropped");
    Desk d;
    TPlatine& fresh = d.p;
    TEditor& ed = d.e;
    TPolygon* poly = d.Add(1000, 1000, 500, 500);
    // The polygon has to be selected first, as the nodes can be grabbed on a selected polygon. One
    // click also leaves the editor in the standard mode.
    ed.MouseDown(TMouseButton::mbLeft, 0, {1200, 1200});
    ed.MouseUp(TMouseButton::mbLeft, 0, {1200, 1200});

    // This point lies inside the filled polygon too, so the node must take precedence over moving
    // the whole object.
    ed.MouseDown(TMouseButton::mbLeft, 0, {1002, 1003});  // within the node's mark
    auto& sel = dynamic_cast<TSelectTool&>(ed.ActiveTool());
    ASSERT_TRUE(sel.DraggingNode());
    EXPECT_EQ(fresh.StatusZeile1, "Drag & drop point...");
    // 1273 / 50 is 25.46 and snaps to 1250; 990 / 50 is 19.8 and snaps to 1000.
    ed.MouseMove(ssLeft, {1273, 990});
    RecordingCanvas c;
    ed.PaintOverlay(c);
    const DrawCall* fb = c.Last(DrawKind::Polyline);
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->Points[0], (TPoint{1250, 1000}));  // snapped, the others where they are
    EXPECT_EQ(fb->Points[1], (TPoint{1500, 1000}));
    EXPECT_EQ(poly->Node(0), (TWorldPoint{1000, 1000}));  // not moved before the release

    if (escape) {
      EXPECT_TRUE(ed.Key(TEditorKey::Escape, 0));
    }
    // The release comes in both runs. After Escape it must not drop the node at the new place.
    ed.MouseUp(TMouseButton::mbLeft, 0, {1273, 990});
    EXPECT_EQ(poly->Node(0), (escape ? TWorldPoint{1000, 1000} : TWorldPoint{1250, 1000}));
    EXPECT_EQ(fresh.UndoStack().UndoCount(), escape ? 0u : 1u);
    EXPECT_TRUE(poly->Visible);
    EXPECT_TRUE(poly->IsMarkiert());
  }
}

TEST_F(EditorTest, CornerHandleSizesTheSelectionAboutTheOppositeCorner) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "cancelled" : "dropped");
    Desk d;
    TPlatine& fresh = d.p;
    TEditor& ed = d.e;
    TBauteil* sq = d.Add(1000, 1000, 500, 500);
    ed.MouseDown(TMouseButton::mbLeft, 0, {1200, 1200});
    ed.MouseUp(TMouseButton::mbLeft, 0, {1200, 1200});

    // Handle 3: 7 units square, outside the outer bounds (which reach 25 past the nodes).
    ed.MouseDown(TMouseButton::mbLeft, 0, {1528, 1528});
    auto& sel = dynamic_cast<TSelectTool&>(ed.ActiveTool());
    ASSERT_TRUE(sel.DraggingHandle());
    ed.MouseMove(ssLeft, {1240, 1260});  // snapped to (1250, 1250): half the height
    EXPECT_EQ(sq->GetCoreBounds().Right, 1500);  // only the XOR image changed so far
    if (escape) {
      EXPECT_TRUE(ed.Key(TEditorKey::Escape, 0));
    }
    ed.MouseUp(TMouseButton::mbLeft, 0, {1240, 1260});
    // Core bounds leave out the pen, so they equal the node coordinates. The top left corner stays
    // fixed while the side shrinks from 500 to 250.
    const TWorldRect b = sq->GetCoreBounds();
    EXPECT_EQ(b.Left, 1000);
    EXPECT_EQ(b.Top, 1000);
    EXPECT_EQ(b.Right, escape ? 1500 : 1250);
    EXPECT_EQ(b.Bottom, escape ? 1500 : 1250);
    EXPECT_EQ(fresh.UndoStack().UndoCount(), escape ? 0u : 1u);
    EXPECT_TRUE(sq->Visible);
  }
}

TEST_F(EditorTest, RoundHandleTurnsTheSelectionInStepsOfTheAngle) {
  TBauteil* r = p.AddObject(Filled(1000, 1000, 1000, 200));
  Click(1500, 1100);
  Click(1500, 1100);  // on the selection: round handles
  ASSERT_EQ(e.EditMode(), emDrehen);

  Press(2028, 1100);  // handle 7, right of the centre: angle 0
  Move(1600, 700);    // about 76 degrees: snapped down to 45
  Move(1500, 600);    // 90 degrees
  Release(1500, 600);
  // The 1000 by 200 shape becomes 200 by 1000 about the same centre: 1500 - 100 and 1500 + 100
  // across, 1100 - 500 and 1100 + 500 down. The comparisons allow a tiny tolerance because turning
  // leaves rounding errors.
  const TWorldRect b = r->GetCoreBounds();  // turned a quarter about (1500, 1100)
  EXPECT_NEAR(double(b.Left), 1400, 1e-6);
  EXPECT_NEAR(double(b.Top), 600, 1e-6);
  EXPECT_NEAR(double(b.Right), 1600, 1e-6);
  EXPECT_NEAR(double(b.Bottom), 1600, 1e-6);
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  // Releasing a handle must not count as a click on the selection, which would switch back to
  // sizing.
  EXPECT_EQ(e.EditMode(), emDrehen);
}

TEST_F(EditorTest, FrameHandlesSurroundTheSelectionSquareOrRound) {
  Square(1000, 1000, 500);
  RecordingCanvas c;
  e.PaintOverlay(c);
  EXPECT_EQ(c.Calls.size(), 0u);  // nothing selected: no frame
  Click(1200, 1200);
  // The canvas needs no Clear here because the first paint recorded nothing; the eight below come
  // from this call alone.
  e.PaintOverlay(c);
  EXPECT_EQ(c.Count(DrawKind::Rectangle), 8);
  const DrawCall* h = c.Last(DrawKind::Rectangle);
  EXPECT_EQ(h->Pen.Mode, TPenMode::Xor);
  EXPECT_EQ(h->Brush.Color, p.MarkerColor());
  EXPECT_EQ(h->Points[1].X - h->Points[0].X, 7);  // Round(350 / 50) world units
  Click(1200, 1200);  // rotating handles
  // Needed for the zero below: the eight square handles of the earlier paint would still be in the
  // record.
  c.Clear();
  e.PaintOverlay(c);
  EXPECT_EQ(c.Count(DrawKind::Ellipse), 8);
  EXPECT_EQ(c.Count(DrawKind::Rectangle), 0);
}

TEST_F(EditorTest, ArrowKeysNudgeTheSelectionAndDeleteRemovesIt) {
  struct Case {
    TEditorKey key;
    TShiftState shift;
    TWorldPoint moved;
  };
  // A plain arrow moves by one grid step of 50, and with Shift by 5, a tenth of it.
  const Case cases[] = {
      {TEditorKey::Left, 0, {-50, 0}},  {TEditorKey::Right, 0, {50, 0}},     {TEditorKey::Up, 0, {0, -50}},
      {TEditorKey::Down, 0, {0, 50}},   {TEditorKey::Left, ssShift, {-5, 0}}, {TEditorKey::Down, ssShift, {0, 5}},
  };
  TBauteil* a = Square(1000, 1000, 500);
  EXPECT_FALSE(e.Key(TEditorKey::Left, 0));  // nothing selected
  Click(1200, 1200);
  std::size_t steps = 0;
  for (const Case& c : cases) {
    // The cases run one after another on the same object, so each move is measured from where the
    // last one left it.
    const TWorldRect b0 = Bounds(a);
    EXPECT_TRUE(e.Key(c.key, c.shift));
    EXPECT_EQ(Bounds(a).Left - b0.Left, c.moved.X);
    EXPECT_EQ(Bounds(a).Top - b0.Top, c.moved.Y);
    // Every key press is an undo step of its own; presses in a row are not merged.
    EXPECT_EQ(p.UndoStack().UndoCount(), ++steps);
  }
  // Not while a drag runs.
  Press(1200, 1200);
  // The six nudges add up to (-5, 5), so the square still lies under the press at (1200, 1200) and
  // this starts a real drag.
  Move(1300, 1200);
  EXPECT_FALSE(e.Key(TEditorKey::Right, 0));
  e.Key(TEditorKey::Escape, 0);
  Release(1300, 1200);

  EXPECT_TRUE(e.Key(TEditorKey::Delete, 0));
  EXPECT_TRUE(p.Bauteile.empty());
  // One more than the nudges: the cancelled drag added no step and the deletion added one.
  EXPECT_EQ(p.UndoStack().UndoCount(), steps + 1);
  EXPECT_FALSE(e.Key(TEditorKey::Delete, 0));
}

// ---- the tool stack ------------------------------------------------------------------

struct RecordingTool : TTool {
  // Borrowed, not owned: the log must outlive the tool. The tests keep it in a local, so the tool
  // has to be off the stack before the test ends, by PopTool, Reset or Undo.
  std::vector<std::string>* log;
  explicit RecordingTool(std::vector<std::string>* l) : log(l) {}
  void Enter(TEditor&) override { log->push_back("enter"); }
  void Leave(TEditor&) override { log->push_back("leave"); }
  void MouseDown(TEditor&, const TEditorMouse& m) override {
    // Logs the raw X and the snapped X, so a press at 1210 reads "down 1210 1200".
    log->push_back("down " + std::to_string(m.Control.X) + " " + std::to_string(Round(m.Snapped.X)));
  }
  void MouseUp(TEditor& e, const TEditorMouse&) override {
    log->push_back("up");
    e.PopTool();  // as a zoom tool ends itself; it must live to the end of the call
    // Reads a member after the tool has been popped. If PopTool destroyed the tool at once, this
    // would touch freed memory.
    log->push_back("still here");
  }
  void Tick(TEditor&) override { log->push_back("tick"); }
};

TEST_F(EditorTest, AToolPushedOverSelectTakesTheEventsAndSelectResumesAfter) {
  TBauteil* a = Square(1000, 1000, 500);
  const TWorldRect b0 = Bounds(a);
  Press(1200, 1200);
  Move(1500, 1200);  // a drag in progress is abandoned by the push
  std::vector<std::string> log;
  // Pushing ends the running drag as Escape does: the square is back in place and visible, with no
  // undo step.
  e.PushTool(std::make_unique<RecordingTool>(&log));
  EXPECT_EQ(e.ToolDepth(), 2u);
  EXPECT_FALSE(e.Busy());
  EXPECT_EQ(Bounds(a).Left, b0.Left);
  EXPECT_TRUE(a->Visible);
  EXPECT_FALSE(p.CanUndo());

  // Clears the selection made by the first press, so that the later check on the square can show
  // that nothing reached the select tool.
  p.DeselectAll();
  Press(1210, 1200);
  e.Tick();
  Release(1210, 1200);
  // "leave" stands between "up" and "still here" because PopTool calls Leave from within the
  // tool's own MouseUp.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down 1210 1200", "tick", "up", "leave", "still here"}));
  EXPECT_FALSE(a->IsMarkiert());  // select saw none of it
  EXPECT_EQ(e.ToolDepth(), 1u);

  Click(1200, 1200);
  EXPECT_TRUE(a->IsMarkiert());
  e.PopTool();  // the mode's own tool stays
  EXPECT_EQ(e.ToolDepth(), 1u);
}

TEST_F(EditorTest, ResetAfterThePanelWasReplacedForgetsTheGesture) {
  Square(1000, 1000, 500);
  Press(1200, 1200);
  Move(1600, 1200);
  std::vector<std::string> log;
  e.PushTool(std::make_unique<RecordingTool>(&log));
  // The push has already ended the drag; Reset must also take off the pushed tool, which leaves
  // the mode's own one.
  e.Reset();
  EXPECT_EQ(e.ToolDepth(), 1u);
  EXPECT_FALSE(e.Busy());
  // The panel's objects are new ones now: the editor holds none of the old.
  p.ClearObjects();
  TBauteil* b = Square(2000, 2000, 500);
  Click(2200, 2200);
  EXPECT_EQ(p.Markierte, (TBauteilList{b}));
}

TEST_F(EditorTest, UndoWaitsForTheGestureAndAnUndoResetsTheEditor) {
  Square(1000, 1000, 500);
  Drag({1200, 1200}, {1400, 1200});
  // Read from the object rather than written as a number, since the outer bounds include the pen.
  const Extended afterFirst = p.Bauteile[0]->GetBounds().Left;
  Press(1400, 1200);
  Move(1600, 1200);
  EXPECT_TRUE(p.Busy());
  // An undo replaces the panel's objects, so it would pull them away from under the drag that is
  // moving them.
  EXPECT_FALSE(p.Undo());  // refused while dragging
  Release(1600, 1200);
  EXPECT_FALSE(p.Busy());
  ASSERT_EQ(p.UndoStack().UndoCount(), 2u);

  std::vector<std::string> log;
  e.PushTool(std::make_unique<RecordingTool>(&log));
  ASSERT_TRUE(p.Undo());  // every object is new now
  // The test does not call Reset itself; the undo alone has to bring the editor back to its base
  // tool.
  EXPECT_EQ(e.ToolDepth(), 1u);
  // Fetched anew because pointers from before the undo are no longer valid. The square is back at
  // 1200 to 1700, so the click at 1500 hits it.
  TBauteil* now = p.Bauteile[0].get();
  EXPECT_EQ(now->GetBounds().Left, afterFirst);
  Click(1500, 1200);
  EXPECT_EQ(p.Markierte, (TBauteilList{now}));
}

TEST_F(EditorTest, ModesStartingFromNoSelectionClearItAndGetTheirOwnTool) {
  Square(1000, 1000, 500);
  Click(1200, 1200);
  e.SetEditMode(emZoom);  // keeps the selection
  EXPECT_EQ(p.SelectionCount(), 1);
  Click(3000, 3000);  // no zoom tool yet: nothing happens
  EXPECT_EQ(p.SelectionCount(), 1);
  e.SetEditMode(emPoint);
  EXPECT_EQ(p.SelectionCount(), 0);
  Click(3020, 2990);
  // 3020 / 50 is 60.4 and 2990 / 50 is 59.8; both snap to 60 steps, or 3000.
  EXPECT_EQ(p.Merkpunkt, (TWorldPoint{3000, 3000}));
  RecordingCanvas c;
  e.PaintOverlay(c);
  const DrawCall* disc = c.Last(DrawKind::Ellipse);
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->Brush.Color, clRed);
  // 400 / 50 is 8, and half of that is 4, so the disc starts at 3000 - 4.
  EXPECT_EQ(disc->Points[0], (TPoint{2996, 2996}));  // Round(400 / 50) / 2 around the point
  e.SetEditMode(emStandard);
  c.Clear();
  e.PaintOverlay(c);
  EXPECT_EQ(c.Count(DrawKind::Ellipse), 0);
}

TEST_F(EditorTest, RightButtonAsksForTheMenuUnlessDragging) {
  Square(1000, 1000, 500);
  int popups = 0;
  p.OnPopupRequest.SubscribeForever([&](TPlatine&) { ++popups; });
  Press(3000, 3000, 0, TMouseButton::mbRight);
  EXPECT_EQ(popups, 1);
  Press(1200, 1200);
  Move(1400, 1200);
  // This press carries no ssLeft, so the editor has to know from its own state that a drag is
  // running.
  Press(1400, 1200, 0, TMouseButton::mbRight);
  EXPECT_EQ(popups, 1);
}

}  // namespace
