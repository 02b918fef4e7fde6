// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Skale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "foundation/ToolPath.h"
#include "objects/Bt_Linie.h"
#include "objects/ClassTable.h"
#include "objects/PointsTestUtil.h"
#include "RoundTestUtil.h"

namespace {

// Checks the curved band TSkaleBogen and the group TScale that holds it: outline geometry,
// records, transforms and the style and parameter tables. Band and SmallScale make the usual
// objects, while Bytes and ReadBack carry an object through its record, so a loss shows as a
// difference between two byte lists. A band's outline has 34 nodes, with the outer edge in 0 to 16
// and the inner edge back in 17 to 33. Angles are radians, counter-clockwise with Y growing
// downwards, so the top of a circle is at half of this constant.
constexpr Extended kPi = std::numbers::pi_v<Extended>;

std::vector<std::uint8_t> Bytes(TBauteil& b) {
  TMemoryStream m;
  {
    // The writer's scope ends before the bytes are taken, so anything it writes out on destruction
    // is included.
    TWriter w(m);
    b.WriteRecord(w);
  }
  return m.Bytes();
}

// Reads into a new object of the named class. The check for the end catches a reader that stops
// early, which comparing a few fields would miss; an error thrown while reading passes on to the
// caller.
std::unique_ptr<TBauteil> ReadBack(const char* cls, const std::vector<std::uint8_t>& bytes) {
  auto obj = CreateBauteil(cls);
  TMemoryStream m(bytes);
  TReader r(m);
  obj->ReadRecord(r);
  EXPECT_TRUE(r.AtEnd());
  return obj;
}

// A quarter band of inner radius 1000 around (5000, 5000), from the top to the left.
std::unique_ptr<TSkaleBogen> Band(std::uint8_t verlauf, Extended width) {
  auto b = std::make_unique<TSkaleBogen>();
  b->Zentrum = {5000, 5000};
  b->Radiuspunkt = {6000, 5000};
  b->Anfangspunkt = {5000, 4000};  // up: 90°
  b->Endpunkt = {4000, 5000};      // left: 180°
  b->Bandbreite = width;
  b->Verlauf = verlauf;
  // Computes the nodes from the fields above, so it must come last.
  b->BuildOutline();
  return b;
}

Extended RadiusOf(const TSkaleBogen& b, int i) { return Distance(b.Zentrum, b.Node(i)); }
Extended AngleOf(const TSkaleBogen& b, int i) { return DirectionAngle(b.Zentrum, b.Node(i)); }

TEST(SkaleBogen, OutlineWidthFollowsTheProfile) {
  // The band runs clockwise from the start, so from 90° to 180° it sweeps -270°.
  struct Case {
    // The two widths are given along the sweep, from Anfangspunkt to Endpunkt, and not in node
    // order.
    std::uint8_t verlauf;
    Extended widthAtStart, widthAtEnd;
  } cases[] = {{vlSteigend, 0, 500}, {vlFallend, 500, 0}, {vlKonstant, 500, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.verlauf));
    auto bp = Band(c.verlauf, 500);
    TSkaleBogen& b = *bp;
    ASSERT_EQ(b.NodeCount(), 34);
    // Node 17 sets the reference radius, and the loop below holds all inner nodes to it. Widths
    // are then measured from this radius instead of from 1000.
    const Extended g = RadiusOf(b, 17);
    EXPECT_GT(g, 1000);  // inner nodes sit a little outside the circle
    for (int i = 17; i < 34; ++i) EXPECT_NEAR(RadiusOf(b, i), g, 1e-9);
    // Outer node n = 16 - i pairs with inner node 17 + n at the same angle.
    for (int i = 0; i < 17; ++i) EXPECT_NEAR(AngleOf(b, i), AngleOf(b, 33 - i), 1e-9);
    // Inner node 17 stands at n = 0: the start for increasing, the end otherwise.
    const bool startFirst = c.verlauf == vlSteigend;
    // Nodes 16 and 17 share one end of the band, nodes 0 and 33 the other. For the falling profile
    // 16 is at the end of the sweep, so the first difference is 0 and the second 500.
    const Extended atInnerFirst = RadiusOf(b, 16) - g, atInnerLast = RadiusOf(b, 0) - g;
    EXPECT_NEAR(atInnerFirst, startFirst ? c.widthAtStart : c.widthAtEnd, 1e-6);
    EXPECT_NEAR(atInnerLast, startFirst ? c.widthAtEnd : c.widthAtStart, 1e-6);
    // For the rising profile inner node 17 is at 90°, where the sweep starts; for the other two it
    // is at 180°.
    EXPECT_NEAR(AngleOf(b, 17), startFirst ? kPi / 2 : kPi, 1e-9);
  }
}

