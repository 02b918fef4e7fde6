// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Bemassung.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "foundation/FontEngine.h"
#include "foundation/IniFile.h"
#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "foundation/ToolPath.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Text.h"
#include "objects/ClassTable.h"

namespace {

// Tests dimension lines in layers. LayoutDimension is checked as plain geometry: three points, the
// value's width and height and a mirror flag go in, and segments, text corner and text angle come
// out. TBemassung builds its members from such a layout and must bring them up to date after
// setters, transforms and reads, which the tests follow through member accessors and node
// positions. The last tests cover the defaults in an ini file and the option fields made from
// them. Fifty world units are a millimetre and y grows downward, so above means a smaller y.
constexpr Extended kPi = std::numbers::pi_v<Extended>;

void ExpectNear(TWorldPoint a, TWorldPoint b, Extended tol = 1e-6L) {
  // EXPECT_NEAR compares doubles, hence the casts; the default tolerance in world units is far
  // coarser than what the narrowing loses.
  EXPECT_NEAR(double(a.X), double(b.X), double(tol));
  EXPECT_NEAR(double(a.Y), double(b.Y), double(tol));
}

// The ends are compared in order, so a segment with the right place but the wrong direction fails.
void ExpectSegment(const TMassStrecke& s, TWorldPoint a, TWorldPoint b) {
  ExpectNear(s.A, a);
  ExpectNear(s.B, b);
}

// ---------------------------------------------------------------- geometry

TEST(MassLayout, ValueInsideStandsAboveTheLineWithArrowsOnTheExtensionLines) {
  // Points 1 and 2 are the measured ones; the third places the dimension line, here 1000 above
  // them.
  const TMassPunkte p{{0, 0}, {5000, 0}, {2500, -1000}};
  EXPECT_NEAR(double(p.Offset()), 1000, 1e-9);
  const TMassLayout l = LayoutDimension(p, 300, 100, false);
  // The value fits when the distance is more than its width plus twice the height: 5000 against
  // 300 + 200.
  EXPECT_TRUE(l.Fits);
  ExpectSegment(l.Linie[0], {0, -1000}, {2500, -1000});
  ExpectSegment(l.Linie[1], {5000, -1000}, {2500, -1000});
  // Extension lines run one height past the dimension line, from the measured point to -1000 -
  // 100.
  ExpectSegment(l.Hilfslinie[0], {0, 0}, {0, -1100});
  ExpectSegment(l.Hilfslinie[1], {5000, 0}, {5000, -1100});
  // Strokes of 100 at ±22.5° from the feet, opening inward: the tips sit on the extension lines.
  const Extended c = 100 * std::cos(kPi / 8), s = 100 * std::sin(kPi / 8);
  // c is 92.39 and s is 38.27, so this stroke ends near 92.39, -1038.27.
  ExpectSegment(l.Pfeil[0][0], {0, -1000}, {c, -1000 - s});
  ExpectSegment(l.Pfeil[0][1], {0, -1000}, {c, -1000 + s});
  ExpectSegment(l.Pfeil[1][0], {5000, -1000}, {5000 - c, -1000 + s});
  ExpectSegment(l.Pfeil[1][1], {5000, -1000}, {5000 - c, -1000 - s});
  // Centred, its bottom on the line.
  ExpectNear(l.TextEcke, {2500 - 150, -1100});
  EXPECT_EQ(l.TextWinkel, 0);
}

TEST(MassLayout, ValueThatDoesNotFitGoesPastTheEndWithArrowsFromOutside) {
  const TMassPunkte p{{0, 0}, {300, 0}, {150, -1000}};
  const TMassLayout l = LayoutDimension(p, 150, 100, false);
  EXPECT_FALSE(l.Fits);  // 300 is not more than 150 + 200
  // With the value outside, the left piece is a stub two heights long that ends at its foot
  // instead of running to the middle.
  ExpectSegment(l.Linie[0], {-200, -1000}, {0, -1000});
  // The right piece passes under the value: a gap of 120 and then the width of 150 take it to 570,
  // while the text corner checked below lies at 420.
  ExpectSegment(l.Linie[1], {300, -1000}, {300 + 150 + 120, -1000});
  // The strokes leave the feet outward, so the heads point in at the extension lines.
  EXPECT_LT(l.Pfeil[0][0].B.X, 0);
  EXPECT_LT(l.Pfeil[0][1].B.X, 0);
  EXPECT_GT(l.Pfeil[1][0].B.X, 300);
  EXPECT_GT(l.Pfeil[1][1].B.X, 300);
  ExpectNear(l.TextEcke, {300 + 120, -1100});
  // Without a value there is nothing to fit around.
  EXPECT_TRUE(LayoutDimension(p, -1, 100, false).Fits);
}

TEST(MassLayout, SideDirectionAndMirrorDecideWhereTheValueReads) {
  // Width 300 and height 100 hold for all cases, so the text starts 150 before the middle of the
  // line. In the upward case that is y = -2500 + 150 = -2350, as the value is read towards smaller
  // y, and the corner lies one height left of the line at -1100.
  struct Case {
    const char* name;
    TMassPunkte p;
    bool mirrored;
    TWorldPoint ecke;
    Extended winkel;
    TWorldPoint lineFoot;  // Linie[0].A
  } cases[] = {
      // Below the points the value hangs under the line.
      {"below", {{0, 0}, {5000, 0}, {2500, 1000}}, false, {2350, 1000}, 0, {0, 1000}},
      // After a left-right mirror the points run right to left; the value still reads left to right.
      {"mirrored", {{5000, 0}, {0, 0}, {2500, -1000}}, true, {2350, -1100}, 0, {5000, -1000}},
      // Upward: the value reads bottom to top, standing left of the line.
      {"upward", {{0, 0}, {0, -5000}, {-1000, -2500}}, false, {-1100, -2350}, kPi / 2, {-1000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TMassLayout l = LayoutDimension(c.p, 300, 100, c.mirrored);
    ExpectNear(l.TextEcke, c.ecke, 1e-6L);
    EXPECT_NEAR(double(l.TextWinkel), double(c.winkel), 1e-12);
    // The foot belongs to point 1 whatever way the value reads; in the mirrored case the line
    // starts at 5000 and the text at 2350.
    ExpectNear(l.Linie[0].A, c.lineFoot, 1e-6L);
  }
}

TEST(MassLayout, CoincidingPointsGiveFiniteGeometry) {
  const TMassPunkte p{{1000, 1000}, {1000, 1000}, {1000, 1000}};
  EXPECT_EQ(p.Length(), 0);
  // Equal points have no direction, so a fixed angle stands in and the layout has something finite
  // to work with.
  EXPECT_EQ(p.Theta(), kPi);
  const TMassLayout l = LayoutDimension(p, 100, 100, false);
  EXPECT_FALSE(l.Fits);
  for (const TMassStrecke* s : {&l.Linie[0], &l.Linie[1], &l.Hilfslinie[0], &l.Pfeil[1][1]})
    for (TWorldPoint q : {s->A, s->B}) EXPECT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y));
  EXPECT_EQ(MassValueText(0, lmMM), "0.00");
}

TEST(MassLayout, ValueTextInTheUnit) {
  EXPECT_EQ(MassValueText(5000, lmMM), "100.00");
  // An inch is 25.4 * 50 = 1270 units, so 30000 units below are 23.622 inches, shown with two
  // decimals.
  EXPECT_EQ(MassValueText(1270, lmINCH), "1.00");
  EXPECT_EQ(MassValueText(1234.5L, lmMM), "24.69");
  EXPECT_EQ(MassValueText(30000, lmINCH), "23.62");
}

// ---------------------------------------------------------------- the object

std::unique_ptr<TBemassung> Dimension(TMassPunkte p, std::int32_t height = 100) {
  auto b = std::make_unique<TBemassung>();
  b->SetFontName("Liberation Sans");
  // Assigning the points does not move the members. The setter that follows does, so it has to
  // come last.
  b->Punkte = p;
  b->SetFontHoehe(height);  // updates
  return b;
}

std::vector<std::uint8_t> Bytes(TBauteil& b) {
  TMemoryStream m;
  {
    // The writer is gone before the bytes are taken, so nothing it still holds can be missing from
    // them.
    TWriter w(m);
    b.WriteRecord(w);
  }
  return m.Bytes();
}

// The caller must know that the member is a TLinie; the static_cast does not check it.
TWorldPoint NodeOf(TBauteil* line, int i) { return static_cast<TLinie*>(line)->Node(i); }

TEST(Bemassung, MembersFollowTheThreePoints) {
  auto b = Dimension({{0, 0}, {5000, 0}, {2500, -1000}});
  // An ASSERT, since the accessors below are used without a null check.
  ASSERT_TRUE(b->HasDimensionMembers());
  EXPECT_EQ(b->MassText()->Text, "100.00");
  EXPECT_TRUE(b->ValueFits());
  ExpectNear(NodeOf(b->HilfslinieLinks(), 1), {0, -1100});
  ExpectNear(NodeOf(b->HilfslinieRechts(), 1), {5000, -1100});
  // Member 0 of an arrow group is its piece of the dimension line; members 1 and 2 are the strokes
  // of the head.
  ExpectNear(NodeOf(b->PfeilLinks()->Member(0), 0), {0, -1000});
  ExpectNear(NodeOf(b->PfeilLinks()->Member(0), 1), {2500, -1000});
  // The value is centred above the line.
  const TTextLabel& t = *b->MassText();
  // Corners 0 and 1 are the ends of the upper edge and corner 3 lies below corner 0. The width
  // comes from a real font, hence the tolerance of a whole unit.
  EXPECT_NEAR(double((t.Corners[0].X + t.Corners[1].X) / 2), 2500, 1);
  EXPECT_LE(t.Corners[3].Y, -1000 + 1);
  EXPECT_LT(t.Corners[0].Y, t.Corners[3].Y);
}

TEST(Bemassung, ShortDistancePutsTheValuePastTheEnd) {
  auto b = Dimension({{0, 0}, {300, 0}, {150, -1000}});
  // The case depends on the font: the value is too wide for 300 units as soon as it exceeds 300 -
  // 200 = 100.
  ASSERT_GT(b->TextWidth(), 100);
  EXPECT_FALSE(b->ValueFits());
  const TTextLabel& t = *b->MassText();
  ExpectNear(t.Corners[0], {300 + 120, -1000 - 100}, 1e-6L);
  // Heads point inward from outside.
  EXPECT_LT(NodeOf(b->PfeilLinks()->Member(1), 1).X, 0);
  EXPECT_GT(NodeOf(b->PfeilRechts()->Member(1), 1).X, 300);
  // The right piece of line carries the value.
  EXPECT_NEAR(double(NodeOf(b->PfeilRechts()->Member(0), 1).X), double(300 + b->TextWidth() + 120), 1e-6);
}

TEST(Bemassung, InchUnitAndCoincidingPoints) {
  auto b = Dimension({{0, 0}, {1270, 0}, {635, -500}});
  b->SetEinheit(lmINCH);
  EXPECT_EQ(b->MassText()->Text, "1.00");
  // The text for the dialog drops trailing zeros, while the drawn value keeps its two decimals.
  EXPECT_EQ(MassLengthText(*b), "1");
  EXPECT_EQ(MassUnitText(*b), "inch");

  auto z = Dimension({{1000, 1000}, {1000, 1000}, {1000, 1000}});
  EXPECT_EQ(z->MassText()->Text, "0.00");
  EXPECT_FALSE(z->ValueFits());
  TBauteilList all;
  // Reaches the lines inside the arrow groups too; the cast in the loop then skips the value text.
  z->CollectAll(all);
  for (TBauteil* m : all) {
    if (auto* l = dynamic_cast<TLinie*>(m)) {
      for (int i = 0; i < l->NodeCount(); ++i) EXPECT_TRUE(std::isfinite(l->Node(i).X) && std::isfinite(l->Node(i).Y));
    }
  }
  // Typing a length then puts the second point that far to the right.
  ApplyMassLength(*z, "10");
  ExpectNear(z->Punkte.Punkt2, {1500, 1000});
  EXPECT_EQ(z->MassText()->Text, "10.00");
}

TEST(Bemassung, LengthDialogMovesTheSecondPointAlongTheLine) {
  // Typed text is read in the current unit, with a comma accepted, and held between limits: 1000
  // mm would be 50000 units and stops at 30000, while 0 and unreadable text end at 0.5. Since that
  // is not zero, the two points stay apart and the line keeps its direction.
  struct Case {
    const char* typed;
    TLaengenmass unit;
    Extended length;  // world units afterwards
  } cases[] = {{"50", lmMM, 2500},    {"12,5", lmMM, 625},    {"0", lmMM, 0.5L},
               {"1000", lmMM, 30000}, {"1", lmINCH, 1270},    {"abc", lmMM, 0.5L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The points are 3000 and 4000 apart, 5000 along the line. Typing 50 mm halves that and puts
    // point 2 at 2500, 3000.
    auto b = Dimension({{1000, 1000}, {4000, 5000}, {0, 0}});
    b->SetEinheit(c.unit);
    ApplyMassLength(*b, c.typed);
    EXPECT_NEAR(double(b->Punkte.Length()), double(c.length), 1e-6);
    EXPECT_NEAR(double(DirectionAngle(b->Punkte.Punkt1, b->Punkte.Punkt2)),
                double(DirectionAngle(TWorldPoint{1000, 1000}, TWorldPoint{4000, 5000})), 1e-9);
  }
  auto b = Dimension({{0, 0}, {5000, 0}, {0, -500}});
  EXPECT_EQ(MassLengthText(*b), "100");
  // 617.25 / 50 is 12.345, which the dialog text shows as 12.35.
  b->Punkte.Punkt2 = {617.25L, 0};
  EXPECT_EQ(MassLengthText(*b), "12.35");
  EXPECT_EQ(MassUnitText(*b), "mm");
}

TEST(Bemassung, RecordRoundTripsAndOldRecordsGetFreshMembers) {
  auto b = Dimension({{100, 200}, {4100, 3200}, {0, 3000}});
  b->MirroredX = true;
  // The flag is set directly, so the members must be brought in line before the record is taken.
  b->Update();
  const auto bytes = Bytes(*b);
  auto copy = CreateBauteil("TBemassung");
  {
    TMemoryStream m(bytes);
    TReader r(m);
    copy->ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
  }
  EXPECT_EQ(Bytes(*copy), bytes);
  auto& c = static_cast<TBemassung&>(*copy);
  EXPECT_TRUE(c.MirroredX);
  EXPECT_EQ(c.Typ, TypBemassung);

  // A file older than 3.04 has no flags and gets its members built anew.
  class FileBytes : public TMemoryStream {
   public:
    using TMemoryStream::TMemoryStream;
    // Makes the reader treat these bytes as a file, so that the version set below counts.
    TStreamKind Kind() const override { return TStreamKind::File; }
  };
  // The old record's members (five stray lines here) must not survive.
  TGruppe stray;
  // Five is also the number of members a dimension has, so a check of the count alone would accept
  // these lines.
  for (int i = 0; i < 5; ++i) {
    auto l = std::make_unique<TLinie>();
    l->AddNode({9999, 9999});
    l->AddNode({9999, 9999});
    stray.AddMember(std::move(l));
  }
  TMemoryStream oldRecord;
  {
    TWriter w(oldRecord);
    stray.WriteRecord(w);
    // In the record Lagepunkt comes before the two measured points, although it is third in
    // TMassPunkte. A changed order would still read without error but yield the wrong points.
    w.WritePoint(b->Punkte.Lagepunkt);
    w.WritePoint(b->Punkte.Punkt1);
    w.WritePoint(b->Punkte.Punkt2);
  }
  FileBytes f(oldRecord.Bytes());
  TReader r(f);
  r.SetFileVersion("3,03");
  TBemassung o;
  o.ReadRecord(r);
  // Nothing follows the three points, so reaching the end without an error shows that no mirror
  // flags were expected.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(o.MirroredX);
  EXPECT_FALSE(o.MirroredY);
  ASSERT_TRUE(o.HasDimensionMembers());
  ExpectNear(NodeOf(o.HilfslinieLinks(), 0), {100, 200});
  EXPECT_NE(NodeOf(o.HilfslinieLinks(), 1), (TWorldPoint{9999, 9999}));
  EXPECT_TRUE(o.HilfslinieLinks()->Dimensionsteil);
  EXPECT_TRUE(o.PfeilLinks()->Member(2)->Dimensionsteil);
}

TEST(Bemassung, StrangeMembersAreRebuiltAndBadRecordsFail) {
  auto good = Dimension({{0, 0}, {5000, 0}, {2500, -1000}});
  // A group record with two plain lines in place of the five members.
  TGruppe wrong;
  for (int i = 0; i < 2; ++i) {
    auto l = std::make_unique<TLinie>();
    l->AddNode({0, 0});
    l->AddNode({1, 1});
    wrong.AddMember(std::move(l));
  }
  TMemoryStream m;
  {
    TWriter w(m);
    wrong.WriteRecord(w);
    w.WritePoint(good->Punkte.Lagepunkt);
    w.WritePoint(good->Punkte.Punkt1);
    w.WritePoint(good->Punkte.Punkt2);
    // The two mirror flags complete the current layout, so this record is valid apart from its
    // members.
    w.WriteBoolean(false);
    w.WriteBoolean(false);
  }
  TBemassung d;
  {
    TMemoryStream in(m.Bytes());
    TReader r(in);
    d.ReadRecord(r);
  }
  ASSERT_TRUE(d.HasDimensionMembers());
  EXPECT_EQ(d.MassText()->Text, "100.00");
  ExpectNear(NodeOf(d.HilfslinieRechts(), 1), {5000, -1100});

  const auto bytes = Bytes(*good);
  // A flag takes one byte and a point 22. One byte less loses the last flag, three lose both flags
  // and the end of Punkt2, and 25 lose Punkt2 entirely and the end of Punkt1.
  for (std::size_t cut : {std::size_t(1), std::size_t(3), std::size_t(25)}) {
    std::vector<std::uint8_t> shortBytes(bytes.begin(), bytes.end() - std::ptrdiff_t(cut));
    TMemoryStream in(shortBytes);
    TReader r(in);
    TBemassung t;
    EXPECT_THROW(t.ReadRecord(r), ReadError) << cut;
  }
  // This record is complete, so the refusal has to come from the coordinate. No update follows,
  // which leaves the members at their former places and the point as the sole fault.
  good->Punkte.Punkt2 = {1e12L, 0};
  const auto far = Bytes(*good);
  TMemoryStream in(far);
  TReader r(in);
  TBemassung t;
  EXPECT_THROW(t.ReadRecord(r), ReadError);
}

TEST(Bemassung, TransformsMoveThePointsAndKeepTheValueReadable) {
  auto b = Dimension({{0, 0}, {5000, 0}, {2500, -1000}});
  b->MoveBy({100, 50});
  ExpectNear(b->Punkte.Punkt1, {100, 50});
  ExpectNear(NodeOf(b->HilfslinieLinks(), 1), {100, -1050});
  EXPECT_TRUE(b->IsMarkiert());

  b->Mirror(false, {2600, 0, 2600, 0});
  EXPECT_TRUE(b->MirroredX);
  // The axis is x = 2600, so 100 goes to 2 * 2600 - 100 = 5100.
  ExpectNear(b->Punkte.Punkt1, {5100, 50});
  const TTextLabel& t = *b->MassText();
  EXPECT_LT(t.Corners[0].X, t.Corners[1].X);  // still reads left to right
  EXPECT_LT(t.Corners[3].Y, -900);              // and still above the line

  b->Rotate(b->Punkte.Punkt1, kPi / 2);
  // After a quarter turn about point 1 both points share its x. The sense of the turn is not
  // tested here, as it would show in y.
  EXPECT_NEAR(double(b->Punkte.Punkt2.X), 5100, 1e-6);
  EXPECT_EQ(b->MassText()->Text, "100.00");

  auto f = Dimension({{0, 0}, {5000, 0}, {2500, -1000}});
  f->SetStiftBreite(20);
  const TWorldRect r{0, -1000, 5000, 0};
  f->FitToRect(r, {1000, -2000, 11000, 0});  // twice the size both ways
  ExpectNear(f->Punkte.Punkt1, {1000, 0});
  ExpectNear(f->Punkte.Punkt2, {11000, 0});
  EXPECT_EQ(f->StiftBreite, 40);
  // Width doubles again but height keeps its 2000, so the scaling is not uniform and the pen stays
  // at 40.
  f->FitToRect({1000, -2000, 11000, 0}, {1000, -2000, 21000, 0});  // stretched one way: pen stays
  EXPECT_EQ(f->StiftBreite, 40);
}

TEST(Bemassung, PenAndFillRulesAndDimensionParts) {
  auto b = Dimension({{0, 0}, {5000, 0}, {2500, -1000}});
  b->SetStiftBreite(30);
  EXPECT_EQ(b->HilfslinieLinks()->StiftBreite, 30);
  EXPECT_EQ(b->PfeilRechts()->Member(2)->StiftBreite, 30);
  // The value takes no part in the line width; the pen colour reaches it as fill colour, as the
  // next lines show.
  EXPECT_EQ(b->MassText()->StiftBreite, 0);
  b->SetStiftFarbe(clRed);
  EXPECT_EQ(b->MassText()->BrushFarbe, clRed);
  EXPECT_EQ(b->HilfslinieRechts()->StiftFarbe, clRed);
  b->SetBrushStyle(bsClear);
  b->SetStiftPattern(ptStrich);
  // Clear fill and dashed pen stop at the dimension itself: the value must stay solid and the
  // extension lines unbroken.
  EXPECT_EQ(b->MassText()->BrushStyle, bsSolid);
  EXPECT_EQ(b->HilfslinieLinks()->StiftPattern, ptDurchgezogen);
  TBauteilList all;
  b->CollectAll(all);
  EXPECT_EQ(all.size(), 9u);  // 2 x 3 arrow lines, the value, 2 extension lines
  for (TBauteil* m : all) EXPECT_TRUE(m->Dimensionsteil) << m->GetName();
}

TEST(Bemassung, PaintsAndPlotsItsParts) {
  auto b = Dimension({{0, 0}, {5000, 0}, {2500, -1000}});
  b->SetStiftTool(stGravierer);
  TToolPathRecorder rec;
  b->Plot(rec);
  int lines = 0;
  for (const auto& s : rec.Steps) lines += s.Step == TToolStep::Line;
  EXPECT_GT(lines, 9);  // eight segments, the extension lines and the value's strokes
  RecordingCanvas c;
  b->Paint(c);
  EXPECT_FALSE(c.Calls.empty());
}

TEST(Bemassung, NamesInThreeLanguages) {
  const int saved = Sprache;
  // Set before the dimension is made, because its members are given their names in the language of
  // that moment.
  Sprache = 1;
  auto b = Dimension({{0, 0}, {5000, 0}, {2500, -1000}});
  EXPECT_EQ(b->GetTypeName(), "Measure 100.00 mm");
  EXPECT_EQ(b->GetName(), "Measure");
  EXPECT_EQ(b->PfeilLinks()->Name, "Left arrow");
  EXPECT_EQ(b->MassText()->Name, "Measure value");
  Sprache = 2;
  // The object's own default name follows the language when asked, without being rebuilt.
  EXPECT_EQ(b->GetName(), "Mesure");
  EXPECT_EQ(b->GetTypeName(), "Mesure 100.00 mm");
  Sprache = saved;
}

// ---------------------------------------------------------------- defaults

class MassIni : public ::testing::Test {
 protected:
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("mass_" + std::to_string(::getpid()) + ".ini");
  // Runs after a failed test as well; removing a file that does not exist is no error.
  void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(MassIni, DefaultsReadWriteAndHandEditedValuesAreHeld) {
  IniFile ini(file.string());
  TMassVorgaben v;
  // Nothing has been written yet, so this load yields the built-in defaults.
  v.Load(ini);
  EXPECT_EQ(v.MassFontName, "Arial");
  EXPECT_EQ(v.MassFontHoehe, 2.0L);
  EXPECT_TRUE(v.MassAutoFarbe);
  EXPECT_TRUE(v.MassDialogZeigen);
  v.MassFontName = "Liberation Serif";
  v.MassFontHoehe = 3.5L;
  v.MassAutoFarbe = false;
  v.MassFarbe = clRed;
  v.MassStiftBreite = 0.3L;
  v.MassDialogZeigen = false;
  v.Save(ini);
  // A second object on the same path sees what Save left on disk, not values held in memory by the
  // first.
  IniFile again(file.string());
  TMassVorgaben w;
  w.Load(again);
  EXPECT_EQ(w.MassFontName, "Liberation Serif");
  EXPECT_NEAR(double(w.MassFontHoehe), 3.5, 1e-9);
  EXPECT_FALSE(w.MassAutoFarbe);
  EXPECT_EQ(w.MassFarbe, clRed);
  EXPECT_NEAR(double(w.MassStiftBreite), 0.3, 1e-9);
  EXPECT_FALSE(w.MassDialogZeigen);
  EXPECT_EQ(again.ReadString("Measure", "FontName", ""), "Liberation Serif");

  // Values outside the limits are pulled to the nearest one on loading: 1e30 becomes MassMaxHoehe
  // and the negative pen width 0.
  again.WriteString("Measure", "FontHeight", "1e30");
  again.WriteString("Measure", "PenWidth", "-4");
  TMassVorgaben h;
  h.Load(again);
  EXPECT_EQ(h.MassFontHoehe, MassMaxHoehe);
  EXPECT_EQ(h.MassStiftBreite, 0);
}

TEST(MassOptionen, FieldsFromAndToTheDefaults) {
  TMassVorgaben v;
  v.MassFontHoehe = 2.5L;
  v.MassStiftBreite = 0.2L;
  v.MassAutoFarbe = false;
  v.MassFarbe = clBlue;
  TMassOptionenFelder f = MassOptionenFromVorgaben(v);
  EXPECT_EQ(f.Hoehe, "2.5");
  EXPECT_EQ(f.Breite, "0.2");
  EXPECT_FALSE(f.Auto);
  EXPECT_EQ(f.Farbe, clBlue);
  // Input may use a comma, although the fields are filled with a point. The width 99 below lies
  // over the limit and comes back as MassMaxBreite.
  f.Hoehe = "7,5";
  f.Breite = "99";
  TMassVorgaben back = MassVorgabenFromOptionen(f);
  EXPECT_NEAR(double(back.MassFontHoehe), 7.5, 1e-9);
  EXPECT_EQ(back.MassStiftBreite, MassMaxBreite);
  f.Hoehe = "0";
  EXPECT_EQ(MassVorgabenFromOptionen(f).MassFontHoehe, MassMinHoehe);
}

TEST(MassOptionen, NewDimensionTakesTheDefaults) {
  TMassVorgaben v;
  v.MassFontName = "Liberation Sans";
  // Defaults are in millimetres and the object in world units: 3 becomes 150 and the pen of 0.5
  // becomes 25.
  v.MassFontHoehe = 3;
  v.MassStiftBreite = 0.5L;
  auto a = NewDimension({700, 800}, v, clWhite);
  EXPECT_EQ(a->StiftFarbe, clWhite);  // automatic: the panel's contrast colour
  EXPECT_EQ(a->MassText()->FontParams.FontHoehe, 150);
  EXPECT_EQ(a->MassText()->FontParams.FontName, "Liberation Sans");
  EXPECT_EQ(a->HilfslinieLinks()->StiftBreite, 25);
  ExpectNear(a->Punkte.Punkt2, {700, 800});
  v.MassAutoFarbe = false;
  v.MassFarbe = clBlue;
  // With the automatic colour off, the chosen blue replaces the contrast colour that is still
  // passed in.
  EXPECT_EQ(NewDimension({0, 0}, v, clWhite)->MassText()->StiftFarbe, clBlue);
}

}  // namespace
