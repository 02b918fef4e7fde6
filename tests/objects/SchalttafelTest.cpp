// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Schalttafel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/IniFile.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Rechteck.h"
#include "objects/ClassTable.h"

namespace fs = std::filesystem;

namespace {

// Builds panel cut-outs from typed texts and checks the resulting group, the dialog's control
// states and the parameter files. Both helpers start from SchalttafelDefaults: this one chooses
// standard sizes and lets SchalttafelShowDin fill in the texts that depend on them, the other
// chooses free sizes. BuildCutout then returns either a group or an error text. Member 0 of the
// group is the cut, followed by the frame if there is one and then by the holes in the order left,
// right, top, bottom. Texts are millimetres and the geometry is 50 units to the millimetre, with
// the frame's top left corner at the origin.
TSchalttafelParams Din(const char* w, const char* h, const char* tool) {
  TSchalttafelParams p = SchalttafelDefaults();
  p.DINBreite = w;
  p.DINHoehe = h;
  p.Fraeser = tool;
  SchalttafelShowDin(p);
  return p;
}

// DIN has to be off, or the free sizes would not count. Frame and cut keep their default
// rectangular styles and no holes are chosen, so a test gets exactly two members unless it changes
// something.
TSchalttafelParams User(const char* w, const char* h, const char* cw, const char* ch,
                        const char* tool) {
  TSchalttafelParams p = SchalttafelDefaults();
  p.DIN = false;
  p.UserBreite = w;
  p.UserHoehe = h;
  p.AusschnittBreite = cw;
  p.AusschnittHoehe = ch;
  p.Fraeser = tool;
  p.LinksRechts = false;
  return p;
}

// Anything that is not a TRechteck, null included, gives an empty list, so a caller that is not
// sure of the shape should check the size before it indexes.
std::vector<TWorldPoint> NodesOf(TBauteil* b) {
  auto* r = dynamic_cast<TRechteck*>(b);
  std::vector<TWorldPoint> out;
  if (r)
    for (int i = 0; i < r->NodeCount(); ++i) out.push_back(r->Node(i));
  return out;
}

TEST(Schalttafel, DinTableAndItsShownSizes) {
  struct Case { int frame; Extended cut; };
  // Sizes the table does not have, such as 50, give 0 instead of a neighbouring entry. 22.2 needs
  // the L suffix, because the double nearest to 22.2 is a different number from the extended one.
  for (Case c : {Case{24, 22.2L}, Case{96, 92}, Case{288, 282}, Case{50, 0}, Case{0, 0}})
    EXPECT_EQ(DinAusschnitt(c.frame), c.cut) << c.frame;
  TSchalttafelParams p = Din("24", "48", "3");
  // The opening is shown with two decimals, while the frame sizes are copied as they were chosen.
  EXPECT_EQ(p.AusschnittBreite, "22.20");
  EXPECT_EQ(p.AusschnittHoehe, "45.00");
  EXPECT_EQ(p.UserBreite, "24");
  EXPECT_EQ(p.UserHoehe, "48");
}

TEST(Schalttafel, Din96WithA3mmToolMillsInsideTheOpening) {
  TSchalttafelParams p = Din("96", "96", "3");
  p.LinksRechts = true;
  p.AbstandWaagerecht = "50";
  p.DMWaagerecht = "3";
  TCutoutResult res = BuildCutout(p);
  ASSERT_NE(res.Gruppe, nullptr) << res.Fehler;
  TSchalttafel& g = *res.Gruppe;
  EXPECT_STREQ(g.ClassName(), "TSchalttafel");
  EXPECT_EQ(g.Typ, 6);
  ASSERT_EQ(g.MemberCount(), 4u);  // cut, frame, two holes
  TBauteil* cut = g.Member(0);
  // The tool's centre runs half its width inside the opening. The 92 mm opening is 4600 units,
  // centred in 4800, so it starts at 100; half of the 150 wide tool moves the path to 175, and on
  // the far side to 4700 - 75 = 4625.
  EXPECT_EQ(NodesOf(cut), (std::vector<TWorldPoint>{{175, 175}, {4625, 175}, {4625, 4625}, {175, 4625}}));
  // The pen is as wide as the tool, so the drawn line covers what is milled away.
  EXPECT_EQ(cut->StiftBreite, 150);
  EXPECT_TRUE(cut->Fraesen);
  EXPECT_EQ(cut->BrushStyle, bsClear);
  TBauteil* frame = g.Member(1);
  EXPECT_EQ(NodesOf(frame), (std::vector<TWorldPoint>{{0, 0}, {4800, 0}, {4800, 4800}, {0, 4800}}));
  // The frame only shows the outline of the instrument: it is not milled, has no pen width and
  // keeps the full 96 mm.
  EXPECT_FALSE(frame->Fraesen);
  EXPECT_EQ(frame->StiftBreite, 0);
  for (std::size_t i : {2u, 3u}) {
    auto* h = dynamic_cast<TBohrung*>(g.Member(i));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Durchmesser, 150);
    // The distance is measured from hole centre to hole centre and split evenly about the middle:
    // 50 mm is 2500 units, so 2400 - 1250 = 1150 and 2400 + 1250 = 3650.
    EXPECT_EQ(h->Mittelpunkt, (TWorldPoint{i == 2 ? 1150.0L : 3650.0L, 2400}));
  }
}

