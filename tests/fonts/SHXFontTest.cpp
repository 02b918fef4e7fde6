// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts as files: the slot swaps, the glyph cache and when it is trusted,
// measuring and drawing, compiled fonts, the default font and the font list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fonts/SHXFont.h"
#include "foundation/Paths.h"
#include "foundation/RecordingCanvas.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(TAFEL_SOURCE_DIR) + "/tests/fonts/data/";
const std::string kDefaultFont = std::string(TAFEL_SOURCE_DIR) + "/resources/Font.def";

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// A fresh folder per test and process.
class TempDir {
 public:
  TempDir() {
    path_ = (fs::temp_directory_path() /
             ("shx_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string() + "/";
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const std::string& operator()() const { return path_; }
 private:
  std::string path_;
};

// Shape n draws a line n units long, so each glyph tells where it was built.
std::string NumberedFont(int firstCode = 1, int lastCode = 255, const std::string& description = "Numbered") {
  std::string s = "*0,4," + description + "\n20,5,0,0\n";
  for (int n = firstCode; n <= lastCode; ++n)
    s += "*" + std::to_string(n) + ",4,s\n8," + std::to_string(n % 100 + 1) + ",0,0\n";
  return s;
}

double LineLength(const TSHXGlyph& g) {
  if (g.Primitives.empty() || g.Primitives[0]->Kind() != TShxPrimKind::Line) return -1;
  const auto& l = static_cast<const TSHXPrim_Line&>(*g.Primitives[0]);
  return l.EndPoint.X - l.StartPoint.X;
}

std::string CacheBytes(const TShxGlyphTable& t) {
  TMemoryStream m;
  WriteGlyphCache(m, t);
  return std::string(m.Bytes().begin(), m.Bytes().end());
}

TShxGlyphTable AllGlyphs(TSHXFont& f) {
  TShxGlyphTable t;
  for (int c = 1; c <= 255; ++c) {
    const TSHXGlyph& g = *f.GetGlyph(c);
    t[std::size_t(c)].Advance = g.Advance;
    for (const auto& p : g.Primitives) {
      switch (p->Kind()) {
        case TShxPrimKind::Line: {
          const auto& l = static_cast<const TSHXPrim_Line&>(*p);
          t[std::size_t(c)].AddLine(l.StartPoint, l.EndPoint);
          break;
        }
        case TShxPrimKind::Arc: {
          const auto& a = static_cast<const TSHXPrim_Arc&>(*p);
          t[std::size_t(c)].AddArc(a.StartPoint, a.EndPoint, a.Centre, a.Radius, a.CounterClockwise);
          break;
        }
        case TShxPrimKind::PenDown: t[std::size_t(c)].AddBreak(); break;
      }
    }
  }
  return t;
}

void SetMTime(const std::string& path, time_t t) {
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(SHXFont, SwapsMoveOemSlotsToTheirCodes) {
  TSHXFont f("N.SHP", NumberedFont());
  // 164 was swapped into 241 after 241 had gone to 177.
  EXPECT_EQ(LineLength(*f.GetGlyph(241)), 164 % 100 + 1);
  EXPECT_EQ(LineLength(*f.GetGlyph(177)), 241 % 100 + 1);
  EXPECT_EQ(LineLength(*f.GetGlyph(252)), 129 % 100 + 1);  // OEM u umlaut
  EXPECT_EQ(LineLength(*f.GetGlyph(21)), 167 % 100 + 1);
  EXPECT_EQ(LineLength(*f.GetGlyph(65)), 65 % 100 + 1);
  EXPECT_EQ(f.GetGlyph(0), nullptr);
  EXPECT_EQ(f.GetGlyph(256), nullptr);
}

TEST(SHXFont, MeasuresAndDrawsScaled) {
  TSHXFont f("M.SHP", "*0,4,M\n20,5,0,0\n*65,4,a\n8,10,0,0\n*66,7,b\n2,8,3,0,1,10,1,043,0\n");
  EXPECT_EQ(f.Height, 25);
  EXPECT_EQ(f.TextWidth("AB"), 15);  // B ends at 4.71
  f.SetHeight(50);  // factor 2
  EXPECT_EQ(f.Ascent(), 40);
  EXPECT_EQ(f.Descent(), 10);
  EXPECT_EQ(f.TextWidth("AAB"), 50);
  EXPECT_EQ(f.TextWidth("\xE2\x82\xAC"), 0);  // the euro sign has code 128, which is empty here
  f.SetHeight(35);  // factor 1.4: 14 and 7 (B's 5 times 1.4) round separately
  EXPECT_EQ(f.TextWidth("AB"), 21);
  f.SetHeight(30);  // factor 1.2: 12 and 6
  EXPECT_EQ(f.TextWidth("AB"), 18);

  f.SetHeight(50);
  RecordingCanvas c;
  f.DrawText(c, 100, "AB", 200);
  ASSERT_EQ(c.Calls.size(), 2u);
  EXPECT_EQ(c.Calls[0].Kind, DrawKind::Line);
  EXPECT_EQ(c.Calls[0].Points, (std::vector<TPoint>{{100, 240}, {120, 240}}));
  // B starts after A's 20; its arc about (3 + 1, 0) from 180 to 315 degrees.
  const DrawCall& arc = c.Calls[1];
  ASSERT_EQ(arc.Kind, DrawKind::Arc);
  const int ex = 120 + int(std::lround((4 + std::sqrt(0.5)) * 2)), ey = 240 + int(std::lround(std::sqrt(0.5) * 2));
  EXPECT_EQ(arc.Points, (std::vector<TPoint>{{126, 238}, {130, 242}, {126, 240}, {ex, ey}}));
}

TEST(SHXFont, FarOutGlyphsSaturateInsteadOfWrapping) {
  // Five scale-ups by 127 make A's advance run past the int range.
  TSHXFont f("H.SHP", "*0,4,H\n20,5,0,0\n*65,14,a\n4,127,4,127,4,127,4,127,4,127,1,8,127,0,0\n");
  ASSERT_EQ(f.GetGlyph(65)->Advance, INT32_MAX);
  EXPECT_EQ(f.TextWidth("AA"), INT32_MAX);
  RecordingCanvas c;
  f.DrawText(c, 100, "AA", 0);
  ASSERT_EQ(c.Calls.size(), 2u);
  EXPECT_EQ(c.Calls[0].Points, (std::vector<TPoint>{{100, 20}, {INT32_MAX, 20}}));
  EXPECT_EQ(c.Calls[1].Points, (std::vector<TPoint>{{INT32_MAX, 20}, {INT32_MAX, 20}}));
}

TEST(SHXFont, ClockwiseArcsAreDrawnFromTheirEnd) {
  TSHXFont f("C.SHP", "*0,4,C\n20,5,0,0\n*65,4,a\n10,1,-67,0\n");
  RecordingCanvas c;
  f.DrawText(c, 0, "A", 0);
  const DrawCall* a = c.Last(DrawKind::Arc);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Points[2], (TPoint{2, 19}));  // the end (45 degrees) first
  EXPECT_EQ(a->Points[3], (TPoint{0, 20}));
}

TEST(SHXFont, OmegaAndOtherCharacterCodes) {
  EXPECT_EQ(ShxCodesOf("A\xC3\xBC\xC2\xB0"), "A\xFC\xB0");
  EXPECT_EQ(ShxCodesOf("\xCE\xA9\xE2\x84\xA6"), "\x88\x88");  // Omega, Ohm sign
  EXPECT_EQ(ShxCodesOf("\xE2\x82\xAC\xD0\x96"), "\x80?");     // euro; a Cyrillic letter has none
}

TEST(SHXFont, CacheRoundTripAndWhenItIsTrusted) {
  TempDir dir;
  const std::string src = dir() + "NUM.SHP";
  WriteFile(src, NumberedFont());
  SetMTime(src, 1000000);
  std::string built;
  {
    TSHXFont f(src);
    EXPECT_EQ(f.CacheFileName(), dir() + "NUM.FHX");
    int progressCalls = 0;
    bool done = false;
    f.Progress = [&](const std::string& label, int pct, bool d) {
      EXPECT_EQ(label, "Loading...NUM");
      EXPECT_GE(pct, 0);
      EXPECT_LE(pct, 100);
      ++progressCalls;
      done = d;
    };
    built = CacheBytes(AllGlyphs(f));
    EXPECT_EQ(progressCalls, 256);
    EXPECT_TRUE(done);
  }
  ASSERT_TRUE(fs::exists(dir() + "NUM.FHX"));
  EXPECT_EQ(ReadFile(dir() + "NUM.FHX"), built);  // the file is the table, nothing else

  // A current cache is read as it stands, not rebuilt: a changed glyph shows.
  TShxGlyphTable t;
  {
    TFileStream in(dir() + "NUM.FHX", TFileStream::Mode::Read);
    ReadGlyphCache(in, t);
  }
  EXPECT_EQ(CacheBytes(t), built);
  t[65].Advance = 777;
  {
    TFileStream out(dir() + "NUM.FHX", TFileStream::Mode::Create);
    WriteGlyphCache(out, t);
    out.Close();
  }
  SetMTime(dir() + "NUM.FHX", 1000000);
  {
    TSHXFont f(src);
    bool built = false;
    f.Progress = [&](const std::string&, int, bool) { built = true; };
    EXPECT_EQ(f.GetGlyph(65)->Advance, 777);
    EXPECT_FALSE(built);
  }
  // A source newer, or older (replaced by another copy), than its cache rebuilds it.
  for (time_t when : {time_t(2000000), time_t(500000)}) {
    SetMTime(dir() + "NUM.FHX", 1000000);
    SetMTime(src, when);
    TSHXFont f(src);
    EXPECT_EQ(f.GetGlyph(65)->Advance, 66) << when;
    EXPECT_EQ(ReadFile(dir() + "NUM.FHX"), built);
    SetMTime(src, 1000000);
    t[65].Advance = 777;
    TFileStream out(dir() + "NUM.FHX", TFileStream::Mode::Create);
    WriteGlyphCache(out, t);
    out.Close();
  }
}

TEST(SHXFont, UnreadableCachesAreRebuilt) {
  TempDir dir;
  const std::string src = dir() + "NUM.SHP";
  WriteFile(src, NumberedFont());
  std::string good;
  {
    TSHXFont f(src);
    good = CacheBytes(AllGlyphs(f));
  }
  std::string unknownKind = good;
  // The first glyph's first primitive kind (an integer 0) becomes 7.
  const std::size_t kindAt = good.find(std::string("\x02\x00", 2)) + 1;
  ASSERT_NE(kindAt, std::string::npos);
  std::string hugeCount = good;
  struct Case { std::string name, bytes; };
  std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"trailing bytes", good + std::string("\x02\x05", 2)},
      {"empty", ""},
      {"garbage", std::string(300, '\xFF')},
  };
  for (const Case& c : cases) {
    WriteFile(dir() + "NUM.FHX", c.bytes);
    struct stat st{};
    stat(src.c_str(), &st);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, (dir() + "NUM.FHX").c_str(), times, 0);  // looks current
    TSHXFont f(src);
    EXPECT_EQ(f.GetGlyph(65)->Advance, 66) << c.name;
    EXPECT_EQ(ReadFile(dir() + "NUM.FHX"), good) << c.name;
  }
  // Kinds and counts that do not fit are errors of the reader.
  TShxGlyphTable t;
  for (std::string bytes : {std::string("\x02\x01\x02\x01\x02\x07", 6), std::string("\x02\x01\x04\xFF\xFF\xFF\x7F", 7),
                            std::string("\x02\x01\x04\xFF\xFF\xFF\xFF", 7)}) {
    TMemoryStream m(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_THROW(ReadGlyphCache(m, t), ReadError);
  }
}

TEST(SHXFont, CompiledFontsMatchTheirSource) {
  // The compiled files were made from the default font's source by our script.
  TSHXFont source(kDefaultFont);
  source.WriteCache = false;  // no cache in the source tree
  const std::string fromSource = CacheBytes(AllGlyphs(source));
  for (const char* name : {"DIN1451.SHX", "DIN1451U.SHX"}) {
    const std::string bytes = ReadFile(kData + name);
    ASSERT_FALSE(bytes.empty()) << name;
    TSHXFont compiled(name, bytes);
    EXPECT_EQ(compiled.Description, kDefaultShxDescription) << name;
    EXPECT_EQ(compiled.Above, 21);
    EXPECT_EQ(compiled.Below, 7);
    EXPECT_EQ(compiled.BaseName(), std::string(name).substr(0, std::string(name).size() - 4));
    const TShxGlyphTable a = AllGlyphs(compiled);
    // Slot by slot, since a unifont leaves the codes it lacks empty.
    const TShxGlyphTable b = AllGlyphs(source);
    for (const std::string ch : {"A", "g", "\xC3\xA4", "\xC3\x9F", "\xC2\xB0", "\xC2\xB5", "\xCE\xA9", "\xC3\x87"}) {
      const int code = static_cast<unsigned char>(ShxCodesOf(ch)[0]);
      EXPECT_EQ(a[std::size_t(code)].Advance, b[std::size_t(code)].Advance) << name << " " << ch;
      EXPECT_EQ(a[std::size_t(code)].Primitives.size(), b[std::size_t(code)].Primitives.size()) << name << " " << ch;
      EXPECT_EQ(a[std::size_t(code)].Strokes(0.01).size(), b[std::size_t(code)].Strokes(0.01).size()) << name << " " << ch;
      EXPECT_EQ(a[std::size_t(code)].Strokes(0.01), b[std::size_t(code)].Strokes(0.01)) << name << " " << ch;
    }
    if (std::string(name) == "DIN1451.SHX") { EXPECT_EQ(CacheBytes(a), fromSource); }
  }
}

TEST(SHXFont, CompiledFontErrors) {
  const std::string good = ReadFile(kData + "DIN1451.SHX");
  const std::size_t head = good.find('\x1a') + 1;
  auto withU16 = [&](std::size_t at, std::uint16_t v) {
    std::string b = good;
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
    return b;
  };
  struct Case { std::string name, bytes; };
  const Case bad[] = {
      {"count beyond the data", withU16(head + 4, 60000)},
      {"record longer than the file", withU16(head + 6 + 2, 60000)},
      {"cut in the index", good.substr(0, head + 10)},
      {"cut in a record", good.substr(0, good.size() / 2)},
      {"unknown kind", "AutoCAD-86 bigfont 1.0\r\n\x1a" + good.substr(head)},
      {"no signature end", "AutoCAD-86 shapes 1.0 and no end"},
      {"unifont cut", std::string("AutoCAD-86 unifont 1.0\r\n\x1a\x05\x00\x00\x00\x30\x00", 31)},
  };
  for (const Case& c : bad) EXPECT_THROW(TShapeSource::Read(c.bytes), ReadError) << c.name;
  // A shape whose commands run past its bytes just ends.
  std::string shortShape = "AutoCAD-86 shapes 1.0\r\n\x1a";
  const std::string rec0 = std::string("x\0\x0A\x02\x00\x00", 6), rec65 = std::string("a\0\x08\x05", 4);
  shortShape += std::string("\x00\x00\x41\x00\x02\x00", 6);
  shortShape += std::string("\x00\x00", 2) + char(rec0.size()) + '\0';
  shortShape += std::string("\x41\x00", 2) + char(rec65.size()) + '\0';
  shortShape += rec0 + rec65;
  const TShapeSource s = TShapeSource::Read(shortShape);
  EXPECT_EQ(s.Items(65), (std::vector<std::int32_t>{8}));
  EXPECT_TRUE(BuildGlyph(s, 65).Primitives.empty());
}

TEST(SHXFont, DefaultFontCoversItsCharacters) {
  TSHXFont f(kDefaultFont);
  f.WriteCache = false;
  EXPECT_EQ(f.Description, kDefaultShxDescription);
  std::string all;
  for (int c = 33; c < 127; ++c) all += char(c);
  all += "ÄÖÜäöüßÀÂÆÇÈÉÊËÎÏÔŒÙÛŸàâæçèéêëîïôœùûÿ«»°µΩ";
  for (char32_t cp : Utf8ToCodePoints(all)) {
    std::string u;
    if (cp < 0x80) u = std::string(1, char(cp));
    else if (cp < 0x800) u = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    else u = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    const std::string codes = ShxCodesOf(u);
    ASSERT_EQ(codes.size(), 1u);
    if (u != "?") { ASSERT_NE(codes, "?") << u; }
    const TSHXGlyph* g = f.GetGlyph(static_cast<unsigned char>(codes[0]));
    EXPECT_FALSE(g->Strokes(0.1).empty()) << u;
    EXPECT_GT(g->Advance, 0) << u;
  }
  EXPECT_GT(f.GetGlyph(' ')->Advance, 0);
  // The degree sign is a closed ring of arcs.
  const auto ring = f.GetGlyph(0xB0)->Strokes(0.05);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_NEAR(ring[0].front().X, ring[0].back().X, 1e-9);
  EXPECT_NEAR(ring[0].front().Y, ring[0].back().Y, 1e-9);
}

TEST(SHXFonts, EmptyFolderGetsTheDefaultFont) {
  TempDir dir;
  TSHXFonts fonts(dir() + "SHX", kDefaultFont);
  EXPECT_EQ(fonts.FontFolder(), dir() + "SHX/");
  ASSERT_EQ(fonts.Fonts.size(), 1u);
  EXPECT_EQ(fonts.Fonts[0]->FileName, dir() + "SHX/DIN1451.SHP");
  EXPECT_EQ(fonts.Fonts[0]->BaseName(), "DIN1451");
  EXPECT_EQ(ReadFile(dir() + "SHX/DIN1451.SHP"), ReadFile(kDefaultFont));
  EXPECT_EQ(fonts.FindByFileName("NOSUCH"), fonts.Fonts[0].get());
  EXPECT_EQ(fonts.FindByDescription("nothing"), fonts.Fonts[0].get());
}

TEST(SHXFonts, ProgramFoldersByDefault) {
  // The user's SHX folder, and the Font.def that the build puts beside the programs.
  TempDir dir;
  SetUserDirForTests(dir());
  SetDataDirForTests(std::string(TAFEL_BINARY_DIR) + "/");
  {
    TSHXFonts fonts;
    EXPECT_EQ(fonts.FontFolder(), dir() + "SHX/");
    ASSERT_EQ(fonts.Fonts.size(), 1u);
    EXPECT_EQ(fonts.Fonts[0]->Description, kDefaultShxDescription);
    EXPECT_EQ(ReadFile(dir() + "SHX/DIN1451.SHP"), ReadFile(kDefaultFont));
  }
  SetUserDirForTests("");
  SetDataDirForTests("");
}

TEST(SHXFonts, ListOrderAndLookups) {
  TempDir dir;
  WriteFile(dir() + "b.shp", NumberedFont(65, 66, "Same"));
  WriteFile(dir() + "A.SHP", NumberedFont(65, 66, "Same"));
  WriteFile(dir() + "C.SHP", "*0,4,broken\n1,2\n");                 // no cell height: left out
  WriteFile(dir() + "D.SHX", ReadFile(kData + "DIN1451.SHX"));      // compiled, no source beside it
  WriteFile(dir() + "b.SHX", ReadFile(kData + "DIN1451.SHX"));      // has a source: the source wins
  WriteFile(dir() + "notes.txt", "x");
  TSHXFonts fonts(dir(), kDefaultFont);
  std::vector<std::string> names;
  for (const auto& f : fonts.Fonts) names.push_back(f->BaseName());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "D", "B"}));
  EXPECT_EQ(fonts.FindByDescription("Same"), fonts.Fonts[2].get());  // the later one
  EXPECT_EQ(fonts.FindByFileName("A"), fonts.Fonts[0].get());
  EXPECT_EQ(fonts.FindByFileName("a"), fonts.Fonts[1].get());        // exact names; else the default
  EXPECT_EQ(fonts.Fonts[1]->Description, kDefaultShxDescription);
  EXPECT_FALSE(fs::exists(dir() + "DIN1451.SHP"));
}

