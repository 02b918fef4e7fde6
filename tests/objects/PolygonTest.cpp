// SPDX-License-Identifier: GPL-3.0-or-later
// Closed outlines' records and the regular-polygon command.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "foundation/IniFile.h"
#include "foundation/Stream.h"
#include "objects/AutoPolygon.h"
#include "objects/Bt_Polygon.h"
#include "objects/ClassTable.h"
#include "RoundTestUtil.h"

namespace {


// Exercises two paths: the byte record of closed outlines, and the route from dialog texts or an
// ini file through TAutoPolygonSettings to a finished polygon. VieleckFieldsFromSettings turns
// settings into texts, VieleckFieldsError judges the texts, and VieleckSettingsFromFields turns
// them back into settings. BuildAutoPolygon also takes settings that never passed the dialog, so
// it has to limit them by itself. Settings hold millimetres, nodes hold world units at 50 to the
// millimetre, and Y grows downwards, so "up" is a smaller Y.
TEST(PolygonRecord, ClosedFlagFollowsTheNodesAndSurvivesACopy) {
  for (const char* cls : {"TRechteck", "TPolygon"}) {
    SCOPED_TRACE(cls);
    auto obj = CreateBauteil(cls);
    ASSERT_NE(obj, nullptr);
    auto& outline = dynamic_cast<TRechteck&>(*obj);
    EXPECT_EQ(outline.Geschlossen, std::string(cls) == "TRechteck");
    // TRechteck starts closed and TPolygon open. Flipping the flag gives both a value their
    // constructor does not set, so a copy that lost the flag would fall back to the default and be
    // noticed.
    outline.Geschlossen = !outline.Geschlossen;
    outline.AddNode({1, 2});
    outline.AddNode({3, 4});
    const auto bytes = RecordBytes(outline);
    // ... node count 1 (02 01), two nodes of two tagged extended values, the flag.
    ASSERT_GT(bytes.size(), 2u + 4 * 11 + 1);
    // Counted from the end: the flag takes 1 byte, the four coordinates 4 * 11 = 44, and the node
    // number the 2 bytes before them. Two nodes are stored as 1, one less than the count.
    EXPECT_EQ(bytes[bytes.size() - 1 - 4 * 11 - 2], 0x02);
    EXPECT_EQ(bytes[bytes.size() - 1 - 4 * 11 - 1], 0x01);
    // The flag is the last byte of the record, so a field appended after it would shift all three
    // offsets checked here.
    EXPECT_EQ(bytes.back(), outline.Geschlossen ? 0x09 : 0x08);
    auto copy = CloneBauteil(outline);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->ClassName(), cls);
    EXPECT_EQ(dynamic_cast<TRechteck&>(*copy).Geschlossen, outline.Geschlossen);
    EXPECT_EQ(RecordBytes(*copy), bytes);
  }
}

// ---------------------------------------------------------------- regular polygon

Extended DistanceMm(const TWorldPoint& a, const TWorldPoint& b) { return Distance(a, b) / WorldUnitsPerMm; }

TEST(AutoPolygon, FourCornersStartAtTheAngleCounterClockwise) {
  TAutoPolygonSettings s;
  s.Count = 4;
  s.RadiusMm = 10;
  s.Inside = false;
  s.AngleDeg = 0;
  // Without a snapping function the centre stays where the command puts it, at 1.2 * 10 mm * 50 =
  // 600.
  auto p = BuildAutoPolygon(s, {}, {}, false);
  ASSERT_EQ(p->NodeCount(), 4);
  EXPECT_TRUE(p->Geschlossen);
  const TWorldPoint c{600, 600};  // 1.2 R from the origin on both axes
  const TWorldPoint expected[] = {{1100, 600}, {600, 100}, {100, 600}, {600, 1100}};
  for (int i = 0; i < 4; ++i) {
    // The sine and cosine of a quarter turn are not exactly 0 or 1 in floating point, hence a
    // tolerance instead of equality.
    EXPECT_NEAR(double(p->Node(i).X), double(expected[i].X), 1e-9) << i;
    EXPECT_NEAR(double(p->Node(i).Y), double(expected[i].Y), 1e-9) << i;
    EXPECT_NEAR(double(DistanceMm(p->Node(i), c)), 10, 1e-12);
  }
}

TEST(AutoPolygon, InnerRadiusBecomesTheCircumradius) {
  TAutoPolygonSettings s;
  s.Count = 6;
  s.RadiusMm = 10;
  s.Inside = true;
  s.AngleDeg = 30;
  auto p = BuildAutoPolygon(s, {}, {}, false);
  ASSERT_EQ(p->NodeCount(), 6);
  // The typed radius reaches the edge midpoints, so the corners lie further out by 1 / cos(Pi /
  // Count); for six corners that is 10 / 0.866.
  const Extended r = 10 / std::cos(Pi / 6);  // 11.547 mm
  // The centre is set off by the circumradius, not the typed radius: 1.2 * 11.547 * 50 = 692.8,
  // where the typed 10 mm would give 600.
  const TWorldPoint c{1.2L * r * 50, 1.2L * r * 50};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(double(DistanceMm(p->Node(i), c)), 11.547, 5e-4);
  // 30 degrees: the first corner up and to the right.
  EXPECT_NEAR(double(p->Node(0).Y), double(c.Y - r * 50 / 2), 1e-9);
  // The edge midpoint lies at the typed inner radius.
  EXPECT_NEAR(double(DistanceMm(MidPoint(p->Node(0), p->Node(1)), c)), 10, 1e-9);
}