TEST(Schalttafel, DinSizesAndRoundCutOut) {
  TSchalttafelParams stale = Din("24", "48", "0");
  // With DIN chosen the opening comes from the frame size through the table, so these texts must
  // have no effect. The tool of width 0 leaves the path on the opening's edge, which lets the
  // nodes show its size directly.
  stale.AusschnittBreite = stale.AusschnittHoehe = "18";  // e.g. left from a file
  TCutoutResult din = BuildCutout(stale);
  ASSERT_NE(din.Gruppe, nullptr);
  const auto n = NodesOf(din.Gruppe->Member(0));
  ASSERT_EQ(n.size(), 4u);
  EXPECT_NEAR(double(n[1].X - n[0].X), 1110, 1e-9);  // 22.2 mm
  EXPECT_NEAR(double(n[2].Y - n[1].Y), 2250, 1e-9);  // 45 mm

  // The height may stay empty because a round cut uses the width as its diameter. 20 mm gives a
  // radius of 10 mm, less half of the 2 mm tool.
  TSchalttafelParams p = User("30", "30", "20", "", "2");
  p.AusschnittStyle = 1;
  TCutoutResult res = BuildCutout(p);
  ASSERT_NE(res.Gruppe, nullptr);
  auto* k = dynamic_cast<TKreis*>(res.Gruppe->Member(0));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Mittelpunkt, (TWorldPoint{750, 750}));
  EXPECT_NEAR(double(Distance(k->Mittelpunkt, k->RandPunkt)), 450, 1e-9);  // 9 mm
  EXPECT_TRUE(k->Fraesen);
  EXPECT_EQ(k->StiftBreite, 100);
}

TEST(Schalttafel, ToolAsWideAsTheOpeningIsRefused) {
  struct Case { const char* cw; const char* ch; int style; const char* tool; bool ok; };
  // The tool must be narrower than each side that is used, and equal is already too wide: 3 in 3
  // is refused, while 3 in 3.1 leaves a path of 0.1 mm. The last row fails by the same comparison,
  // as 0 is not narrower than 0.
  const Case cases[] = {
      {"3", "20", 0, "3", false},   // as wide as the width
      {"20", "2.5", 0, "3", false}, // wider than the height
      {"3", "", 1, "3.5", false},   // round
      {"3.1", "3.1", 0, "3", true},
      {"0", "0", 0, "0", false},    // nothing to cut
  };
  // The language is global to the program, and the message searched for below is the English one.
  const int saved = Sprache;
  Sprache = 1;
  for (const Case& c : cases) {
    TSchalttafelParams p = User("40", "40", c.cw, c.ch, c.tool);
    p.AusschnittStyle = c.style;
    TCutoutResult res = BuildCutout(p);
    EXPECT_EQ(res.Gruppe != nullptr, c.ok) << c.cw << " x " << c.ch << " tool " << c.tool;
    // A refusal has a text and no group, a success a group and no text; callers can rely on either
    // sign.
    EXPECT_EQ(res.Fehler.empty(), c.ok);
    if (!c.ok) {
      EXPECT_NE(res.Fehler.find("cannot cut"), std::string::npos);
    }
  }
  Sprache = saved;
}