TEST(SkaleBogen, ConstantBandKeepsStraightEndEdgesOthersAreOneClosedSpline) {
  auto band = Band(vlKonstant, 500);
  TSkaleBogen& constant = *band;
  const TPointBuffer built = Built(constant);
  ASSERT_EQ(built.Counts.size(), 1u);
  const auto& p = built.Points;
  // Gives the index of the first match, or the number of points if there is none, which is why
  // end16 is checked against the size before it is used.
  auto at = [&](TPoint q) { return std::find(p.begin(), p.end(), q) - p.begin(); };
  const auto end16 = at(RoundPoint(constant.Node(16))), start17 = at(RoundPoint(constant.Node(17)));
  ASSERT_LT(end16, std::ptrdiff_t(p.size()));
  EXPECT_EQ(start17, end16 + 1);  // one straight edge from the outer end to the inner start
  EXPECT_EQ(p.front(), RoundPoint(constant.Node(0)));
  EXPECT_EQ(p.back(), p.front());
  // The last point repeats the first, so the one before it belongs to inner node 33. The step
  // between them is the second straight end edge, from the inner back to the outer side.
  EXPECT_EQ(p[p.size() - 2], RoundPoint(constant.Node(33)));

  auto risingBand = Band(vlSteigend, 500);
  TSkaleBogen& rising = *risingBand;
  const TPointBuffer r = Built(rising);
  ASSERT_EQ(r.Counts.size(), 1u);
  // A closed spline passes by its nodes, never through them.
  EXPECT_EQ(std::find(r.Points.begin(), r.Points.end(), RoundPoint(rising.Node(8))), r.Points.end());
  // Having no straight ends, the rising band is closed by the curve itself returning to its first
  // point.
  EXPECT_EQ(r.Points.front(), r.Points.back());
}

TEST(SkaleBogen, RecordRoundTripsAndClampsTheProfile) {
  // The negative width also has to survive the record with its sign.
  auto band = Band(vlFallend, -300);
  TSkaleBogen& b = *band;
  b.StiftFarbe = clRed;
  const auto bytes = Bytes(b);
  auto back = ReadBack("TSkaleBogen", bytes);
  auto& r = static_cast<TSkaleBogen&>(*back);
  EXPECT_EQ(r.Verlauf, vlFallend);
  EXPECT_EQ(r.NodeCount(), 34);
  EXPECT_TRUE(r.Glaetten);
  // Writing the read object again covers the fields not named above, the pen colour among them.
  EXPECT_EQ(Bytes(r), bytes);

  auto bad = bytes;
  // The profile is the last byte of the record. 200 is no profile, and it is read as vlKonstant
  // instead of being refused.
  bad.back() = 200;
  auto clamped = ReadBack("TSkaleBogen", bad);
  EXPECT_EQ(static_cast<TSkaleBogen&>(*clamped).Verlauf, vlKonstant);
  r.SetWillsteKnoten(true);
  // The band ignores the request, since the call asked for true.
  EXPECT_FALSE(r.WillsteKnoten);
}