TEST(AutoPolygon, TakesThePanelsAttributesAndSnapsTheCentre) {
  TStiftParams pen;
  pen.Breite = 75;
  pen.Farbe = 0x102030;
  pen.Pattern = ptStrich;
  pen.Tool = stFraeser;
  TFuellparams fill;
  fill.Style = bsCross;
  fill.Farbe = 0x405060;
  fill.VerlaufStyle = fsDiagonal1;
  fill.VerlaufFarbe = 0x708090;
  TAutoPolygonSettings s;
  s.Count = 3;
  s.Inside = false;
  // The function gets the centre (600, 600) and returns (600, 0). Forcing Y to 0 shows that its
  // result is used; rounding X alone would leave this centre unchanged. The radius is still the
  // default 10 mm, 500 units.
  auto p = BuildAutoPolygon(s, pen, fill, true, [](TWorldPoint q) { return TWorldPoint{Extended(Round(q.X / 100) * 100), 0}; });
  EXPECT_EQ(p->StiftBreite, 75);
  EXPECT_EQ(p->StiftFarbe, 0x102030u);
  EXPECT_EQ(p->StiftPattern, ptStrich);
  // The pen's tool becomes the milling flag of the object.
  EXPECT_TRUE(p->Fraesen);
  EXPECT_EQ(p->BrushStyle, bsCross);
  EXPECT_EQ(p->BrushFarbe, 0x405060u);
  EXPECT_EQ(p->VerlaufStyle, fsDiagonal1);
  EXPECT_EQ(p->VerlaufFarbe, 0x708090u);
  // Comes from the fourth argument, not from the pen or the fill.
  EXPECT_TRUE(p->UmrissFlag);
  // Centre (600, 600) snapped to (600, 0); the first corner lies R to the right.
  EXPECT_NEAR(double(p->Node(0).X), 1100, 1e-9);
  EXPECT_NEAR(double(p->Node(0).Y), 0, 1e-9);
}

TEST(AutoPolygon, DialogFieldsInTheUnitOfThePanel) {
  const TAutoPolygonSettings defaults;
  EXPECT_EQ(defaults.RadiusMm, 10);
  EXPECT_EQ(defaults.Count, 5);
  EXPECT_TRUE(defaults.Inside);
  EXPECT_EQ(defaults.AngleDeg, 0);

  TVieleckFields f = VieleckFieldsFromSettings(defaults, lmINCH);
  EXPECT_EQ(f.EinheitLabel, "inch");
  // 10 / 25.4 = 0.393700..., cut to five decimals.
  EXPECT_EQ(f.Radius, "0.39370");
  EXPECT_EQ(f.Winkel, "0.0");
  EXPECT_EQ(f.Ecken, 5);
  const TVieleckFields mm = VieleckFieldsFromSettings(defaults, lmMM);
  EXPECT_EQ(mm.EinheitLabel, "mm");
  EXPECT_EQ(mm.Radius, "10.00000");  // five decimals in either unit

  f.Radius = "1";
  // A comma is taken as the decimal sign as well as a point; both spellings occur in this test.
  f.Winkel = "22,5";
  f.Innen = false;
  TAutoPolygonSettings s = VieleckSettingsFromFields(f, lmINCH);
  EXPECT_NEAR(double(s.RadiusMm), 25.4, 1e-12);
  EXPECT_EQ(s.AngleDeg, 22.5L);
  EXPECT_FALSE(s.Inside);
  f.Radius = "12.5";
  EXPECT_EQ(VieleckSettingsFromFields(f, lmMM).RadiusMm, 12.5L);

  // The spin edit: at least 3 corners, three digits at most.
  for (auto [typed, kept] : {std::pair{2, 3}, std::pair{999, 999}, std::pair{5000, 999}}) {
    // 2 rises to the minimum of 3, 999 stays, and 5000 falls to 999.
    f.Ecken = typed;
    EXPECT_EQ(VieleckSettingsFromFields(f, lmMM).Count, kept);
  }
  TAutoPolygonSettings stored;
  stored.Count = -4;  // a damaged settings file
  EXPECT_EQ(VieleckFieldsFromSettings(stored, lmMM).Ecken, 3);
  // Stored settings can reach the builder without the dialog, so the lower limit of 3 must hold
  // here too.
  EXPECT_EQ(BuildAutoPolygon(stored, {}, {}, false)->NodeCount(), 3);
}

