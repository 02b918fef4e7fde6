// SPDX-License-Identifier: GPL-3.0-or-later
// What a start reads and a close writes: the start project's choice, the
// settings taken over from the file, and the settings written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/StartUp.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"

namespace fs = std::filesystem;

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tafel_start_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "fpl");
    fs::create_directories(dir / "user");
    SetUserDirForTests((dir / "user").string());
    Sprache = 1;
  }
  void TearDown() override {
    Sprache = 0;
    SetUserDirForTests("");
    fs::remove_all(dir);
  }
  std::string Touch(const fs::path& p) {
    std::ofstream(p) << "x";
    return p.string();
  }
  fs::path dir;
  ScriptedPrompts prompts;
};

TEST_F(StartUpTest, StartProjectChoice) {
  const std::string withBlanks = Touch(dir / "my front panel.fpl");
  const std::string data = (dir / "data").string() + "/";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string editfile;
    bool example;  // an example project is installed
    std::deque<TAnswer> answers;
    std::string open, last;
    bool asked;
  } cases[] = {
      {"blanks without quotes", {dir.string() + "/my", "front", "panel.fpl"}, "/x/last.fpl", true, {},
       withBlanks, withBlanks, false},
      {"argument no file: last file asked, yes", {"/nowhere.fpl"}, withBlanks, false, {TAnswer::Yes},
       withBlanks, withBlanks, true},
      {"last file, no: empty project, the name kept", {}, withBlanks, false, {TAnswer::No}, "", withBlanks,
       true},
      {"last file gone: default name in its folder", {}, (dir / "gone.fpl").string(), false, {}, "",
       (dir / "New_Tafelschmiede_project.FPL").string(), false},
      {"first start: example without a question", {}, "", true, {}, data + "fpl/Examples.fpl",
       data + "fpl/Examples.fpl", false},
      {"first start, no example", {}, "", false, {}, "", data + "FPL/Examples.fpl", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In a folder named in another case than the program asks for.
    fs::remove_all(dir / "data" / "fpl");
    if (c.example) {
      fs::create_directories(dir / "data" / "fpl");
      Touch(dir / "data" / "fpl" / "Examples.fpl");
    }
    prompts.log.clear();
    prompts.answers = c.answers;
    const TStartChoice got = ChooseStartProject(c.args, c.editfile, data, "New_Tafelschmiede_project.FPL", prompts);
    EXPECT_EQ(got.Open, c.open);
    EXPECT_EQ(got.LastFileName, c.last);
    ASSERT_EQ(prompts.log.size(), c.asked ? 1u : 0u);
    if (c.asked) { EXPECT_EQ(prompts.log[0].text, "Load last edited project file \"my front panel.fpl\" ?"); }
  }
}

TEST_F(StartUpTest, ReadsTheStartSettingsAndWritesTheCloseSettingsBack) {
  IniFile& ini = Settings();
  TStartState fresh = ReadStartSettings(ini);
  EXPECT_EQ(fresh.LibColour, 0xC0C0C0u);
  EXPECT_EQ(fresh.BohrDM, 150);
  EXPECT_TRUE(fresh.Autosave.Aktiv);
  EXPECT_EQ(fresh.Autosave.Intervall, 10);
  EXPECT_TRUE(fresh.Recent.Entries().empty());
  EXPECT_EQ(fresh.NewProjectPath, (dir / "user").string() + "/New_Tafelschmiede_project.FPL");

  ini.WriteInteger("Tafelschmiede", "LibColour", 0x102030);
  ini.WriteFloat("Tafelschmiede", "BohrDM", 250);
  ini.WriteString("MRU", "MRU0", "/a/Zwei.fpl");
  ini.WriteString("MRU", "MRU1", "/a/Eins.fpl");
  TCloseState close;
  close.UpdateInfo = true;
  close.LastFileName = "/a/Zwei.fpl";
  close.Treeview = false;
  close.Autosave.Aktiv = false;
  close.Autosave.Intervall = 3;
  close.LibIndex = 4;
  ASSERT_TRUE(StoreCloseState(ini, close));

  const IniFile again(ini.FileName());
  const TStartState s = ReadStartSettings(again);
  EXPECT_EQ(s.LibColour, 0x102030u);
  EXPECT_EQ(s.BohrDM, 250);
  EXPECT_TRUE(s.UpdateInfo);
  EXPECT_FALSE(s.Treeview);
  EXPECT_FALSE(s.Autosave.Aktiv);
  EXPECT_EQ(s.Autosave.Intervall, 3);
  EXPECT_EQ(s.LibIndex, 4);
  EXPECT_EQ(s.Recent.Entries(), (std::vector<std::string>{"/a/Zwei.fpl", "/a/Eins.fpl"}));
  EXPECT_EQ(again.ReadString("Tafelschmiede", "Editfile", ""), "/a/Zwei.fpl");
}

TEST_F(StartUpTest, ASettingsFileThatCannotBeWrittenIsReported) {
  // A folder in the file's place: every write fails, none is skipped silently.
  fs::create_directories(dir / "blocked.ini" / "x");
  IniFile ini((dir / "blocked.ini").string());
  EXPECT_FALSE(StoreCloseState(ini, TCloseState{}));
}

}  // namespace
