// SPDX-License-Identifier: GPL-3.0-or-later
// Project and library files: the order of their parts, reading into fresh
// panels with a result for the caller, and saving that never loses the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DocTestUtil.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::unique_ptr<TPlatine>> ThreePanels() {
  std::vector<std::unique_ptr<TPlatine>> v;
  for (const char* name : {"Eins", "Zwei", "Drei"}) {
    auto p = NewPanel();
    p->Plattenname = name;
    v.push_back(std::move(p));
  }
  v[1]->AddObject(MakeLine({{0, 0}, {500, 500}}));
  v[2]->AddObject(MakeLine({{10, 10}, {20, 20}, {30, 10}}));
  v[2]->SetPanelSize(7000, 3000);
  return v;
}

std::vector<TPlatine*> Ptrs(const std::vector<std::unique_ptr<TPlatine>>& v) {
  std::vector<TPlatine*> r;
  for (auto& p : v) r.push_back(p.get());
  return r;
}

std::vector<std::uint8_t> ProjectBytes(const std::vector<TPlatine*>& panels, const std::vector<TAnsicht>& views) {
  TFileImageStream s;
  WriteProject(s, panels, views);
  return s.Bytes();
}

std::vector<std::uint8_t> FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProjectFile, PartsComeInOrder) {
  auto panels = ThreePanels();
  TAnsicht v;
  v.Name = "Mitte";
  v.ScrollXZ = 12.5L;
  v.FarX = 4000;
  v.FarY = 3000;
  v.Panel = 2;
  const auto bytes = ProjectBytes(Ptrs(panels), {v});

  Bytes expected;
  expected.Append(RecordOf(*panels[0]));
  expected.Int(1).Ext(12.5L).Ext(0).Ext(4000).Ext(3000).U8(2).U8(0).U8(0).U8(0).Str("Mitte");
  expected.Int(3).Append(RecordOf(*panels[1])).Append(RecordOf(*panels[2]));
  EXPECT_EQ(bytes, expected.b);
}

TEST(ProjectFile, ReadsBackIntoFreshPanelsAndConvertsToIdenticalBytes) {
  auto panels = ThreePanels();
  TAnsicht v;
  v.Name = "ä-Ansicht";
  v.Panel = 1;
  const auto bytes = ProjectBytes(Ptrs(panels), {v});
  TFileImageStream s(bytes);
  int made = 0;
  TLoadResult res = ReadProject(s, false, [&] { ++made; return NewPanel(); });
  ASSERT_EQ(res.Status, TLoadStatus::Ok) << res.Message;
  EXPECT_EQ(made, 3);
  ASSERT_EQ(res.Projekt.Platinen.size(), 3u);
  EXPECT_EQ(res.Projekt.Platinen[2]->Plattenname, "Drei");
  EXPECT_EQ(res.Projekt.Platinen[2]->Breite, 7000);
  EXPECT_EQ(res.Projekt.Platinen[1]->Bauteile.size(), 1u);
  EXPECT_EQ(res.Projekt.Platinen[1]->SelectionCount(), 0);
  ASSERT_EQ(res.Projekt.Ansichten.size(), 1u);
  EXPECT_EQ(res.Projekt.Ansichten[0].Name, "ä-Ansicht");
  EXPECT_EQ(res.Projekt.Ansichten[0].Panel, 1);
  EXPECT_EQ(res.VersionChars, "3,05");
  EXPECT_EQ(ProjectBytes(PanelPointers(res.Projekt), res.Projekt.Ansichten), bytes);
}

TEST(ProjectFile, OldFilesHaveNoPanelIndexAndNoPanelCount) {
  Bytes f;
  TPlatine src;
  auto rec = RecordOf(src);
  std::memcpy(rec.data() + 37, "1,50", 4);
  // 1,50 trailer: nothing after the colour. Rebuild it by hand.
  rec.resize(41);
  f.Append(rec).Int(0).Int(0).Float(5000).Float(5000).Int(50).Int(1).Point(0, 0).Bool(false).Color(clSilver);
  f.Int(1).Ext(1).Ext(2).Ext(3).Ext(4).Str("alt");  // one view without panel index
  TFileImageStream s(f.b);
  TLoadResult res = ReadProject(s, false);
  ASSERT_EQ(res.Status, TLoadStatus::Ok) << res.Message;
  EXPECT_EQ(res.Projekt.Platinen.size(), 1u);
  ASSERT_EQ(res.Projekt.Ansichten.size(), 1u);
  EXPECT_EQ(res.Projekt.Ansichten[0].Name, "alt");
  EXPECT_EQ(res.Projekt.Ansichten[0].Panel, 0);
  EXPECT_EQ(res.Projekt.Ansichten[0].FarY, 4);
}