TEST(AutoPolygon, SettingsDefaultsAndRoundTrip) {
  // The process number keeps test runs going on at the same time from sharing one file.
  const auto path = std::filesystem::temp_directory_path() / ("autopolygon_" + std::to_string(::getpid()) + ".ini");
  // A file left by an earlier run would hide the defaults that the first load has to deliver.
  std::filesystem::remove(path);
  {
    IniFile ini(path.string());
    const TAutoPolygonSettings d = LoadAutoPolygonSettings(ini);  // missing file: defaults
    EXPECT_EQ(d.Count, 5);
    EXPECT_EQ(d.RadiusMm, 10);
    EXPECT_TRUE(d.Inside);
    TAutoPolygonSettings s;
    // 12.5 and -45 have exact binary values, so the comparisons after reloading can demand
    // equality.
    s.RadiusMm = 12.5L;
    s.Count = 7;
    s.Inside = false;
    s.AngleDeg = -45;
    EXPECT_TRUE(StoreAutoPolygonSettings(ini, s));
  }
  // A second object on the same path, opened after the first one is gone, gets its values from the
  // file and not from the first one's memory.
  IniFile again(path.string());
  const TAutoPolygonSettings r = LoadAutoPolygonSettings(again);
  EXPECT_EQ(r.RadiusMm, 12.5L);
  EXPECT_EQ(r.Count, 7);
  EXPECT_FALSE(r.Inside);
  EXPECT_EQ(r.AngleDeg, -45);
  EXPECT_TRUE(again.ValueExists("AutoPolygon", "Radius"));
  std::filesystem::remove(path);
}

}  // namespace

// OK refuses what the polygon cannot take: a radius that is no number, 0, or
// whose circumradius leaves 0.01 ... 300 mm (the inner radius of a triangle
// doubles), and an angle that is no number. An empty angle is 0.
TEST(AutoPolygon, DialogRefusesRadiiAndAnglesItCannotTake) {
  struct Case {
    const char* radius;
    TLaengenmass unit;
    bool inner;
    int corners;
    const char* angle;
    bool ok;
  };
  // The limit applies to the circumradius in millimetres. An inner radius of 150 with three
  // corners gives 150 / cos 60° = 300 and passes, while 151 gives 302. 11.8 inch is 299.72 mm,
  // 11.9 inch 302.26 mm. Trailing letters refuse a field, surrounding blanks do not.
  const Case cases[] = {
      {"10", lmMM, true, 5, "0.0", true},     {"abc", lmMM, true, 5, "0", false},
      {"0", lmMM, false, 5, "0", false},      {"", lmMM, false, 5, "0", false},
      {"12x", lmMM, false, 5, "0", false},    {"-5", lmMM, false, 5, "0", false},
      {"5000", lmMM, false, 5, "0", false},   {"300", lmMM, false, 5, "0", true},
      {"300,5", lmMM, false, 5, "0", false},  {"150", lmMM, true, 3, "0", true},
      {"151", lmMM, true, 3, "0", false},     {"11.8", lmINCH, false, 6, "0", true},
      {"11.9", lmINCH, false, 6, "0", false}, {"0.01", lmMM, false, 4, "0", true},
      {"0.009", lmMM, false, 4, "0", false},  {" 2,5 ", lmMM, false, 4, "-22,5", true},
      {"10", lmMM, true, 5, "", true},        {"10", lmMM, true, 5, "45deg", false},
      {"1e400", lmMM, false, 5, "0", false},  {"10", lmMM, false, 5, "1e5000", false},
  };
  for (const Case& c : cases) {
    TVieleckFields f;
    f.Radius = c.radius;
    f.Innen = c.inner;
    f.Ecken = c.corners;
    f.Winkel = c.angle;
    // An empty text means the fields are accepted, so the message itself carries the verdict.
    const std::string why = VieleckFieldsError(f, c.unit);
    EXPECT_EQ(why.empty(), c.ok) << "radius \"" << c.radius << "\" angle \"" << c.angle << "\": " << why;
  }
}

// Whatever the settings hold, the polygon built is one a file can hold: its
// circumradius is brought into 0.01 ... 300 mm and it reads back.
TEST(AutoPolygon, SettingsBeyondTheLimitsBuildAStorablePolygon) {
  struct Case {
    Extended radius;
    bool inner;
    Extended circumMm;
  };
  // Values above the range end at 300 mm; zero, negative values and NaN end at 0.01 mm. NaN
  // compares false with everything, so a plain pair of comparisons could let it through.
  for (const Case& c : {Case{5000, true, 300}, Case{1e30L, false, 300}, Case{0, false, 0.01L},
                        Case{-3, false, 0.01L}, Case{Extended(NAN), false, 0.01L}, Case{300, false, 300}}) {
    TAutoPolygonSettings s;
    s.RadiusMm = c.radius;
    s.Inside = c.inner;
    // With this many corners the polygon nearly fills its circle, so half its width can stand for
    // the circumradius, and inner and outer radius differ by far less than the tolerance of one
    // thousandth.
    s.Count = 999;
    auto p = BuildAutoPolygon(s, {}, {}, false);
    ASSERT_EQ(p->NodeCount(), 999);
    const TWorldRect b = p->GetCoreBounds();
    EXPECT_NEAR(double(b.Right - b.Left) / 2 / 50, double(c.circumMm), double(c.circumMm) * 1e-3) << double(c.radius);
    EXPECT_TRUE(Storable(*p)) << double(c.radius);
  }
}