TEST(SkaleBogen, CullingBoxHoldsEveryPaintedPoint) {
  for (std::uint8_t v : {vlSteigend, vlFallend, vlKonstant}) {
    auto band = Band(v, -400);
    band->SetStiftBreite(30);
    // The paint bounds decide what is left out of drawing. They may be larger than the exact
    // bounds, but a smaller box would drop visible parts, so each side is checked in its own
    // direction.
    const TWorldRect exact = band->GetBounds(), box = band->GetPaintBounds();
    EXPECT_LE(box.Left, exact.Left) << int(v);
    EXPECT_LE(box.Top, exact.Top) << int(v);
    EXPECT_GE(box.Right, exact.Right) << int(v);
    EXPECT_GE(box.Bottom, exact.Bottom) << int(v);
  }
}

TEST(SkaleBogen, PaintsAndPlotsTheSamePoints) {
  auto band = Band(vlKonstant, 500);
  TSkaleBogen& b = *band;
  // Gives the outline a tool before it is plotted.
  b.SetStiftTool(stGravierer);
  TToolPathRecorder rec;
  b.Plot(rec);
  std::vector<TPoint> cut;
  // Only these two steps are kept for the comparison, so the list holds just the path of the tool
  // along the outline.
  for (const auto& s : rec.Steps)
    if (s.Step == TToolStep::Move || s.Step == TToolStep::Line) cut.push_back(s.P);
  EXPECT_EQ(cut, Built(b).Points);
  RecordingCanvas c;
  b.Paint(c);
  // Asks only that something was drawn; the points themselves are compared on the plotting side.
  EXPECT_FALSE(c.Calls.empty());
}

// A scale as the wizard leaves it: a band and a tick, turned and mirrored.
std::unique_ptr<TScale> SmallScale() {
  auto s = std::make_unique<TScale>();
  // Choosing the style fills Parameter and Elemente, here with five and two entries.
  s->SetStil(7);
  s->Mittelpunkt = {5000, 5000};
  s->AddMember(Band(vlSteigend, 400));
  auto tick = std::make_unique<TLinie>();
  tick->AddNode({5000, 4000});
  tick->AddNode({5000, 3800});
  s->AddMember(std::move(tick));
  // These two are bare fields: setting them records a state and moves no member.
  s->Drehung = 0.25L;
  s->MirroredX = true;
  // Values unlike the defaults, so a record that skipped the reserved fields would be noticed.
  s->Reserviert.I1 = 7;
  s->Reserviert.F4 = 123.5L;
  return s;
}

TEST(Scale, RecordRoundTripsByteForByteAndReadsWithFirstRoundStyleParameters) {
  auto s = SmallScale();
  const auto bytes = Bytes(*s);
  auto back = ReadBack("TScale", bytes);
  auto& r = static_cast<TScale&>(*back);
  EXPECT_EQ(Bytes(r), bytes);
  EXPECT_EQ(r.Stil, 7);
  EXPECT_EQ(r.MemberCount(), 2u);
  EXPECT_STREQ(r.Member(0)->ClassName(), "TSkaleBogen");
  EXPECT_EQ(r.Mittelpunkt, (TWorldPoint{5000, 5000}));
  EXPECT_EQ(r.Drehung, 0.25L);
  EXPECT_TRUE(r.MirroredX);
  EXPECT_FALSE(r.MirroredY);
  EXPECT_EQ(r.Reserviert.I1, 7);
  // Style 7 has five parameters; a stored scale has the seventeen of style 1.
  EXPECT_EQ(s->Parameter.size(), 5u);
  EXPECT_EQ(r.Parameter.size(), 17u);
  // Row 0 holds a number from the newly filled tables; the record does not bring back the five
  // parameters of style 7.
  EXPECT_EQ(r.NumParam(0), 120);
  EXPECT_EQ(r.Elemente.size(), 5u);
}

