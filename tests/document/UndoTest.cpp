// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: the step lists, the change scope every command goes through,
// and what a restore leaves behind (no pointer into the replaced objects).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocTestUtil.h"
#include "document/Gruppieren.h"
#include "document/PlatinenModel.h"
#include "document/RasterModel.h"
#include "document/Undo.h"
#include "document/View.h"
#include "objects/AutoPolygon.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Rechteck.h"

namespace {

// Runs panel commands and compares the panel's serialized record before and after, so a restore
// counts as right only if it gives back the same bytes. The two UndoCommands tests share one table
// of commands, each row run on a new panel from BuildPanel, with Select choosing objects by index
// and Listener counting events. The step tests use ChangeWidth for a recorded change that is easy
// to read off, or feed TUndoStack one-byte steps directly. The last tests nest and cancel change
// scopes and check that selection, current object and listeners let go of replaced objects.
std::unique_ptr<TRechteck> MakeRect(Extended x, Extended y, Extended w, Extended h) {
  auto r = std::make_unique<TRechteck>();
  r->AddNode({x, y});
  r->AddNode({x + w, y});
  r->AddNode({x + w, y + h});
  r->AddNode({x, y + h});
  return r;
}

// A 200 x 160 mm panel with four rectangles off the grid, a line and a drill
// hole. The panel is read back from its own record first, so that what undo
// restores compares byte for byte with what the fixture starts from.
void BuildPanel(TPlatine& p) {
  TPlatine src;
  src.SetPanelSize(10000, 8000);
  src.SetFangraster(500);
  for (int i = 0; i < 4; ++i) src.AddObject(MakeRect(1030 + 1700.0L * i, 270 + 310.0L * i, 900 + 100.0L * i, 600));
  src.AddObject(MakeLine({{330, 6120}, {4470, 7010}}));
  auto hole = std::make_unique<TBohrung>();
  hole->Durchmesser = 300;
  hole->MoveBy({7210, 5160});
  src.AddObject(std::move(hole));
  TBackupStream s;
  {
    // The inner block destroys the writer before RestoreSnapshot reads the stream, so writing is
    // over by then.
    TWriter w(s);
    src.WriteToStream(s, w, false);
  }
  p.RestoreSnapshot(s);
  // The setup has to leave the undo list empty: NestedScopesMakeOneStepAndOneNotification expects
  // a count of exactly 1 after its own change.
  p.ResetAfterReplace();
}

// Objects are selected in the order given, and the last one becomes the current object, which
// AlignToCurrent takes as its reference. An empty list leaves nothing selected.
void Select(TPlatine& p, std::initializer_list<int> which) {
  p.DeselectAll();
  for (int i : which) p.SetSelected(p.Bauteile[std::size_t(i)].get(), true);
  p.UpdateSizer();
}

// Counts the events a change should and should not send.
struct Listener {
  // The callbacks capture this, so a Listener must stay at its address for as long as the panel
  // may send events. A copy would stay at its old counts while the original went on counting.
  explicit Listener(TPlatine& p) {
    p.OnModified.SubscribeForever([this](TPlatine&) { ++modified; });
    p.OnPanelReplaced.SubscribeForever([this](TPlatine&) { ++replaced; });
  }
  int modified = 0, replaced = 0;
};

struct CommandCase {
  const char* name;
  bool needsSelection;  // with nothing selected it must change nothing
  // Runs before the record, step count and listeners are set up, so a step made here is not
  // charged to the command. Ungroup needs this, as its group has to exist first.
  std::function<void(TPlatine&)> prepare;  // beyond selecting objects 1, 2 and 3
  std::function<void(TPlatine&)> run;
};

// A row with needsSelection set runs in both UndoCommands tests, any other row only in the first.
// A new command needs just a row here to be covered.
std::vector<CommandCase> Commands() {
  auto none = [](TPlatine&) {};
  return {
      {"DeleteSelected", true, none, [](TPlatine& p) { p.DeleteSelected(); }},
      {"DeleteObject", false, none, [](TPlatine& p) { p.DeleteObject(p.Bauteile[4].get()); }},
      {"BringToFront", true, none, [](TPlatine& p) { p.BringToFront(); }},
      {"SendToBack", true, none, [](TPlatine& p) { p.SendToBack(); }},
      {"ApplyAttributes", true, [](TPlatine& p) { p.StiftParams.Farbe = clRed; },
       [](TPlatine& p) { p.ApplyAttributes(p.AttributeChangeOf(atStiftFarbe)); }},
      {"SetMachining", true, none, [](TPlatine& p) { p.SetMachining(2); }},
      {"SetSmoothing", true, none, [](TPlatine& p) { p.SetSmoothing(3, 100); }},
      {"AlignToCurrent", true, none, [](TPlatine& p) { p.AlignToCurrent(1); }},
      {"RotateSelection", true, none, [](TPlatine& p) { p.RotateSelection(30); }},
      {"MirrorSelection", true, none, [](TPlatine& p) { p.MirrorSelection(true); }},
      {"FitSelection", true, none,
       [](TPlatine& p) {
         const TWorldRect b = p.SelectionBounds(true);
         // The top left corner stays and the box grows by 1000 and 500, so the two axes are scaled
         // by different factors.
         p.FitSelection(b, {b.Left, b.Top, b.Right + 1000, b.Bottom + 500});
       }},
      {"SnapSelectionToGrid", true, none, [](TPlatine& p) { p.SnapSelectionToGrid(true, 0); }},
      {"DistributeSelection", true, none, [](TPlatine& p) { p.DistributeSelection(true, 0, 2, 1500); }},
      {"PasteFromStream", false, none,
       [](TPlatine& p) {
         // Selecting and copying happen inside the counted command. The expected single step and
         // single modified event thus also show that neither adds one of its own.
         Select(p, {0});
         TMemoryStream clip;
         {
           TWriter w(clip);
           p.WriteToStream(clip, w, true);
         }
         p.PasteFromStream(clip);
       }},
      {"GroupSelection", true, none, [](TPlatine& p) { GroupSelection(p); }},
      {"CombineSelection", true, none, [](TPlatine& p) { CombineSelection(p); }},
      {"Ungroup", true, [](TPlatine& p) { GroupSelection(p); }, [](TPlatine& p) { Ungroup(p); }},
      {"Uncombine", true, [](TPlatine& p) { CombineSelection(p); }, [](TPlatine& p) { Uncombine(p); }},
      {"InsertCutout", false, none,
       [](TPlatine& p) {
         auto g = std::make_unique<TGruppe>();
         g->AddMember(MakeLine({{0, 0}, {500, 500}}));
         InsertCutout(p, std::move(g), {2000, 2000});
       }},
      {"InsertAutoPolygon", false, none,
       [](TPlatine& p) {
         TAutoPolygonSettings s;
         s.Count = 5;
         s.RadiusMm = 12;
         InsertAutoPolygon(p, s);
       }},
      {"ApplyPlatinenFields", false, none,
       [](TPlatine& p) {
         // Starting from the panel's present fields keeps the ones not set below. The width is in
         // mm here, so 250 turns 10000 into 12500 world units.
         TPlatinenFields f = PlatinenFieldsFromPanel(p);
         f.Breite = 250;
         f.Farbe = clBlue;
         ApplyPlatinenFields(p, f, true);
       }},
      {"ApplyRasterFields", false, none,
       [](TPlatine& p) {
         TRasterFields f = RasterFieldsFromPanel(p);
         f.Fang = 2.5;
         f.Sichtbar = true;
         // Checked on the spot because run returns nothing to the test.
         EXPECT_TRUE(ApplyRasterFields(p, f));
       }},
  };
}

TEST(UndoCommands, EachCommandIsOneStepThatUndoAndRedoReplay) {
  for (const CommandCase& c : Commands()) {
    SCOPED_TRACE(c.name);
    TPlatine p;
    BuildPanel(p);
    Select(p, {1, 2, 3});
    c.prepare(p);
    // The flag, the step count and the record are all taken after prepare, so what follows
    // measures the command alone.
    p.Geaendert = false;
    const std::size_t stepsBefore = p.UndoStack().UndoCount();
    const std::vector<std::uint8_t> before = RecordOf(p);
    Listener events(p);

    c.run(p);
    const std::vector<std::uint8_t> after = RecordOf(p);
    // Without a real change the comparisons after undo and redo would pass while proving nothing.
    EXPECT_NE(after, before) << "the command changed nothing";
    EXPECT_EQ(p.UndoStack().UndoCount(), stepsBefore + 1);
    EXPECT_EQ(events.modified, 1);
    EXPECT_TRUE(p.Geaendert);
    // The step is the panel as it was before the command, not after.
    ASSERT_TRUE(p.Undo());
    EXPECT_EQ(RecordOf(p), before);
    ASSERT_TRUE(p.Redo());
    EXPECT_EQ(RecordOf(p), after);
    // One event from Undo and one from Redo; the command itself must not have announced replaced
    // objects.
    EXPECT_EQ(events.replaced, 2);
  }
}

TEST(UndoCommands, WithNothingSelectedASelectionCommandRecordsNothing) {
  for (const CommandCase& c : Commands()) {
    if (!c.needsSelection) continue;
    SCOPED_TRACE(c.name);
    TPlatine p;
    BuildPanel(p);
    // Unlike in the test above, prepare runs here with nothing selected, so for Ungroup and
    // Uncombine there is no group or combination to take apart either.
    c.prepare(p);
    Select(p, {});
    p.Geaendert = false;
    const std::size_t stepsBefore = p.UndoStack().UndoCount();
    const std::vector<std::uint8_t> before = RecordOf(p);
    Listener events(p);
    c.run(p);
    EXPECT_EQ(RecordOf(p), before);
    EXPECT_EQ(p.UndoStack().UndoCount(), stepsBefore);
    EXPECT_EQ(events.modified, 0);
    EXPECT_FALSE(p.Geaendert);
  }
}

// ---- the step lists ------------------------------------------------------------

// One recorded change: the panel width becomes `w`.
void ChangeWidth(TPlatine& p, Extended w) {
  // The step is complete when the scope ends, so the resize has to happen inside it.
  TChangeScope scope(p);
  p.SetPanelSize(w, p.Hoehe);
}

TEST(UndoSteps, ThirtyChangesKeepTheNewestTwentyFive) {
  TPlatine p;
  p.SetPanelSize(1000, 1000);
  // The widths run from 1100 to 4000. Each step holds the width before its change, so the five
  // dropped ones are 1000 to 1400.
  for (int i = 1; i <= 30; ++i) ChangeWidth(p, 1000 + 100 * i);
  EXPECT_EQ(p.UndoStack().UndoCount(), TUndoStack::MaxUndo);
  int undone = 0;
  while (p.Undo()) ++undone;
  EXPECT_EQ(undone, 25);
  // Changes 6 to 30 can be undone; the state before change 6 is that after change 5.
  EXPECT_EQ(p.Breite, 1500);
  EXPECT_EQ(p.UndoStack().RedoCount(), 25u);
  int redone = 0;
  while (p.Redo()) ++redone;
  EXPECT_EQ(redone, 25);
  EXPECT_EQ(p.Breite, 4000);
  // Redoing fills the undo list up to its limit again without pushing a step out.
  EXPECT_EQ(p.UndoStack().UndoCount(), TUndoStack::MaxUndo);
}

TEST(UndoSteps, ANewChangeAfterUndoDropsTheRedoSteps) {
  TPlatine p;
  ChangeWidth(p, 2000);
  ChangeWidth(p, 3000);
  ASSERT_TRUE(p.Undo());
  ASSERT_TRUE(p.CanRedo());
  ChangeWidth(p, 4000);
  EXPECT_FALSE(p.CanRedo());
  EXPECT_FALSE(p.Redo());
  EXPECT_EQ(p.Breite, 4000);
  ASSERT_TRUE(p.Undo());
  // The list led from 2000 to 3000 and, after the undo, from 2000 to 4000. Coming back to 2000
  // shows that the abandoned 3000 is in neither list.
  EXPECT_EQ(p.Breite, 2000);
}

TEST(UndoSteps, UndoRestoresThePanelSizeUnitAndControlSize) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  TPanelView v(p);
  v.SetZoom(2);
  int width = 0, unitEvents = 0;
  v.OnResize = [&](int w, int) { width = w; };
  p.OnEinheitChange.SubscribeForever([&](TPlatine&) { ++unitEvents; });
  TPlatinenFields f = PlatinenFieldsFromPanel(p);
  f.Breite = 10;  // inch
  f.Hoehe = 150;
  f.BreiteEinheit = lmINCH;
  ApplyPlatinenFields(p, f, true);
  // 10 inch are 254 mm, and at 50 world units per mm that makes 12700.
  ASSERT_EQ(p.Breite, 12700);  // 254 mm
  ASSERT_EQ(p.Einheit(), lmINCH);
  // Applying the fields has already switched the unit once; from here only events of the undo
  // count.
  unitEvents = 0;