TEST(Schalttafel, SizesAreLimitedAndRoundFramesIgnoreTheHeight) {
  // Frame sizes are brought into range instead of being refused: 700 becomes 600 mm, and -5
  // becomes 0.
  TCutoutResult big = BuildCutout(User("700", "-5", "10", "10", "1"));
  ASSERT_NE(big.Gruppe, nullptr);
  const auto frame = NodesOf(big.Gruppe->Member(1));
  EXPECT_EQ(frame[1].X, 30000);  // 600 mm
  EXPECT_EQ(frame[2].Y, 0);

  // A round frame takes its diameter from the width alone: 40 mm is 2000 units, with the centre at
  // 1000. The 10 mm cut with a 1 mm tool leaves a path 450 wide, so its first corner lies at 1000
  // - 225 = 775.
  TSchalttafelParams p = User("40", "999", "10", "10", "1");
  p.RahmenStyle = 2;
  TCutoutResult round = BuildCutout(p);
  ASSERT_NE(round.Gruppe, nullptr);
  auto* k = dynamic_cast<TKreis*>(round.Gruppe->Member(1));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Mittelpunkt, (TWorldPoint{1000, 1000}));
  EXPECT_EQ(Distance(k->Mittelpunkt, k->RandPunkt), 1000);
  // The opening is centred in the round frame.
  EXPECT_EQ(NodesOf(round.Gruppe->Member(0))[0], (TWorldPoint{775, 775}));

  // Style 0 draws no frame, which leaves the cut as the only member and moves any holes up to
  // index 1.
  p.RahmenStyle = 0;
  EXPECT_EQ(BuildCutout(p).Gruppe->MemberCount(), 1u);
}

TEST(Schalttafel, OnlyRectangularMembersAreNamed) {
  const int saved = Sprache;
  // The names are given in the user's language, so the expected texts hold for English only.
  Sprache = 1;
  struct Case { int frame, cut; const char* cutName; const char* frameName; };
  const Case cases[] = {
      {1, 0, "Cut", "Frame"},
      {2, 1, "", ""},  // circles keep their own default name
      {2, 0, "Cut", ""},
  };
  for (const Case& c : cases) {
    TSchalttafelParams p = User("40", "40", "20", "20", "1");
    p.RahmenStyle = c.frame;
    p.AusschnittStyle = c.cut;
    TCutoutResult res = BuildCutout(p);
    ASSERT_NE(res.Gruppe, nullptr);
    ASSERT_EQ(res.Gruppe->MemberCount(), 2u);
    EXPECT_EQ(res.Gruppe->Member(0)->Name, c.cutName) << c.frame << c.cut;
    EXPECT_EQ(res.Gruppe->Member(1)->Name, c.frameName) << c.frame << c.cut;
  }
  Sprache = saved;
}

TEST(Schalttafel, HolesInOrderAndTinyDiametersRaised) {
  TSchalttafelParams p = User("60", "60", "20", "20", "1");
  p.LinksRechts = true;
  p.AbstandWaagerecht = "40";
  // 0.1 mm would be 5 units and is raised to 20, which is 0.4 mm. The 2.5 mm of the other pair is
  // above that and stays 125 units.
  p.DMWaagerecht = "0.1";
  p.ObenUnten = true;
  p.AbstandSenkrecht = "30";
  p.DMSenkrecht = "2.5";
  TCutoutResult res = BuildCutout(p);
  ASSERT_NE(res.Gruppe, nullptr);
  ASSERT_EQ(res.Gruppe->MemberCount(), 6u);
  // The 60 mm frame has its middle at 1500. The side pair stands 40 / 2 * 50 = 1000 to either side
  // of it, the other pair 30 / 2 * 50 = 750 above and below.
  const TWorldPoint want[] = {{500, 1500}, {2500, 1500}, {1500, 750}, {1500, 2250}};
  for (int i = 0; i < 4; ++i) {
    auto* h = dynamic_cast<TBohrung*>(res.Gruppe->Member(2 + i));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Mittelpunkt, want[i]) << i;
    EXPECT_EQ(h->Durchmesser, i < 2 ? 20 : 125) << i;
    EXPECT_TRUE(h->Gruppenmitglied);
  }
}

