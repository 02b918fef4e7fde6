// SPDX-License-Identifier: GPL-3.0-or-later
// The settings table: every key reads its default from an empty file, comes
// back as written after the file is opened again, and unknown or mistyped
// keys fail at once.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/SettingsKeys.h"

namespace {

class SettingsKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tafel_keys_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetUserDirForTests(dir_);
  }
  void TearDown() override {
    SetUserDirForTests("");
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
};

TEST_F(SettingsKeysTest, EveryKeyReadsItsDefaultFromAMissingFile) {
  const IniFile ini(dir_ + "/Settings/Designer.INI");
  std::set<std::string> seen;
  for (const TSettingKey& k : DesignerKeys()) {
    SCOPED_TRACE(std::string(k.Section) + "/" + k.Key);
    // Each key once: a second entry would hide the first one's default.
    std::string id = std::string(k.Section) + "/" + k.Key;
    for (char& c : id) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(id).second);
    switch (k.Type) {
      case TSettingType::Bool: EXPECT_EQ(ReadSettingBool(ini, k.Section, k.Key), SettingDefaultBool(k)); break;
      case TSettingType::Int: EXPECT_EQ(ReadSettingInt(ini, k.Section, k.Key), SettingDefaultInt(k)); break;
      case TSettingType::Float: EXPECT_EQ(ReadSettingFloat(ini, k.Section, k.Key), SettingDefaultFloat(k)); break;
      case TSettingType::String:
        EXPECT_EQ(ReadSettingString(ini, k.Section, k.Key), SettingDefaultString(k));
        break;
    }
  }
}

TEST_F(SettingsKeysTest, DefaultsTakeTheirValuesFromTheTable) {
  // A few values other units rely on, typed.
  EXPECT_EQ(SettingDefaultInt(FindSettingKey("Tafelschmiede", "LibColour")), 0xC0C0C0);
  EXPECT_EQ(SettingDefaultFloat(FindSettingKey("Tafelschmiede", "BohrDM")), 150.0L);
  EXPECT_FALSE(SettingDefaultBool(FindSettingKey("Tafelschmiede", "UpdateInfo")));
  EXPECT_TRUE(SettingDefaultBool(FindSettingKey("Tafelschmiede", "Treeview")));
  EXPECT_EQ(SettingDefaultString(FindSettingKey("Distance", "HVal")), "10.0");
  // Folder defaults lie in the per-user folder and end in '/'.
  EXPECT_EQ(SettingDefaultString(FindSettingKey("Tafelschmiede", "DirJPG")), UserDir());
  EXPECT_EQ(SettingDefaultString(FindSettingKey("Tafelschmiede", "SkalenDir")), UserDir() + "SCL/");
  EXPECT_EQ(SettingDefaultString(FindSettingKey("Tafelschmiede", "CutDir")), UserDir() + "CUT/");
}

TEST_F(SettingsKeysTest, EveryKeyRoundTripsThroughTheFile) {
  const std::string path = dir_ + "/Designer.INI";
  // A value other than the default for each key, by its position.
  auto other = [](const TSettingKey& k, int i) -> std::string {
    switch (k.Type) {
      case TSettingType::Bool: return SettingDefaultBool(k) ? "0" : "1";
      case TSettingType::Int: return std::to_string(SettingDefaultInt(k) + 7 + i);
      case TSettingType::Float: return std::to_string(i) + ".25";
      case TSettingType::String: return "/home/user/Ä b " + std::to_string(i) + ".fpl";
    }
    return {};
  };
  {
    IniFile ini(path);
    int i = 0;
    for (const TSettingKey& k : DesignerKeys()) {
      const std::string v = other(k, i++);
      bool ok = false;
      switch (k.Type) {
        case TSettingType::Bool: ok = WriteSetting(ini, k.Section, k.Key, v == "1"); break;
        case TSettingType::Int: ok = WriteSetting(ini, k.Section, k.Key, std::stoi(v)); break;
        case TSettingType::Float: ok = WriteSetting(ini, k.Section, k.Key, Extended(std::stold(v))); break;
        case TSettingType::String: ok = WriteSetting(ini, k.Section, k.Key, v); break;
      }
      ASSERT_TRUE(ok) << k.Key;
    }
  }
  const IniFile again(path);
  int i = 0;
  for (const TSettingKey& k : DesignerKeys()) {
    SCOPED_TRACE(std::string(k.Section) + "/" + k.Key);
    const std::string v = other(k, i++);
    switch (k.Type) {
      case TSettingType::Bool: EXPECT_EQ(ReadSettingBool(again, k.Section, k.Key), v == "1"); break;
      case TSettingType::Int: EXPECT_EQ(ReadSettingInt(again, k.Section, k.Key), std::stoi(v)); break;
      case TSettingType::Float: EXPECT_EQ(ReadSettingFloat(again, k.Section, k.Key), std::stold(v)); break;
      case TSettingType::String: EXPECT_EQ(ReadSettingString(again, k.Section, k.Key), v); break;
    }
  }
}