  ASSERT_TRUE(p.Undo());
  EXPECT_EQ(p.Breite, 5000);
  EXPECT_EQ(p.Hoehe, 5000);
  EXPECT_EQ(p.Einheit(), lmMM);
  EXPECT_EQ(unitEvents, 1);
  // 5000 units at zoom 2 are 200 pixels, plus 4 gives 204. The apply had reported 508 + 4 = 512,
  // so the undo must have sent a resize of its own.
  EXPECT_EQ(width, Round(5000 * 2 / 50.0L) + 4);
  EXPECT_EQ(v.ControlWidth(), width);
  EXPECT_EQ(v.Zoom(), 2);  // the view is not part of a step
}

TEST(UndoSteps, RefusedWhileBusyOrInsideAChange) {
  TPlatine p;
  ChangeWidth(p, 2000);
  p.SetBusy(true);
  EXPECT_FALSE(p.Undo());
  EXPECT_EQ(p.Breite, 2000);
  p.SetBusy(false);
  {
    TChangeScope scope(p);
    // An open scope makes the panel busy, which is why undo is refused in the middle of a change.
    EXPECT_TRUE(p.Busy());
    EXPECT_FALSE(p.Undo());
  }
  ASSERT_TRUE(p.Undo());
  p.SetBusy(true);
  EXPECT_FALSE(p.Redo());
  // A refused redo leaves its step in the list for later.
  EXPECT_TRUE(p.CanRedo());
}

