// SPDX-License-Identifier: GPL-3.0-or-later
// The command table: its mechanics, the standard commands' texts and keys, and
// the enabled rules against the selection, the undo lists and the panel count.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "DocTestUtil.h"
#include "document/Commands.h"
#include "document/Gruppieren.h"
#include "document/Undo.h"

namespace {

TEST(CommandTable, RunsOnlyWhatItsRuleAllowsAndReportsEveryState) {
  TCommandTable t;
  bool allowed = false, on = false;
  int runs = 0;
  TCommand guarded;
  guarded.Name = "actGuarded";
  guarded.Run = [&] { ++runs; };
  guarded.Enabled = [&] { return allowed; };
  t.Add(guarded);
  TCommand toggle;
  toggle.Name = "actToggle";
  toggle.Checkable = true;
  toggle.Checked = [&] { return on; };
  toggle.Run = [&] { on = !on; };
  t.Add(toggle);
  TCommand bare;
  bare.Name = "actBare";  // no handler yet
  t.Add(bare);

  EXPECT_FALSE(t.Execute("actGuarded"));
  allowed = true;
  EXPECT_TRUE(t.Execute("actGuarded"));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(t.Execute("actBare"));
  EXPECT_FALSE(t.Execute("actMissing"));
  EXPECT_TRUE(t.Execute("actToggle"));

  const auto states = t.Evaluate();
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0].Command->Name, "actGuarded");
  EXPECT_TRUE(states[0].Enabled);
  EXPECT_TRUE(states[1].Checked);
  EXPECT_FALSE(states[2].Enabled);
  t.SetHandler("actBare", [&] { runs += 10; });
  EXPECT_TRUE(t.Execute("actBare"));
  EXPECT_EQ(runs, 11);

  EXPECT_THROW(t.Add(guarded), std::logic_error);
  EXPECT_THROW(t.SetHandler("actMissing", [] {}), std::logic_error);
}

TEST(StandardCommands, EveryCommandHasItsTextsAndNoKeyIsTakenTwice) {
  TProjekt p;
  TCommandTable t;
  AddStandardCommands(t, p);
  std::map<std::string, std::string> keyOwner;
  for (const TCommand& c : t.All()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Name.rfind("act", 0), 0u);
    for (const char* text : {c.Caption.De, c.Caption.En, c.Caption.Fr}) EXPECT_FALSE(std::string(text).empty());
    for (const std::string& k : c.Shortcuts) {
      const auto [it, fresh] = keyOwner.emplace(k, c.Name);
      EXPECT_TRUE(fresh) << k << " is also " << it->second;
    }
    EXPECT_EQ(c.Checkable, bool(c.Checked));
  }
  // The keys the menus have always had.
  const std::pair<const char*, const char*> keys[] = {
      {"actNew", "Ctrl+N"}, {"actOpen", "F3"},      {"actSave", "F2"},         {"actSaveAs", "F4"},
      {"actUndo", "Ctrl+Z"}, {"actRedo", "Ctrl+Y"}, {"actAddPanel", "F5"},     {"actDuplicatePanel", "F6"},
      {"actDeletePanel", "F7"}, {"actGroup", "Ctrl+G"}, {"actPanelProps", "Ctrl+F"}, {"actInfo", "F10"}};
  for (const auto& [name, key] : keys) {
    const TCommand* c = t.Find(name);
    ASSERT_NE(c, nullptr) << name;
    ASSERT_FALSE(c->Shortcuts.empty()) << name;
    EXPECT_EQ(c->Shortcuts[0], key) << name;
  }
  // Beside them, the keys users bring from every other desktop program.
  const std::pair<const char*, const char*> common[] = {
      {"actOpen", "Ctrl+O"}, {"actSave", "Ctrl+S"}, {"actSaveAs", "Ctrl+Shift+S"}, {"actRedo", "Ctrl+Shift+Z"}};
  for (const auto& [name, key] : common) {
    const TCommand* c = t.Find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_NE(std::find(c->Shortcuts.begin(), c->Shortcuts.end(), key), c->Shortcuts.end()) << name << " " << key;
  }
}

// A project of two panels; the current one holds two lines and a group of two.
class StandardRules : public ::testing::Test {
 protected:
  void SetUp() override {
    p.Reset();
    p.AddPanel();
    AddStandardCommands(t, p);
    // Handlers of the window's commands: nothing, so that only the rules decide.
    for (const TCommand& c : t.All())
      if (!c.Run) t.SetHandler(c.Name, [] {});
    panel = p.Current();
    a = panel->AddObject(MakeLine({{0, 0}, {500, 500}}));
    b = panel->AddObject(MakeLine({{0, 500}, {500, 0}}));
    panel->AddObject(MakeLine({{100, 100}, {200, 100}}));
    panel->AddObject(MakeLine({{100, 200}, {200, 200}}));
    panel->SetSelected(panel->Bauteile[2].get(), true);
    panel->SetSelected(panel->Bauteile[3].get(), true);
    GroupSelection(*panel);
    group = panel->Bauteile.back().get();
    panel->DeselectAll();
    panel->UndoStack().Clear();  // the grouping above is no step of the tests
  }
  void Select(std::initializer_list<TBauteil*> objs) {
    panel->DeselectAll();
    for (TBauteil* o : objs) panel->SetSelected(o, true);
  }
  std::set<std::string> Enabled(std::initializer_list<const char*> names) {
    std::set<std::string> on;
    for (const char* n : names)
      if (t.IsEnabled(*t.Find(n))) on.insert(n);
    return on;
  }