TEST(Schalttafel, ControlStatesFollowTheChoices) {
  TSchalttafelParams p = SchalttafelDefaults();  // DIN, rectangle frame
  TSchalttafelStates s = SchalttafelStates(p);
  EXPECT_TRUE(s.DINListen && s.DINKnopf && s.UserKnopf);
  EXPECT_FALSE(s.UserBreite || s.UserHoehe || s.AusschnittFelder);

  // DIN and the frame style go through their setters because those also change other choices. The
  // hole boxes and the cut style are plain fields and are assigned directly.
  SchalttafelSetDIN(p, false);
  p.LinksRechts = true;
  SchalttafelSetRahmenStyle(p, 2);
  s = SchalttafelStates(p);
  // A round frame has no height, so that field is hidden as well as disabled, and the standard
  // sizes, all rectangular, are not offered.
  EXPECT_FALSE(s.DINListen || s.DINKnopf || s.UserHoeheSichtbar || s.UserHoehe);
  EXPECT_TRUE(s.UserBreite && s.AusschnittFelder && s.WaagerechtFelder);
  EXPECT_FALSE(s.SenkrechtFelder);

  // Back to a rectangle, then DIN: the holes go and the cut becomes a rectangle.
  SchalttafelSetRahmenStyle(p, 1);
  p.AusschnittStyle = 1;
  EXPECT_FALSE(SchalttafelStates(p).AusschnittHoeheSichtbar);
  // Returning to DIN resets what a standard cut-out does not have. Both the round cut and the side
  // holes were set above, so the next two checks see a real change.
  SchalttafelSetDIN(p, true);
  EXPECT_EQ(p.AusschnittStyle, 0);
  EXPECT_FALSE(p.LinksRechts || p.ObenUnten);
  // A round frame leaves DIN.
  SchalttafelSetRahmenStyle(p, 2);
  EXPECT_FALSE(p.DIN);
  SchalttafelSetRahmenStyle(p, 0);
  EXPECT_FALSE(SchalttafelStates(p).UserKnopf);
}

TEST(Schalttafel, ParameterFilesKeepTheTypedTexts) {
  const fs::path dir = fs::temp_directory_path() / ("cut_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "Test.CUT").string();
  TSchalttafelParams p = User("40,5", "30", "20", "10", "2.5");
  p.Name = "Meter";
  p.RahmenStyle = 2;
  p.ObenUnten = true;
  p.DMSenkrecht = "4";
  ASSERT_TRUE(SaveCutFile(path, p));
  IniFile ini(path);
  // The keys are read directly, without LoadCutFile, so a renamed key is noticed even if saving
  // and loading agree with each other. The comma shows that texts are stored as typed, not as
  // converted numbers.
  EXPECT_EQ(ini.ReadString("Frame", "UserWidth", ""), "40,5");
  EXPECT_EQ(ini.ReadString("Cut", "Milling", ""), "2.5");
  EXPECT_EQ(ini.ReadString("Holes", "DiameterY", ""), "4");
  // Loading goes into a fresh value, so what is checked below cannot be left over from p.
  TSchalttafelParams q = SchalttafelDefaults();
  LoadCutFile(path, q);
  EXPECT_EQ(q.Name, "Meter");
  EXPECT_EQ(q.UserBreite, "40,5");
  EXPECT_EQ(q.RahmenStyle, 2);
  EXPECT_FALSE(q.DIN);
  EXPECT_TRUE(q.ObenUnten);
  EXPECT_FALSE(q.LinksRechts);
  EXPECT_EQ(q.DMSenkrecht, "4");

  // A file without the holes section gives unchecked boxes, "30" and "3".
  ASSERT_TRUE(ini.EraseSection("Holes"));
  // q still holds the choices of the previous load. Absent keys must overwrite them with defaults,
  // otherwise one cut-out's holes would carry over into the next.
  LoadCutFile(path, q);
  EXPECT_FALSE(q.ObenUnten || q.LinksRechts);
  EXPECT_EQ(q.AbstandWaagerecht, "30");
  EXPECT_EQ(q.AbstandSenkrecht, "30");
  EXPECT_EQ(q.DMWaagerecht, "3");
  // No file at all: the file defaults.
  LoadCutFile((dir / "missing.cut").string(), q);
  // The previous load left a round frame of 40,5, so these values prove that a missing file resets
  // the fields too.
  EXPECT_EQ(q.RahmenStyle, 1);
  EXPECT_EQ(q.UserBreite, "20");
  EXPECT_EQ(q.AusschnittBreite, "18");
  EXPECT_EQ(q.Fraeser, "1");
  EXPECT_EQ(q.DINBreite, "24");
  fs::remove_all(dir);
}

TEST(Schalttafel, RoundTripsAsItsOwnClassAndCentresInThePreview) {
  TCutoutResult res = BuildCutout(Din("48", "48", "2"));
  ASSERT_NE(res.Gruppe, nullptr);
  auto copy = CloneBauteil(*res.Gruppe);
  // The copy has to come back as TSchalttafel and not as a plain group; the cast below relies on
  // this check.
  ASSERT_NE(dynamic_cast<TSchalttafel*>(copy.get()), nullptr);
  EXPECT_EQ(static_cast<TGruppe&>(*copy).MemberCount(), res.Gruppe->MemberCount());
  CentreInPreview(*copy);
  const TWorldPoint c = RectCenter(copy->GetCoreBounds());
  // The preview's middle is 300 mm on both axes, half of the 600 mm a frame may measure.
  EXPECT_NEAR(double(c.X), 15000, 1e-6);
  EXPECT_NEAR(double(c.Y), 15000, 1e-6);
}

}  // namespace