TEST(SHXFonts, InstallFont) {
  TempDir dir;
  TSHXFonts fonts(dir() + "SHX", kDefaultFont);
  ASSERT_EQ(fonts.Fonts.size(), 1u);
  EXPECT_FALSE(fonts.InstallFont(dir() + "missing.shx"));
  WriteFile(dir() + "junk.shx", "AutoCAD-86 shapes 1.0\r\n\x1a\x01");
  EXPECT_FALSE(fonts.InstallFont(dir() + "junk.shx"));
  EXPECT_FALSE(fs::exists(dir() + "SHX/junk.shx"));
  WriteFile(dir() + "text.shp", "hello");
  EXPECT_FALSE(fonts.InstallFont(dir() + "text.shp"));

  WriteFile(dir() + "Isoc.shx", ReadFile(kData + "DIN1451U.SHX"));
  EXPECT_TRUE(fonts.InstallFont(dir() + "Isoc.shx"));
  ASSERT_EQ(fonts.Fonts.size(), 2u);
  EXPECT_EQ(fonts.FindByFileName("ISOC"), fonts.Fonts[1].get());
  EXPECT_EQ(ReadFile(dir() + "SHX/Isoc.shx"), ReadFile(kData + "DIN1451U.SHX"));
  EXPECT_FALSE(fonts.Fonts[1]->GetGlyph('A')->Primitives.empty());
  // The same name again is copied but not listed twice.
  EXPECT_TRUE(fonts.InstallFont(dir() + "Isoc.shx"));
  EXPECT_EQ(fonts.Fonts.size(), 2u);
  // The folder holds it on the next start.
  fonts.LoadFonts();
  EXPECT_EQ(fonts.Fonts.size(), 2u);
}

}  // namespace