  TProjekt p;
  TCommandTable t;
  TPlatine* panel = nullptr;
  TBauteil *a = nullptr, *b = nullptr, *group = nullptr;
};

TEST_F(StandardRules, SelectionDecidesTheArrangeAndZoomCommands) {
  const std::initializer_list<const char*> names = {
      "actGroup",   "actUngroup",   "actCombine",   "actUncombine",  "actToFront",     "actMirrorTopBottom",
      "actRotateLeft", "actSmoothSpline", "actZoomMarked", "actZoomAll", "actSave", "actAlignLeft", "actDistribute"};
  struct Case {
    const char* what;
    std::vector<TBauteil*> selection;
    std::set<std::string> enabled;
  } cases[] = {
      {"nothing", {}, {"actZoomAll", "actSave"}},
      {"one line", {nullptr}, {"actToFront", "actMirrorTopBottom", "actRotateLeft", "actSmoothSpline",
                               "actZoomMarked", "actZoomAll", "actSave"}},
      {"two lines", {nullptr, nullptr}, {"actGroup", "actCombine", "actToFront", "actMirrorTopBottom", "actAlignLeft", "actDistribute",
                                         "actRotateLeft", "actSmoothSpline", "actZoomMarked", "actZoomAll",
                                         "actSave"}},
      {"the group", {group}, {"actUngroup", "actToFront", "actMirrorTopBottom", "actRotateLeft",
                              "actSmoothSpline", "actZoomMarked", "actZoomAll", "actSave"}},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The lines are a and b in the order given.
    TBauteil* lines[] = {a, b};
    for (std::size_t i = 0; i < k.selection.size(); ++i)
      if (!k.selection[i]) k.selection[i] = lines[i];
    panel->DeselectAll();
    for (TBauteil* o : k.selection) panel->SetSelected(o, true);
    EXPECT_EQ(Enabled(names), k.enabled);
  }
  // An empty panel: nothing to zoom to.
  p.SetCurrent(0);
  EXPECT_EQ(Enabled({"actZoomAll", "actZoomMarked"}), std::set<std::string>{});
}

TEST_F(StandardRules, UndoRedoAndPanelOrderFollowTheProject) {
  EXPECT_EQ(Enabled({"actUndo", "actRedo"}), std::set<std::string>{});
  Select({a});
  ASSERT_TRUE(t.Execute("actMirrorTopBottom"));
  EXPECT_EQ(Enabled({"actUndo", "actRedo"}), std::set<std::string>{"actUndo"});
  ASSERT_TRUE(t.Execute("actUndo"));
  EXPECT_EQ(Enabled({"actUndo", "actRedo"}), std::set<std::string>{"actRedo"});
  ASSERT_TRUE(t.Execute("actRedo"));

  // Two panels: the last can go first; one panel: none of the three.
  const std::initializer_list<const char*> order = {"actDeletePanel", "actPanelToLeft", "actPanelToRight"};
  EXPECT_EQ(Enabled(order).size(), 3u);
  TPlatine* second = p.Current();
  ASSERT_TRUE(t.Execute("actPanelToLeft"));
  EXPECT_EQ(p.PanelAt(0), second);
  EXPECT_EQ(p.Current(), second);
  ASSERT_TRUE(t.Execute("actPanelToRight"));
  EXPECT_EQ(p.PanelAt(1), second);
  p.DeleteCurrent();
  EXPECT_EQ(Enabled(order), std::set<std::string>{});
  EXPECT_FALSE(t.Execute("actPanelToLeft"));
}

TEST_F(StandardRules, CoreHandlersChangeTheCurrentPanel) {
  Select({a, b});
  ASSERT_TRUE(t.Execute("actGroup"));
  ASSERT_EQ(panel->SelectionCount(), 1);
  EXPECT_TRUE(panel->Markierte[0]->IsGroup());
  ASSERT_TRUE(t.Execute("actUngroup"));
  EXPECT_EQ(panel->SelectionCount(), 2);
  Select({a});
  ASSERT_TRUE(t.Execute("actToBack"));
  EXPECT_EQ(panel->Bauteile.front().get(), a);
  ASSERT_TRUE(t.Execute("actToFront"));
  EXPECT_EQ(panel->Bauteile.back().get(), a);
  // A command on another current panel acts there.
  p.SetCurrent(0);
  EXPECT_FALSE(t.Execute("actToFront"));
}

}  // namespace