TEST(UndoSteps, StackMovesOneStepBetweenTheLists) {
  TUndoStack s;
  auto step = [](std::uint8_t tag) { return std::make_unique<TBackupStream>(std::vector<std::uint8_t>{tag}); };
  s.Push(step(1));
  s.Push(step(2));
  // The caller hands in the current state, here 3, which goes to the redo list, and gets the
  // newest undo step, 2. Undo then holds 1 and redo holds 3.
  std::unique_ptr<TBackupStream> back = s.StepBack(step(3));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Bytes(), (std::vector<std::uint8_t>{2}));
  EXPECT_EQ(s.NewestRedo()->Bytes(), (std::vector<std::uint8_t>{3}));
  // The mirror image: state 4 goes to the undo list and 3 comes back, leaving 1 and 4 to undo and
  // nothing to redo.
  std::unique_ptr<TBackupStream> fwd = s.StepForward(step(4));
  EXPECT_EQ(fwd->Bytes(), (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(s.NewestUndo()->Bytes(), (std::vector<std::uint8_t>{4}));
  EXPECT_FALSE(s.CanRedo());
  s.DropNewest();
  EXPECT_EQ(s.NewestUndo()->Bytes(), (std::vector<std::uint8_t>{1}));
  s.DropNewest();
  EXPECT_EQ(s.StepBack(step(5)), nullptr);
  EXPECT_FALSE(s.CanRedo());  // nothing to undo: the current state is not kept either
}

// ---- the change scope -------------------------------------------------------------

TEST(ChangeScope, NestedScopesMakeOneStepAndOneNotification) {
  TPlatine p;
  BuildPanel(p);
  Select(p, {0, 1});
  Listener events(p);
  int repaints = 0;
  TPanelView v(p);
  v.OnInvalidateRect = [&](const TRect&) { ++repaints; };
  {
    TChangeScope outer(p);
    // Both commands open a scope of their own; inside the outer one these must neither record nor
    // notify separately.
    p.RotateSelection(90);
    p.MirrorSelection(false);
    EXPECT_EQ(events.modified, 0);  // nothing is told before the change is complete
  }
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_EQ(events.modified, 1);
  EXPECT_GT(repaints, 0);
  ASSERT_TRUE(p.Undo());
  EXPECT_FALSE(p.CanUndo());
}

TEST(ChangeScope, CancelLeavesListsFlagAndListenersAlone) {
  TPlatine p;
  ChangeWidth(p, 2000);
  ChangeWidth(p, 3000);
  // Leaves one step in each list, so a change to either one by the cancelled scope would show.
  ASSERT_TRUE(p.Undo());
  p.Geaendert = false;
  Listener events(p);
  {
    TChangeScope scope(p);
    scope.Cancel();
  }
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
  EXPECT_EQ(p.UndoStack().RedoCount(), 1u);  // a called-off change keeps what can be redone
  EXPECT_FALSE(p.Geaendert);
  EXPECT_EQ(events.modified, 0);

  // An outer scope that calls itself off still records what an inner one changed.
  {
    TChangeScope outer(p);
    ChangeWidth(p, 5000);
    outer.Cancel();
  }
  // The inner change to 5000 adds its step although the outer scope was cancelled, and a single
  // undo leads back to 2000.
  EXPECT_EQ(p.UndoStack().UndoCount(), 2u);
  EXPECT_EQ(events.modified, 1);
  ASSERT_TRUE(p.Undo());
  EXPECT_EQ(p.Breite, 2000);
}

// ---- after a restore ------------------------------------------------------------------

TEST(UndoRestore, NothingPointsIntoTheReplacedObjects) {
  TPlatine p;
  BuildPanel(p);
  Select(p, {0, 2, 3});
  // Points at the hole, which is not selected, so clearing the selection alone would not reset
  // this pointer.
  p.InArbeit = p.Bauteile[5].get();
  // A listener like the object tree: it keeps the current object and looks at
  // it on every event until the panel tells it the objects were replaced.
  TBauteil* shown = nullptr;
  // If an event came after the old objects were freed but before OnPanelReplaced, this call would
  // go through a dangling pointer.
  auto look = [&](TPlatine&) {
    if (shown) (void)shown->GetBounds();
  };
  for (TPlatine::Event* e : {&p.OnMyClick, &p.OnChange, &p.OnBtMarkieren, &p.OnNeuesBauteil, &p.OnUpdateSizer,
                             &p.OnEinheitChange, &p.OnModified})
    e->SubscribeForever(look);
  // By the time this event arrives the selection and the current object must already be empty,
  // since a handler may read them at once.
  p.OnPanelReplaced.SubscribeForever([&](TPlatine& sender) {
    shown = nullptr;
    EXPECT_TRUE(sender.Markierte.empty());
    EXPECT_EQ(sender.AktBauteil, nullptr);
  });
  shown = p.AktBauteil;
  ASSERT_NE(shown, nullptr);
  p.RotateSelection(45);
  shown = p.AktBauteil;

  ASSERT_TRUE(p.Undo());
  EXPECT_TRUE(p.Markierte.empty());
  EXPECT_EQ(p.AktBauteil, nullptr);
  EXPECT_EQ(p.InArbeit, nullptr);
  EXPECT_TRUE(p.SelectionShown);
  for (const auto& b : p.Bauteile) EXPECT_FALSE(b->IsMarkiert());
  // Using the selection and the current object now touches only new objects.
  p.SelectAll();
  p.SetSelected(p.Bauteile[1].get(), true);
  p.AlignToCurrent(2);
  p.RotateSelection(10);
  EXPECT_EQ(p.SelectionBounds(true).Left, p.SelectionBounds(false).Left);
  p.DeleteSelected();
  EXPECT_TRUE(p.Bauteile.empty());
  // The undo brings the deleted objects back as new ones and the redo replaces them again, so both
  // directions run with pointers that were in use shortly before.
  ASSERT_TRUE(p.Undo());
  ASSERT_TRUE(p.Redo());
  EXPECT_TRUE(p.Bauteile.empty());
}

TEST(UndoRestore, TheNameIsNotPartOfAStep) {
  TPlatine p;
  p.Plattenname = "Before";
  ChangeWidth(p, 2000);
  p.Plattenname = "Renamed";
  ASSERT_TRUE(p.Undo());
  EXPECT_EQ(p.Plattenname, "Renamed");
  // 30000 is the width a new panel starts with; nothing set another one before the recorded
  // change.
  EXPECT_EQ(p.Breite, 30000);
}

}  // namespace
