// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "foundation/Geometry.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"

namespace {

// Checks how the program, data, user and settings paths and the start language are found, in a
// temporary tree built for each test. Tests create folders and files with MakeDir and MakeFile,
// point the ForTests overrides at them and then ask for a path. The answers follow the folders and
// environment of the moment, so many tests change one thing and ask again. The overrides, the
// environment and Sprache belong to the whole process, so TearDown resets them before the next
// test.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tafel_paths_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = std::string(tmpl) + "/";
    savedSprache_ = Sprache;
    // Only variables that are set get an entry, so an unset one is not later restored as an empty
    // string.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
      if (const char* v = std::getenv(name)) savedEnv_.emplace_back(name, v);
  }
  void TearDown() override {
    SetProgramDirForTests("");
    SetDataDirForTests("");
    SetUserDirForTests("");
    Sprache = savedSprache_;
    // Removed first, so that it comes back only if it was set before the test.
    unsetenv("XDG_CONFIG_HOME");
    for (const auto& [name, value] : savedEnv_) setenv(name.c_str(), value.c_str(), 1);
    std::system(("rm -rf '" + root_ + "'").c_str());
  }
  // Makes one level only, so parents have to be created first.
  void MakeDir(const std::string& rel) { ASSERT_EQ(mkdir((root_ + rel).c_str(), 0755), 0) << rel; }
  void MakeFile(const std::string& rel, const std::string& text = "") {
    std::ofstream(root_ + rel, std::ios::binary) << text;
  }
  std::string root_;
  int savedSprache_ = 0;
  std::vector<std::pair<std::string, std::string>> savedEnv_;
};

TEST_F(PathsTest, ProgramDirIsTheFolderOfThisTest) {
  const std::string dir = ProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // The executable's own name is expected here, so renaming the test program means changing this
  // line.
  EXPECT_EQ(access((dir + "test_foundation").c_str(), X_OK), 0) << dir;
}