TEST(Scale, StoredStyleBeyondTheLastIsClampedAndABadCentreRefused) {
  auto s = SmallScale();
  auto bytes = Bytes(*s);
  // The style byte follows the group's part, which ends with the members.
  TGruppe plain;
  // A plain group with the same members and names writes the same leading part as the scale, so
  // its length is the offset of the style byte. The members are moved out of s, which is possible
  // only because its bytes were taken before.
  for (auto& m : s->TakeMembers()) plain.AddMember(std::move(m));
  plain.Name = s->Name;
  plain.GruppenName = s->GruppenName;
  const std::size_t stilAt = Bytes(plain).size();
  // Guards the computed offset: if the group's part changes, this stops the test before some other
  // byte is overwritten.
  ASSERT_EQ(bytes[stilAt], 7);
  bytes[stilAt] = 250;
  auto clamped = ReadBack("TScale", bytes);
  EXPECT_EQ(static_cast<TScale&>(*clamped).Stil, TScale::MaxStil);

  TScale far;
  // Writing accepts any centre; the range is checked on reading. A style out of range is clamped,
  // but a centre like this makes the whole record fail.
  far.Mittelpunkt = {1e9L, 0};
  const auto farBytes = Bytes(far);
  auto obj = CreateBauteil("TScale");
  TMemoryStream m(farBytes);
  TReader r(m);
  EXPECT_THROW(obj->ReadRecord(r), ReadError);
}

TEST(Scale, TransformsCarryTheCentreTurnAndMirrorState) {
  auto s = SmallScale();
  // Starts unmirrored, so that the first turn adds to Drehung.
  s->MirroredX = false;
  s->MoveBy({100, -100});
  EXPECT_EQ(s->Mittelpunkt, (TWorldPoint{5100, 4900}));
  EXPECT_EQ(s->GetReferenceCenter(), s->Mittelpunkt);
  EXPECT_EQ(s->GetCenter(), s->Mittelpunkt);
  // Scaling is about the origin: 5100 * 2 = 10200 across, while Y keeps 4900 with a factor of 1.
  s->ScaleBy({0, 0}, 2, 1);
  EXPECT_EQ(s->Mittelpunkt, (TWorldPoint{10200, 4900}));
  const TWorldPoint tick0 = static_cast<TLinie*>(s->Member(1))->Node(0);
  s->Rotate(s->Mittelpunkt, kPi / 2);
  EXPECT_NEAR(s->Drehung, 0.25L + kPi / 2, 1e-12);
  EXPECT_NE(static_cast<TLinie*>(s->Member(1))->Node(0), tick0);  // members turn with it
  // With false the sides are swapped about the middle of the rectangle, X = 10000, so the centre
  // goes from 10200 to 9800.
  s->Mirror(false, {0, 0, 20000, 0});
  EXPECT_TRUE(s->MirroredX);
  EXPECT_NEAR(s->Mittelpunkt.X, 20000 - 10200, 1e-9);
  // Mirrored once: turning goes the other way round in the scale's frame.
  const Extended before = s->Drehung;
  s->Rotate(s->Mittelpunkt, 0.5L);
  EXPECT_NEAR(s->Drehung, before - 0.5L, 1e-12);
  s->Mirror(true, {0, 0, 0, 10000});
  EXPECT_TRUE(s->MirroredY);
  // Two mirrorings in different directions add up to a half turn and restore the sense of
  // rotation. The same 0.5 is therefore added again and cancels the subtraction above.
  s->Rotate(s->Mittelpunkt, 0.5L);
  EXPECT_NEAR(s->Drehung, before, 1e-12);
}