TEST_F(SettingsKeysTest, UnknownOrMistypedKeysFailAtOnce) {
  IniFile ini(dir_ + "/Designer.INI");
  EXPECT_THROW(FindSettingKey("Tafelschmiede", "Editfiel"), std::out_of_range);
  EXPECT_THROW(ReadSettingBool(ini, "Backup", "Intervall"), std::logic_error);
  EXPECT_THROW(WriteSetting(ini, "Tafelschmiede", "BohrDM", 150), std::logic_error);
  // Sections and keys match without regard to case, as in the file.
  EXPECT_EQ(&FindSettingKey("backup", "INTERVALL"), &FindSettingKey("Backup", "Intervall"));
}

TEST_F(SettingsKeysTest, ToolPlacementDefaultsAndRoundTripPerCaption) {
  const std::string path = dir_ + "/Designer.INI";
  IniFile ini(path);
  EXPECT_EQ(ReadToolPlacement(ini, "Arrange"), TToolPlacement{});
  EXPECT_EQ(TToolPlacement{}.Parent, "none");
  TToolPlacement docked{"Bottom_ControlBar", 40, 250, false};
  ASSERT_TRUE(WriteToolPlacement(ini, "Arrange", docked));
  const IniFile again(path);
  EXPECT_EQ(ReadToolPlacement(again, "Arrange"), docked);
  // Another language's caption is another section: its defaults stay.
  EXPECT_EQ(ReadToolPlacement(again, "Anordnen"), TToolPlacement{});
}

TEST(KeepOnScreen, AWindowOffEveryScreenComesBackToThePrimaryOne) {
  // Two screens side by side; the second one is the primary.
  const std::vector<TRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  const TPoint size{200, 40};
  struct Case {
    TPoint at, expected;
  } cases[] = {
      {{100, 100}, {100, 100}},       // on the first screen
      {{2500, 500}, {2500, 500}},     // on the second
      {{1800, 10}, {1800, 10}},       // across the seam
      {{-150, 10}, {-150, 10}},       // 50 pixels of it still on the screen
      {{-190, 10}, {2020, 100}},      // only 10 pixels: not enough to grab
      {{5000, 100}, {2020, 100}},     // a screen that is gone
      {{300, 1060}, {300, 1060}},     // its top strip just on the screen
      {{300, 1070}, {2020, 100}},     // 10 pixels of it: too little
      {{300, -20}, {2020, 100}},      // its top edge above every screen
      {{2500, 1030}, {2020, 100}},    // below the smaller second screen
  };
  for (const Case& c : cases) {
    const TPoint got = KeepOnScreen(c.at, size, screens, 1);
    EXPECT_EQ(got, c.expected) << c.at.X << "," << c.at.Y << " -> " << got.X << "," << got.Y;
  }
  // A window larger than the primary screen goes to its corner.
  EXPECT_EQ(KeepOnScreen({9000, 9000}, {4000, 3000}, screens, 0), (TPoint{0, 0}));
}

TEST_F(SettingsKeysTest, WindowPlacementRoundTrips) {
  const std::string path = dir_ + "/Designer.INI";
  IniFile ini(path);
  EXPECT_EQ(ReadWindowPlacement(ini), TWindowPlacement{});
  const TWindowPlacement p{40, 30, 900, 640, true};
  ASSERT_TRUE(WriteWindowPlacement(ini, p));
  EXPECT_EQ(ReadWindowPlacement(IniFile(path)), p);
}

}  // namespace