TEST_F(PathsTest, FindCaseInsensitive) {
  MakeDir("settings");
  MakeFile("settings/designer.ini");
  MakeDir("LIB");
  MakeDir("SHX");
  MakeFile("SHX/font.DEF");
  struct Case { const char* rel; std::string expected; };
  // Each part of the path is matched in turn, with either slash as separator. From the first part
  // that is not found on, the wanted spelling is kept: Stifte.INI is missing but still goes into
  // the existing settings folder.
  const Case cases[] = {
      {"Settings/Designer.INI", root_ + "settings/designer.ini"},
      {"Settings\\Designer.INI", root_ + "settings/designer.ini"},
      {"lib", root_ + "LIB"},
      {"SHX/Font.def", root_ + "SHX/font.DEF"},
      {"Settings/Stifte.INI", root_ + "settings/Stifte.INI"},  // missing file, found folder
      {"Nope/Designer.INI", root_ + "Nope/Designer.INI"},
      {"settings/Designer.INI/x", root_ + "settings/designer.ini/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCaseInsensitive(root_, c.rel), c.expected) << c.rel;
  // The base may come without its trailing slash.
  EXPECT_EQ(FindCaseInsensitive(root_.substr(0, root_.size() - 1), "lib"), root_ + "LIB");
}

TEST_F(PathsTest, UserDirIsPortableOnlyWithAWritableSettingsFolder) {
  MakeDir("prog");
  SetProgramDirForTests(root_ + "prog");
  // This variable comes before all other rules, so a value from outside would spoil the steps
  // below.
  ASSERT_EQ(unsetenv("TAFEL_USER_DIR"), 0);
  setenv("XDG_CONFIG_HOME", (root_ + "xdg").c_str(), 1);
  EXPECT_EQ(UserDir(), root_ + "xdg/tafelschmiede/");
  // A relative XDG_CONFIG_HOME does not count, so the lookup goes on to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  setenv("HOME", (root_ + "home").c_str(), 1);
  EXPECT_EQ(UserDir(), root_ + "home/.config/tafelschmiede/");
  MakeDir("prog/SETTINGS");
  // A settings folder beside the program, in any spelling, now wins over the folders in the home
  // directory.
  EXPECT_EQ(UserDir(), root_ + "prog/");
  // The path keeps the spelling found on disk, SETTINGS, and adds the default name for the missing
  // file.
  EXPECT_EQ(SettingsFilePath(), root_ + "prog/SETTINGS/Designer.INI");
  setenv("TAFEL_USER_DIR", (root_ + "env").c_str(), 1);
  EXPECT_EQ(UserDir(), root_ + "env/");
  // TearDown does not cover this variable, so the test removes it itself.
  unsetenv("TAFEL_USER_DIR");
}

TEST_F(PathsTest, DataDirPrefersTheInstalledShareFolder) {
  MakeDir("bin");
  SetProgramDirForTests(root_ + "bin");
  unsetenv("TAFEL_DATA_DIR");
  // Without a share folder the program's own folder holds the data.
  EXPECT_EQ(DataDir(), root_ + "bin/");
  MakeDir("share");
  MakeDir("share/tafelschmiede");
  // The step up from bin stays in the path as it is; nothing shortens it.
  EXPECT_EQ(DataDir(), root_ + "bin/../share/tafelschmiede/");
}

TEST_F(PathsTest, UserFilesOverrideShippedData) {
  MakeDir("data");
  MakeDir("data/SHX");
  MakeFile("data/SHX/Font.def");
  MakeDir("user");
  SetDataDirForTests(root_ + "data");
  SetUserDirForTests(root_ + "user");
  EXPECT_EQ(FindDataFile("shx/font.def"), root_ + "data/SHX/Font.def");
  MakeDir("user/shx");
  MakeFile("user/shx/FONT.DEF");
  // Both folders now hold the file, and the user's copy wins, returned with its own spelling.
  EXPECT_EQ(FindDataFile("SHX/Font.def"), root_ + "user/shx/FONT.DEF");
  // Nothing anywhere: the user's path, where it would be created.
  EXPECT_EQ(FindDataFile("lib/new.lib"), root_ + "user/lib/new.lib");
  // The user's Settings folder does not exist here; the path only tells where the file belongs.
  EXPECT_EQ(ColorsFilePath(), root_ + "user/Settings/Colors.dat");
}

TEST_F(PathsTest, LoadSpracheReadsAndClamps) {
  MakeDir("prog");
  MakeDir("user");
  SetProgramDirForTests(root_ + "prog");
  SetDataDirForTests(root_ + "prog");
  SetUserDirForTests(root_ + "user");
  struct Case { const char* file; int expected; };
  // Numbers are held to 0..2, so 7 gives 2 and -3 gives 0. An empty file or a value that is no
  // number gives 0.
  const Case cases[] = {
      {"", 0},
      {"[Sprache]\r\nSprache=1\r\n", 1},
      {"[SPRACHE]\r\nsprache=2\r\n", 2},
      {"[Sprache]\r\nSprache=7\r\n", 2},
      {"[Sprache]\r\nSprache=-3\r\n", 0},
      {"[Sprache]\r\nSprache=en\r\n", 0},
  };
  for (const Case& c : cases) {
    unlink((root_ + "prog/sprache.ini").c_str());
    MakeFile("prog/sprache.ini", c.file);
    // Gives 1, 0, 1 for expected 0, 1, 2, so a LoadSprache that forgot to set Sprache could not
    // pass by luck.
    Sprache = 1 - c.expected % 2;  // something else than expected
    EXPECT_EQ(LoadSprache(), c.expected) << (c.file ? c.file : "no file");
    EXPECT_EQ(Sprache, c.expected);
  }
  // Without a file beside the program the user folder's file counts.
  unlink((root_ + "prog/sprache.ini").c_str());
  MakeFile("user/SPRACHE.INI", "[Sprache]\nSprache=2\n");
  EXPECT_EQ(LoadSprache(), 2);
  // The user's choice (Options) wins over the program folder's file.
  MakeFile("prog/sprache.ini", "[Sprache]\nSprache=1\n");
  EXPECT_EQ(LoadSprache(), 2);
}

TEST_F(PathsTest, WithoutALanguageFileTheDesktopLocaleDecides) {
  struct Case { const char* locale; int expected; };
  // The language code has to be the whole part before _, . or @, in any case: "def" and "frisian"
  // do not count as German or French. Whatever is neither of the two gives 1.
  const Case cases[] = {
      {"de_DE.UTF-8", 0}, {"de_AT", 0}, {"de", 0},        {"fr_FR.UTF-8", 2}, {"fr_CA@euro", 2},
      {"en_US.UTF-8", 1}, {"C", 1},     {"POSIX", 1},     {"", 1},            {"def", 1},
      {"es_ES.UTF-8", 1}, {"DE_de", 0}, {"frisian", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;

  MakeDir("prog");
  MakeDir("user");
  SetProgramDirForTests(root_ + "prog");
  SetDataDirForTests(root_ + "prog");
  SetUserDirForTests(root_ + "user");
  // The fixture looks after HOME and XDG_CONFIG_HOME only, so the locale variables are saved here
  // and put back at the end.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
  // LC_ALL before LC_MESSAGES before LANG, as the C library reads them.
  setenv("LANG", "fr_FR.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(LoadSprache(), 2);
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  EXPECT_EQ(LoadSprache(), 0);
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_EQ(LoadSprache(), 1);

  // The Options choice: written for the next start, this run's language stays.
  ASSERT_TRUE(WriteSprache(0));
  // Still the 1 that LC_ALL gave above, although the file now says 0.
  EXPECT_EQ(Sprache, 1);
  EXPECT_EQ(IniFile(root_ + "user/SPRACHE.INI").ReadInteger("Sprache", "Sprache", -1), 0);
  // Now that a language file exists it decides, even with LC_ALL still set to English.
  EXPECT_EQ(LoadSprache(), 0);

  // Clearing all three first keeps a variable that was unset before from living on with this
  // test's value.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

TEST_F(PathsTest, SettingsIsOneFileKeptOpen) {
  MakeDir("prog");
  SetProgramDirForTests(root_ + "prog");
  SetUserDirForTests(root_ + "user");
  IniFile& s = Settings();
  // Callers share one object, so a value written through one reference is seen through the other.
  EXPECT_EQ(&s, &Settings());
  EXPECT_EQ(s.FileName(), root_ + "user/Settings/Designer.INI");
  ASSERT_TRUE(s.WriteString("Tafelschmiede", "Editfile", "/x/y.fpl"));  // the folder was made for it
  SetUserDirForTests(root_ + "user");
  // Naming the same user folder again must not lose what was written.
  EXPECT_EQ(Settings().ReadString("tafelschmiede", "EDITFILE", ""), "/x/y.fpl");
}

}  // namespace