// A field the cut-out is built from that holds no number refuses it; a field
// the chosen shapes do not use may hold anything.
TEST(Schalttafel, FieldsThatAreNoNumberAreRefusedWhereTheyAreUsed) {
  struct Case {
    const char* what;
    // A pointer to member lets one loop spoil a different field in each row.
    std::string TSchalttafelParams::*field;
    int frame, cut;  // RahmenStyle, AusschnittStyle
    bool refused;
  };
  const Case cases[] = {
      {"frame width", &TSchalttafelParams::UserBreite, 1, 0, true},
      {"frame height", &TSchalttafelParams::UserHoehe, 1, 0, true},
      {"frame height of a round frame", &TSchalttafelParams::UserHoehe, 2, 0, false},
      {"cut width", &TSchalttafelParams::AusschnittBreite, 1, 0, true},
      {"cut height", &TSchalttafelParams::AusschnittHoehe, 1, 0, true},
      {"cut height of a round cut", &TSchalttafelParams::AusschnittHoehe, 1, 1, false},
      {"tool", &TSchalttafelParams::Fraeser, 1, 0, true},
      {"distance of the side holes", &TSchalttafelParams::AbstandWaagerecht, 1, 0, true},
      {"diameter of the side holes", &TSchalttafelParams::DMWaagerecht, 1, 0, true},
      {"distance of holes not chosen", &TSchalttafelParams::AbstandSenkrecht, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSchalttafelParams p = User("60", "60", "20", "20", "1");
    // Switches on the side holes, so their two fields count. The other pair stays off, which is
    // why its distance may hold anything.
    p.LinksRechts = true;
    p.RahmenStyle = c.frame;
    p.AusschnittStyle = c.cut;
    p.*c.field = "abc";
    const TCutoutResult res = BuildCutout(p);
    EXPECT_EQ(res.Gruppe == nullptr, c.refused);
    // The message quotes the text that could not be read, so the user can find the field it came
    // from.
    EXPECT_EQ(res.Fehler.find("\"abc\"") != std::string::npos, c.refused) << res.Fehler;
  }
}

// Hole distances and diameters beyond the largest cut-out stop there, so the
// cut-out stays one a file holds.
TEST(Schalttafel, HugeHoleFieldsStopAtTheLargestSize) {
  TSchalttafelParams p = User("600", "600", "500", "500", "10");
  p.LinksRechts = p.ObenUnten = true;
  p.AbstandWaagerecht = "1e30";
  p.DMWaagerecht = "1e30";
  // A negative distance keeps its sign when it is limited, which swaps the pair: the hole named
  // top lands below the middle, at 15000 plus half the largest size.
  p.AbstandSenkrecht = "-99999999";
  p.DMSenkrecht = "5";
  TCutoutResult res = BuildCutout(p);
  ASSERT_NE(res.Gruppe, nullptr);
  // Index 2 is the left hole and index 4 the top one, after cut, frame and the complete side pair.
  auto* left = dynamic_cast<TBohrung*>(res.Gruppe->Member(2));
  auto* top = dynamic_cast<TBohrung*>(res.Gruppe->Member(4));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(left->Durchmesser, CutoutMaxSize);
  EXPECT_EQ(left->Mittelpunkt.X, 15000 - CutoutMaxSize / 2);
  EXPECT_EQ(top->Mittelpunkt.Y, 15000 + CutoutMaxSize / 2);
  // The texts are valid numbers, so nothing refuses them. Only the limit keeps the coordinates
  // within what a record may hold.
  EXPECT_TRUE(Storable(*res.Gruppe));
}
