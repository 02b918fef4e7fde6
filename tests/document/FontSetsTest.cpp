// SPDX-License-Identifier: GPL-3.0-or-later
// Saved font sets: the file, the font box's list rules, the Tag map and the
// used-fonts report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/CurrentSets.h"
#include "document/FontSets.h"
#include "document/Frontplatte.h"
#include "foundation/IniFile.h"
#include "objects/AttributeChange.h"

namespace fs = std::filesystem;

namespace {

std::string TempFile(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("fontsets_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path p = dir / name;
  fs::remove(p);
  return p.string();
}

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TFontParams Set(const std::string& name, bool shx, std::int32_t h = 200) {
  TFontParams f;
  f.FontSHX = shx;
  (shx ? f.SHXFontname : f.FontName) = name;
  f.Beschreibung = name;
  f.FontHoehe = h;
  return f;
}

std::vector<std::string> RowNames(const TFontboxModel& m) {
  std::vector<std::string> out;
  for (int r = 0; r < int(m.Rows().size()); ++r) out.push_back(m.RowSet(r).Beschreibung);
  return out;
}

TEST(FontSetsFile, RoundTripKeepsEveryFieldInTheKeyOrder) {
  const std::string path = TempFile("Fonts.ini");
  TFontSets sets;
  TFontParams a = Set("Liberation Serif", false, 425);
  a.FontStyle = fsBold | fsItalic;
  a.Beschreibung = "Legende fett";
  a.Stift = {"", 30, TColor(0x123456), ptStrich, stGravierer};
  a.Fuellung = {"", bsCross, TColor(0x00FF00), fsDiagonal2, TColor(0x0000FF)};
  TFontParams b = Set("ISOCP", true, 75);
  b.FontName = "Arial";
  b.Beschreibung = "Skala \xc3\xa4\xc3\xb6\xc3\xbc";
  sets.Sets = {a, b};
  std::vector<int> progress;
  {
    IniFile ini(path);
    ASSERT_TRUE(sets.Save(ini, [&](int p) { progress.push_back(p); }));
  }
  EXPECT_EQ(progress, (std::vector<int>{0, 33}));
  IniFile again(path);
  TFontSets read;
  read.Load(again);
  ASSERT_EQ(read.Sets.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const TFontParams &w = sets.Sets[i], &r = read.Sets[i];
    EXPECT_EQ(r.FontName, w.FontName);
    EXPECT_EQ(r.FontHoehe, w.FontHoehe);
    EXPECT_EQ(r.FontStyle, w.FontStyle);
    EXPECT_EQ(r.Beschreibung, w.Beschreibung);
    EXPECT_EQ(r.FontSHX, w.FontSHX);
    EXPECT_EQ(r.SHXFontname, w.SHXFontname);
    EXPECT_EQ(r.Stift.Breite, w.Stift.Breite);
    EXPECT_EQ(r.Stift.Farbe, w.Stift.Farbe);
    EXPECT_EQ(r.Stift.Pattern, w.Stift.Pattern);
    EXPECT_EQ(r.Stift.Tool, w.Stift.Tool);
    EXPECT_EQ(r.Fuellung.Farbe, w.Fuellung.Farbe);
    EXPECT_EQ(r.Fuellung.Style, w.Fuellung.Style);
    EXPECT_EQ(r.Fuellung.VerlaufStyle, w.Fuellung.VerlaufStyle);
    EXPECT_EQ(r.Fuellung.VerlaufFarbe, w.Fuellung.VerlaufFarbe);
  }
  const std::string text = ReadText(path);
  EXPECT_NE(text.find("[Font0]\r\nName=Liberation Serif\r\nHoehe=425\r\nItalic=1\r\nBold=1\r\n"
                      "Beschreibung=Legende fett\r\nSHX=0\r\nSHXName=\r\nPenWidth=30\r\nPenColour=1193046\r\n"
                      "PenPattern=2\r\nPenTool=2\r\nBrushColour=65280\r\nBrushStyle=" +
                          std::to_string(int(bsCross)) + "\r\nBrushVerlaufStyle=" +
                          std::to_string(int(fsDiagonal2)) + "\r\nBrushVerlaufFarbe=255\r\n"),
            std::string::npos)
      << text;
}

TEST(FontSetsFile, DefaultsGuardsAndStaleSections) {
  const std::string path = TempFile("Hand.ini");
  {
    std::ofstream f(path, std::ios::binary);
    f << "[Fonts]\nAnzahl=3\n[Font0]\nHoehe=0\n[Font1]\nHoehe=-7\nPenTool=9\n[Font2]\n[Font3]\nName=Stale\n";
  }
  IniFile ini(path);
  TFontSets sets;
  sets.Load(ini);
  ASSERT_EQ(sets.Sets.size(), 3u);
  EXPECT_EQ(sets.Sets[0].FontHoehe, kMinFontHoehe);  // height 0 is 1 mm
  EXPECT_EQ(sets.Sets[1].FontHoehe, kMinFontHoehe);
  EXPECT_EQ(sets.Sets[1].Stift.Tool, stGravierer);
  EXPECT_EQ(sets.Sets[2].FontName, "Arial");
  EXPECT_EQ(sets.Sets[2].FontHoehe, 200);
  EXPECT_EQ(sets.Sets[2].Beschreibung, "Font");
  EXPECT_FALSE(sets.Sets[2].FontSHX);

  // Fewer sets written: the stale section stays in the file and is not read.
  sets.Sets.resize(1);
  ASSERT_TRUE(sets.Save(ini));
  IniFile again(path);
  EXPECT_EQ(again.ReadString("Font3", "Name", ""), "Stale");
  sets.Load(again);
  EXPECT_EQ(sets.Sets.size(), 1u);

  // A count far beyond the file's sections reads no phantom sets.
  ini.WriteInteger("Fonts", "Anzahl", 2000000000);
  sets.Load(ini);
  EXPECT_LE(sets.Sets.size(), ini.ReadSections().size());
}

TEST(FontSetsFile, SaveReportsAnUnwritableFile) {
  IniFile ini("/proc/no/such/Fonts.ini");
  TFontSets sets;
  sets.Sets = {Set("Arial", false)};
  EXPECT_FALSE(sets.Save(ini));
}

TEST(FontSets, PenScalingSurvivesHeightZero) {
  TFontParams f = Set("Arial", false, 0);
  f.Stift.Breite = 10;
  EXPECT_EQ(ScaledPenWidth(30, f), 6);  // 30 / 50 * 10
  f.FontHoehe = 100;
  EXPECT_EQ(ScaledPenWidth(30, f), 3);
}

TEST(FontTags, MapToTheAttributeOfEachControl) {
  const std::pair<int, std::uint32_t> cases[] = {
      {0, atFontParams}, {1, atFontName},    {2, atFontHoehe}, {3, atFontFarbe}, {4, atFontStyle},
      {5, atFontStyle},  {6, atFontSHX},     {7, atFontSHX},   {8, atSHXFontname}, {9, 0u}, {-1, 0u}};
  for (auto [tag, bits] : cases) EXPECT_EQ(FontTagAttributes(tag), bits) << tag;
}

TEST(FontTags, PanelTakesTheBoxSetsEvenWithoutSelection) {
  TPlatine p;
  TCurrentSets sets;
  int told = 0;
  TConnection c = sets.OnChanged.Subscribe([&] { ++told; });
  TFontParams f = Set("ISOCP", true, 350);
  f.Stift.Farbe = clRed;
  f.Fuellung.Farbe = clBlue;
  ApplyFontboxChange(sets, p, f, 2);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(sets.Font.SHXFontname, "ISOCP");
  EXPECT_EQ(sets.Stift.Farbe, clRed);
  EXPECT_EQ(p.FontParams.SHXFontname, "ISOCP");
  EXPECT_EQ(p.FontParams.FontHoehe, 350);
  EXPECT_EQ(p.StiftParams.Farbe, clRed);
  EXPECT_EQ(p.FuellParams.Farbe, clBlue);
  EXPECT_FALSE(p.CanUndo());
}

struct BoxFixture : ::testing::Test {
  TFontSets sets;
  void SetUp() override {
    sets.Sets = {Set("Arial", false), Set("ISOCP", true), Set("DejaVu Sans", false), Set("ROMANS", true),
                 Set("Liberation Mono", false)};
  }
};

TEST_F(BoxFixture, SwitchingKindSwapsTheListAndHidesTheStyleButtons) {
  TFontboxModel m(sets);
  EXPECT_EQ(m.AktFont.FontName, "Arial");
  EXPECT_EQ(m.AktFont.SHXFontname, "DIN1451");
  EXPECT_EQ(m.HeightText(), "4");
  EXPECT_EQ(RowNames(m), (std::vector<std::string>{"Arial", "DejaVu Sans", "Liberation Mono"}));
  m.SetBold(true);
  EXPECT_TRUE(m.StyleButtonsVisible());
  EXPECT_TRUE(m.BoldDown());
  m.SelectRow(1);
  EXPECT_EQ(m.SetSHX(true), 7);
  EXPECT_EQ(RowNames(m), (std::vector<std::string>{"ISOCP", "ROMANS"}));
  EXPECT_EQ(m.Selected(), -1);
  EXPECT_FALSE(m.StyleButtonsVisible());
  EXPECT_FALSE(m.BoldDown());
  EXPECT_EQ(m.SetSHX(false), 6);
  EXPECT_EQ(RowNames(m).size(), 3u);
  // Choosing an SHX set from elsewhere (the selection) refills at the next show.
  m.AktFont = sets.Sets[3];
  m.SyncListKind();
  EXPECT_TRUE(m.RowsShowSHX());
  EXPECT_EQ(RowNames(m).size(), 2u);
}

TEST_F(BoxFixture, HeightFieldKeepsOneMillimetreAtLeast) {
  TFontboxModel m(sets);
  const std::pair<const char*, std::int32_t> cases[] = {{"0", 50}, {"-3", 50}, {"2,5", 125}, {"0.01", 50},
                                                        {"600", 30000}, {"700", 30000},
                                                        {"4.25", 212} /* half to even */};
  for (auto [text, h] : cases) {
    EXPECT_EQ(m.SetHeightText(text), 2);
    EXPECT_EQ(m.AktFont.FontHoehe, h) << text;
  }
  m.AktFont.FontHoehe = 225;
  EXPECT_EQ(m.HeightText(), "4.5");
}

TEST_F(BoxFixture, AddNamesTheSetAfterItsFontAndOpensItsName) {
  TFontboxModel m(sets);
  m.SetSHX(true);
  m.SetSHXFontname("GOTHIC");
  const TStiftParams pen{"", 12, clRed, ptDurchgezogen, stFraeser};
  EXPECT_EQ(m.Add("7", "Arial", pen, {}), TFontboxModel::TAddResult::Added);
  EXPECT_EQ(sets.Sets.front().Beschreibung, "GOTHIC");
  EXPECT_EQ(sets.Sets.front().FontHoehe, 350);
  EXPECT_EQ(sets.Sets.front().Stift.Tool, stFraeser);
  EXPECT_EQ(RowNames(m).front(), "GOTHIC");
  EXPECT_TRUE(m.Renaming());
  EXPECT_EQ(m.RenameRow(), 0);
  EXPECT_FALSE(m.CanAdd() || m.CanDelete() || m.CanMoveUp() || m.CanMoveDown());
  m.CommitRename("Gravur 7 mm");
  EXPECT_EQ(sets.Sets.front().Beschreibung, "Gravur 7 mm");
  EXPECT_TRUE(m.CanAdd());

  const std::size_t n = sets.Sets.size();
  EXPECT_EQ(m.Add("abc", "Arial", pen, {}), TFontboxModel::TAddResult::InvalidHeight);
  EXPECT_EQ(sets.Sets.size(), n);
  EXPECT_EQ(m.Add("700", "Arial", pen, {}), TFontboxModel::TAddResult::Corrected);
  EXPECT_EQ(sets.Sets.front().FontHoehe, kMaxFontHoehe);
  m.CancelRename();
  EXPECT_EQ(m.Add("0", "Arial", pen, {}), TFontboxModel::TAddResult::Added);
  EXPECT_EQ(sets.Sets.front().FontHoehe, kMinFontHoehe);
}

TEST_F(BoxFixture, EscapeKeepsTheOldName) {
  TFontboxModel m(sets);
  m.BeginRename(1);
  EXPECT_EQ(m.RenameOldName(), "DejaVu Sans");
  m.CancelRename();
  EXPECT_FALSE(m.Renaming());
  EXPECT_EQ(sets.Sets[2].Beschreibung, "DejaVu Sans");
  m.BeginRename(1);
  m.CommitRename("Body");
  EXPECT_EQ(sets.Sets[2].Beschreibung, "Body");
  m.CommitRename("ignored when not renaming");
  EXPECT_EQ(sets.Sets[2].Beschreibung, "Body");
}

TEST_F(BoxFixture, MovesAndDeletesStayWithinTheShownKind) {
  TFontboxModel m(sets);
  EXPECT_FALSE(m.CanDelete());
  m.SelectRow(0);
  EXPECT_FALSE(m.CanMoveUp());
  ASSERT_TRUE(m.MoveDown());  // Arial past DejaVu Sans; the SHX set between stays put
  EXPECT_EQ(m.Selected(), 1);
  EXPECT_EQ(RowNames(m), (std::vector<std::string>{"DejaVu Sans", "Arial", "Liberation Mono"}));
  EXPECT_EQ(sets.Sets[1].Beschreibung, "ISOCP");
  ASSERT_TRUE(m.MoveDown());
  EXPECT_FALSE(m.CanMoveDown());
  EXPECT_EQ(RowNames(m), (std::vector<std::string>{"DejaVu Sans", "Liberation Mono", "Arial"}));
  ASSERT_TRUE(m.MoveUp());
  EXPECT_EQ(RowNames(m), (std::vector<std::string>{"DejaVu Sans", "Arial", "Liberation Mono"}));

  m.SelectRow(2);
  ASSERT_TRUE(m.DeleteSelected());  // the last row: the row before is selected and shown
  EXPECT_EQ(m.Selected(), 1);
  EXPECT_EQ(m.AktFont.Beschreibung, "Arial");
  m.SelectRow(0);
  ASSERT_TRUE(m.DeleteSelected());
  EXPECT_EQ(m.Selected(), 0);
  EXPECT_EQ(m.AktFont.Beschreibung, "Arial");
  ASSERT_TRUE(m.DeleteSelected());
  EXPECT_EQ(m.Selected(), -1);
  EXPECT_TRUE(m.Rows().empty());
  EXPECT_EQ(sets.Sets.size(), 2u);  // the SHX sets are untouched
  EXPECT_EQ(m.SelectRow(0), -1);
}

struct FontObject : TBauteil {
  std::vector<TFontParams> fonts;
  void CollectFonts(std::vector<TFontParams>& list) override {
    for (const TFontParams& f : fonts) AddUsedFont(list, f);
  }
};

TEST(UsedFontsReport, PanelsWithFontsInTabOrder) {
  TPlatine a, empty, b;
  a.Plattenname = "Front";
  empty.Plattenname = "Leer";
  b.Plattenname = "Back";
  auto o = std::make_unique<FontObject>();
  o->fonts = {Set("Arial", false), Set("ISOCP", true), Set("Arial", false)};
  a.AddObject(std::move(o));
  auto o2 = std::make_unique<FontObject>();
  o2->fonts = {Set("DIN1451", true)};
  b.AddObject(std::move(o2));
  auto installed = [](const TFontParams& f) { return f.FontSHX ? f.SHXFontname == "DIN1451" : true; };
  const TFontReport r = UsedFontsReport({&a, &empty, &b}, installed);
  EXPECT_EQ(r.Used, "Front:\n  - Arial [TTF]\n  - ISOCP [SHX]\n\nBack:\n  - DIN1451 [SHX]\n");
  EXPECT_EQ(r.Missing, "Front:\n  - ISOCP [SHX]\n");
  EXPECT_EQ(UsedFontsReport({&b}, installed).Missing, "");
  const int was = Sprache;
  Sprache = 1;
  EXPECT_EQ(UsedFontsCaption("/home/u/Projekte/Geh\xc3\xa4use.fpl"), "Fonts [Geh\xc3\xa4use.fpl]");
  Sprache = 2;
  EXPECT_EQ(UsedFontsCaption("Platte.fpl"), "Fontes [Platte.fpl]");
  Sprache = was;
}

}  // namespace