TEST(ProjectFile, LibraryIsOnePanelRecord) {
  TPlatine lib;
  lib.Plattenname = "Schalter";
  lib.AddObject(MakeLine({{0, 0}, {50, 50}}));
  lib.AddObject(MakeLine({{0, 50}, {50, 0}}));
  const fs::path dir = fs::temp_directory_path() / ("tafel_lib_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* name : {"sym.lib", "SYM2.LIB"}) {
    const fs::path file = dir / name;
    ASSERT_TRUE(SaveLibrary(file.string(), lib).Ok);
    EXPECT_EQ(FileBytes(file), RecordOf(lib));
    TLoadResult res = OpenProject(file.string());
    ASSERT_EQ(res.Status, TLoadStatus::Ok) << res.Message;
    ASSERT_EQ(res.Projekt.Platinen.size(), 1u);
    EXPECT_TRUE(res.Projekt.Ansichten.empty());
    EXPECT_EQ(res.Projekt.Platinen[0]->Plattenname, "Schalter");
    EXPECT_EQ(res.Projekt.Platinen[0]->Bauteile.size(), 2u);
  }
  fs::remove_all(dir);
}

// ---- faults -------------------------------------------------------------------------

TEST(ProjectFile, NewerVersionInAnyPanelRefusesTheWholeFile) {
  auto panels = ThreePanels();
  auto bytes = ProjectBytes(Ptrs(panels), {});
  // The third panel's header starts after panel 0, the view list, the count and panel 1.
  const std::size_t third = RecordOf(*panels[0]).size() + 2 + 2 + RecordOf(*panels[1]).size();
  ASSERT_EQ(std::string(bytes.begin() + long(third) + 37, bytes.begin() + long(third) + 41), "3,05");
  std::memcpy(bytes.data() + third + 37, "4,00", 4);
  TFileImageStream s(bytes);
  TLoadResult res = ReadProject(s, false);
  EXPECT_EQ(res.Status, TLoadStatus::Failed);
  EXPECT_TRUE(res.VersionConflict);
  EXPECT_TRUE(res.Projekt.Platinen.empty());
  EXPECT_NE(res.Message.find("4,005"), std::string::npos);
  EXPECT_FALSE(res.Caption.empty());
}

TEST(ProjectFile, BrokenPanelKeepsWhatCameBeforeAndSaysWhere) {
  auto panels = ThreePanels();
  auto bytes = ProjectBytes(Ptrs(panels), {});
  const std::size_t second = RecordOf(*panels[0]).size() + 2 + 2;
  bytes.resize(second + 41 + 2 + 10);  // inside panel 1's only object
  TFileImageStream s(bytes);
  TLoadResult res = ReadProject(s, false);
  EXPECT_EQ(res.Status, TLoadStatus::Partial);
  ASSERT_EQ(res.Projekt.Platinen.size(), 2u);
  EXPECT_EQ(res.Projekt.Platinen[0]->Plattenname, "Eins");
  EXPECT_TRUE(res.Projekt.Platinen[1]->Bauteile.empty());
  EXPECT_GE(res.ErrorOffset, second + 43);
  EXPECT_NE(res.Message.find("TLinie"), std::string::npos);
  EXPECT_NE(res.Message.find(std::to_string(res.ErrorOffset)), std::string::npos);
}