TEST(Scale, NamesAndStyleTables) {
  Sprache = 1;
  TScale s;
  EXPECT_EQ(s.GetName(), "Scale");
  EXPECT_EQ(s.GetTypeName(), "Scale (Group)");
  Sprache = 2;
  EXPECT_EQ(s.GetName(), "Echelle");
  EXPECT_EQ(s.GetTypeName(), "Echelle (Groupe)");
  // The captions compared below are the English ones.
  Sprache = 1;
  struct Case {
    std::uint8_t stil;
    std::size_t params, elements;
  } cases[] = {{0, 12, 4}, {1, 17, 5}, {2, 12, 4}, {3, 17, 5}, {4, 12, 4}, {5, 17, 5}, {6, 22, 13},
               {7, 5, 2},  {8, 5, 2},  {9, 5, 2},  {10, 5, 2}, {11, 4, 2}, {12, 5, 2}};
  // One scale takes all styles in turn, so SetStil must replace both tables; appending to them
  // would make the counts grow.
  for (const Case& c : cases) {
    s.SetStil(c.stil);
    EXPECT_EQ(s.Parameter.size(), c.params) << int(c.stil);
    EXPECT_EQ(s.Elemente.size(), c.elements) << int(c.stil);
    // Only the inscription element carries a font.
    for (std::size_t i = 0; i < s.Elemente.size(); ++i)
      EXPECT_EQ(bool(s.Elemente[i].Font), s.Elemente[i].Bezeichnung == "Inscription") << int(c.stil) << " " << i;
  }
  s.SetStil(0);
  EXPECT_EQ(s.Parameter[2].Bezeichnung, "1.Division: Segments");
  // Rows are counted from 0, and the three access methods share that one index while reading
  // different kinds of value.
  EXPECT_EQ(s.IntParam(2), 10);
  EXPECT_TRUE(s.BoolParam(1));
  EXPECT_EQ(s.NumParam(3), 4);
  EXPECT_EQ(s.Parameter[3].Masseinheit, "mm");
  // A style past the end is clamped by the setter as it is when a record is read.
  s.SetStil(40);
  EXPECT_EQ(s.Stil, TScale::MaxStil);
}

TEST(ScaleParam, CheckValueTakesTheNearestEndOfTheUsedRanges) {
  TScaleParam length;  // 0.01 ... 200 or -100 ... -0.01
  length.Art = TScaleParam::paNumber;
  length.Bereich1[0] = 0.01L;
  length.Bereich1[1] = 200;
  length.Bereich2[0] = -100;
  length.Bereich2[1] = -0.01L;
  // 0 is equally far from 0.01 and -0.01, and the first range wins. -0.001 is 0.009 away from
  // -0.01 but 0.011 from 0.01, so it goes to the negative side.
  struct Case {
    Extended in, out;
  } cases[] = {{5, 5}, {-50, -50}, {0, 0.01L}, {-0.001L, -0.01L}, {300, 200}, {-500, -100}};
  for (const Case& c : cases) {
    length.Wert = c.in;
    length.CheckValue();
    EXPECT_EQ(length.Wert, c.out) << double(c.in);
  }
  TScaleParam segments;  // 2 ... 50, an unused second range
  segments.Art = TScaleParam::paInteger;
  segments.Bereich1[0] = 2;
  segments.Bereich1[1] = 50;
  // Art selects the checked value, here Anzahl instead of Wert. The input 0 must rise to 2: the
  // second range was never set and may not count as one that allows 0.
  for (auto [in, out] : {std::pair{1, 2}, {0, 2}, {60, 50}, {7, 7}}) {
    segments.Anzahl = in;
    segments.CheckValue();
    EXPECT_EQ(segments.Anzahl, out);
  }
}

TEST(Scale, ParameterCaptionsOfEveryLanguageFindTheirRow) {
  // Captions of any language find their row, whatever the user's language.
  struct Caption {
    std::uint8_t stil;
    const char* caption;
    int index;
  } captions[] = {{0, "LONGUEUR", 0},   {0, "2.division: segments", 5}, {1, "Rayon", 1},
                  {6, "Grenzlinien", 14}, {12, "Offset phase", 3},       {11, "Length", -1},
                  {13, "Length", -1}};
  // A caption the style does not have, or a style without a table such as 13, gives -1, so callers
  // have to test the index before using it.
  for (const Caption& c : captions) EXPECT_EQ(FindScaleParameter(c.stil, c.caption), c.index) << c.caption;
}

}  // namespace