TEST(ProjectFile, UnusableInputFailsWithAMessage) {
  struct Case { const char* what; std::vector<std::uint8_t> bytes; };
  std::vector<Case> cases = {{"empty", {}}, {"one byte", {0x00}}, {"short header", std::vector<std::uint8_t>(30, 0x20)}};
  Bytes hugeViews;
  hugeViews.Append(RecordOf(*NewPanel())).Int(2000000000);
  cases.push_back({"view count", hugeViews.b});
  Bytes badPanels;
  badPanels.Append(RecordOf(*NewPanel())).Int(0).Int(-3);
  cases.push_back({"panel count", badPanels.b});
  for (auto& c : cases) {
    TFileImageStream s(c.bytes);
    TLoadResult res = ReadProject(s, false);
    EXPECT_NE(res.Status, TLoadStatus::Ok) << c.what;
    EXPECT_FALSE(res.Message.empty()) << c.what;
  }
  TLoadResult missing = OpenProject("/nonexistent/dir/x.fpl");
  EXPECT_EQ(missing.Status, TLoadStatus::Failed);
  EXPECT_NE(missing.Message.find("x.fpl"), std::string::npos);
}

TEST(ProjectFile, OpenAndReadErrorsSpeakTheLanguageOfTheirMessage) {
  const fs::path dir = fs::temp_directory_path() / ("tafel_open_lang_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.fpl");
  ASSERT_EQ(mkfifo((dir / "pipe.fpl").c_str(), 0644), 0);
  // A string tag expected where the first object's class name should be.
  Bytes wrongTag;
  wrongTag.Header("P").Int(1).Int(5);
  wrongTag.b.resize(wrongTag.b.size() + 40, 0);
  std::ofstream(dir / "tag.fpl", std::ios::binary)
      .write(reinterpret_cast<const char*>(wrongTag.b.data()), std::streamsize(wrongTag.b.size()));
  struct Case { const char* file; int lang; const char* detail; const char* english; };
  const Case cases[] = {
      {"missing.fpl", 0, "Datei oder Verzeichnis nicht gefunden", "No such file"},
      {"missing.fpl", 2, "Fichier ou dossier introuvable", "No such file"},
      {"pipe.fpl", 0, "Keine gewöhnliche Datei", "regular"},  // refused at once, never waited on
      {"folder.fpl", 2, "Est un dossier", "directory"},
      {"tag.fpl", 0, "Text erwartet", "expected"},
      {"tag.fpl", 2, "texte attendu", "expected"},
  };
  const int saved = Sprache;
  for (const Case& c : cases) {
    Sprache = c.lang;
    const TLoadResult res = OpenProject((dir / c.file).string());
    EXPECT_NE(res.Status, TLoadStatus::Ok) << c.file;
    EXPECT_NE(res.Message.find(c.detail), std::string::npos) << res.Message;
    EXPECT_EQ(res.Message.find(c.english), std::string::npos) << res.Message;
    EXPECT_EQ(res.Message.find("offset"), std::string::npos) << res.Message;
  }
  Sprache = saved;
  fs::remove_all(dir);
}

// ---- saving ---------------------------------------------------------------------------

struct FailingObject : CountingObject {
  void WriteRecord(TWriter& w) override {
    w.WriteInteger(1);
    w.Flush();
    throw WriteError("disk full");
  }
};

TEST(ProjectFile, FailedSaveLeavesTheOldFile) {
  const fs::path dir = fs::temp_directory_path() / ("tafel_save_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "p.fpl";
  auto panels = ThreePanels();
  ASSERT_TRUE(SaveProject(file.string(), Ptrs(panels), {}).Ok);
  const auto old = FileBytes(file);
  EXPECT_EQ(old, ProjectBytes(Ptrs(panels), {}));

  panels[1]->AddObject(std::make_unique<FailingObject>());
  TSaveResult res = SaveProject(file.string(), Ptrs(panels), {});
  EXPECT_FALSE(res.Ok);
  EXPECT_NE(res.Message.find("disk full"), std::string::npos);
  EXPECT_EQ(FileBytes(file), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temp left

  TSaveResult noDir = SaveProject((dir / "missing" / "q.fpl").string(), Ptrs(panels), {});
  EXPECT_FALSE(noDir.Ok);
  fs::remove_all(dir);
}

TEST(ProjectFile, SavingThroughALinkKeepsTheLinkAndThePermissions) {
  const fs::path dir = fs::temp_directory_path() / ("tafel_save_link_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path real = dir / "real.fpl", link = dir / "link.fpl";
  std::ofstream(real) << "old";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, link);
  auto panels = ThreePanels();
  ASSERT_TRUE(SaveProject(link.string(), Ptrs(panels), {}).Ok);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FileBytes(real), ProjectBytes(Ptrs(panels), {}));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  fs::remove_all(dir);
}

}  // namespace
