// SPDX-License-Identifier: GPL-3.0-or-later
// Object base: attribute rules, pattern lines, FitToRect, names, bounds
// properties and the common record with its older-file rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Rechteck.h"
#include "objects/ClassTable.h"
#include "RoundTestUtil.h"

namespace {

// Pins down the object base through TBauteil and TLinie: tool flags, pen and brush choice,
// patterned lines, fitting, names, bounds and the common record. Drawing tests let an object work
// on a RecordingCanvas and inspect what it recorded. Tests of older records build bytes with
// OldRecord, read them as file or memory, and then read a trailing marker to see that the reader
// stopped at the right byte. Default names depend on the global Sprache, so a test that changes it
// holds a GlobalsGuard, whose destructor puts the old value back even when an ASSERT leaves the
// test early.
struct GlobalsGuard {
  int sprache = Sprache;
  ~GlobalsGuard() { Sprache = sprache; }
};


TEST(BauteilTools, MillingAndEngravingExcludeEachOther) {
  TBauteil b;
  b.SetGravieren(true);
  b.SetFraesen(true);
  EXPECT_TRUE(b.Fraesen);
  EXPECT_FALSE(b.Gravieren);
  b.SetGravieren(true);
  EXPECT_FALSE(b.Fraesen);
  EXPECT_EQ(b.StiftTool(), stGravierer);
  // Both set by direct field access: engraving wins.
  b.Fraesen = true;
  b.Gravieren = true;
  EXPECT_EQ(b.StiftTool(), stGravierer);

  // On entry both flags are set, so the first stStift has to clear the two together; the last one
  // repeats the step coming from engraving alone.
  for (TStiftTool t : {stStift, stFraeser, stGravierer, stStift}) {
    b.SetStiftTool(t);
    EXPECT_EQ(b.StiftTool(), t);
    EXPECT_EQ(b.Fraesen, t == stFraeser);
    EXPECT_EQ(b.Gravieren, t == stGravierer);
  }
}

TEST(BauteilPaintRules, PenAndBrushFollowTheFlags) {
  struct Case {
    const char* what;
    std::function<void(TBauteil&)> set;
    TColor pen;
    TPenStyle penStyle;
    TColor brush;
    TBrushStyle brushStyle;
  };
  // Where flags meet, one wins: outline view turns the white engraving pen black, and XOR clears
  // the brush that milling alone would make solid.
  const Case cases[] = {
      {"plain", [](TBauteil&) {}, 0x123456, TPenStyle::Solid, 0x654321, bsCross},
      {"milled", [](TBauteil& b) { b.SetFraesen(true); }, clGray, TPenStyle::Solid, clGray, bsSolid},
      {"engraved", [](TBauteil& b) { b.SetGravieren(true); }, clWhite, TPenStyle::Solid, 0x654321, bsClear},
      {"engraved outline", [](TBauteil& b) { b.SetGravieren(true); b.UmrissFlag = true; }, clBlack,
       TPenStyle::Solid, 0x654321, bsClear},
      {"outline view", [](TBauteil& b) { b.UmrissFlag = true; }, clBlack, TPenStyle::Solid, 0x654321, bsClear},
      {"no outline", [](TBauteil& b) { b.StiftPattern = ptClear; }, 0x123456, TPenStyle::Clear, 0x654321, bsCross},
      {"xor milled", [](TBauteil& b) { b.SetFraesen(true); b.XORFlag = true; }, 0x3FC0C0, TPenStyle::Solid,
       clGray, bsClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBauteil b;
    b.StiftBreite = 24.5;
    b.StiftFarbe = 0x123456;
    b.BrushFarbe = 0x654321;
    b.BrushStyle = bsCross;
    // Runs after the common values are in place, so a case changes just what it names and the
    // other expectations stay those of the plain object.
    c.set(b);
    RecordingCanvas cv;
    b.ApplyPen(cv);
    b.ApplyBrush(cv);
    EXPECT_EQ(cv.Pen.Width, 24);  // half to even
    EXPECT_EQ(cv.Pen.Color, c.pen);
    EXPECT_EQ(cv.Pen.Style, c.penStyle);
    EXPECT_EQ(cv.Brush.Color, c.brush);
    EXPECT_EQ(cv.Brush.Style, c.brushStyle);
  }
}

TEST(BauteilPaintRules, GradientOnlyForPlainFilledObjects) {
  TBauteil b;
  b.VerlaufStyle = fsHVerlauf;
  EXPECT_TRUE(b.UsesGradient());
  b.SetGravieren(true);
  EXPECT_FALSE(b.UsesGradient());
  // Engraving is taken back first, so that the outline flag alone has to switch the gradient off.
  b.SetGravieren(false);
  b.UmrissFlag = true;
  EXPECT_FALSE(b.UsesGradient());
}

// ---------------------------------------------------------------- pattern lines

struct PatternCase {
  TStiftPattern pattern;
  int length;
  // Goes into the canvas pen, not into the call: PatternLineTo takes the width from there when it
  // works out the period.
  int penWidth;
  int lines;          // Line calls
  int dots;           // of them one pixel long
  TPoint lastStart;   // start of the last line
};

TEST(BauteilPatternLine, DashesDotsAndTheClosingPiece) {
  // With n periods the step is s = length / (n + 0.5), which leaves half a step for the closing
  // piece. Length 1100 gives n = 11 and s = 95.65, so the last line starts at 11 s = 1052.17,
  // drawn from 1052. Length 1000 with the wide pen gives n = 5, s = 181.82 and a last start at
  // 909.
  const PatternCase cases[] = {
      // n = 10: 21 dots, nothing else.
      {ptPunkt, 1000, 0, 21, 21, {1000, 0}},
      // n = 10 dashes of s/2 (s = 1000/10.5) and the rest from 10 s.
      {ptStrich, 1000, 0, 11, 0, {952, 0}},
      // n = 10 (even): five dashes, five dots, the rest from 9 s.
      {ptPunktStrich, 1000, 0, 11, 5, {857, 0}},
      // n = 11 (odd): six dashes, five dots, the rest from 11 s.
      {ptPunktStrich, 1100, 0, 12, 5, {1052, 0}},
      // The pen width widens the period: n = Round(1000 / 200) = 5.
      {ptStrich, 1000, 50, 6, 0, {909, 0}},
      // Shorter than half a period: one plain line.
      {ptStrich, 40, 0, 1, 0, {0, 0}},
      {ptDurchgezogen, 1000, 0, 1, 0, {0, 0}},
  };
  for (const PatternCase& pc : cases) {
    SCOPED_TRACE(testing::Message() << int(pc.pattern) << " len " << pc.length << " w " << pc.penWidth);
    RecordingCanvas cv;
    cv.Pen.Width = pc.penWidth;
    cv.MoveTo(0, 0);
    TBauteil::PatternLineTo(cv, pc.length, 0, 100, pc.pattern);
    // An ASSERT, because the last line is dereferenced further down.
    ASSERT_EQ(cv.Count(DrawKind::Line), pc.lines);
    int dots = 0;
    // A dot is known by its shape, one pixel on in x and none in y. This works because the test
    // lines run horizontally.
    for (const DrawCall& d : cv.Calls)
      if (d.Points[1].X - d.Points[0].X == 1 && d.Points[1].Y == d.Points[0].Y) ++dots;
    EXPECT_EQ(dots, pc.dots);
    const DrawCall* last = cv.Last(DrawKind::Line);
    EXPECT_EQ(last->Points[0], pc.lastStart);
    // Every pattern ends its drawing at the target, so the next segment starts there.
    EXPECT_EQ(cv.PenPos(), (TPoint{pc.length, 0}));
  }
}

TEST(BauteilPatternLine, FirstDashIsHalfAStep) {
  RecordingCanvas cv;
  cv.MoveTo(0, 0);
  TBauteil::PatternLineTo(cv, 1000, 0, 100, ptStrich);
  // s = 95.238..., so the first dash ends at 47.6 -> 48, the second starts at 95.
  EXPECT_EQ(cv.Calls[0].Points[1], (TPoint{48, 0}));
  EXPECT_EQ(cv.Calls[1].Points[0], (TPoint{95, 0}));
}

// ---------------------------------------------------------------- FitToRect

TEST(BauteilFitToRect, ZeroWidthOldRectMovesAndScalesByTheNewWidth) {
  TLinie l;
  l.AddNode({0, 0});
  l.AddNode({2, 100});
  // The old width is 0, so there is no quotient to scale x by and the new width 50 serves as the
  // factor: x = 2 becomes 10 + 2 * 50 = 110. Height scales as usual by 200 / 100, which takes y =
  // 100 to 20 + 200 = 220.
  l.FitToRect({0, 0, 0, 100}, {10, 20, 60, 220});
  EXPECT_EQ(l.Node(0), (TWorldPoint{10, 20}));
  EXPECT_EQ(l.Node(1), (TWorldPoint{110, 220}));
  EXPECT_EQ(l.StiftBreite, 50);  // 50 : 2 is far from uniform
}

TEST(BauteilFitToRect, PenWidthFollowsOnlyNearlyUniformScaling) {
  // The width doubles in the three cases. A height factor of 2.01 still counts as uniform and
  // takes the pen from 50 to exactly 100, while 2.02 is too far off and leaves it at 50.
  struct Case { Extended newBottom; Extended pen; } cases[] = {{201, 100}, {202, 50}, {200, 100}};
  for (const auto& c : cases) {
    TLinie l;
    l.AddNode({0, 0});
    l.AddNode({100, 100});
    l.FitToRect({0, 0, 100, 100}, {0, 0, 200, c.newBottom});
    EXPECT_EQ(l.StiftBreite, c.pen) << "new height " << double(c.newBottom);
  }
}

// ---------------------------------------------------------------- names and bounds

TEST(BauteilNames, ForeignDefaultIsSwappedAndStored) {
  GlobalsGuard g;
  Sprache = 0;
  TBauteil b;
  b.Name = "Component";
  EXPECT_EQ(b.GetName(), "Bauteil");
  // GetName has written the translated default back into the field, so asking for the name changes
  // the object.
  EXPECT_EQ(b.Name, "Bauteil");
  Sprache = 2;
  EXPECT_EQ(b.GetName(), "Composant");
  // An empty name also yields the default of the current language.
  b.Name = "";
  Sprache = 1;
  EXPECT_EQ(b.GetName(), "Component");
  // This is no default name, so it passes through untranslated.
  b.Name = "Frontblende";
  EXPECT_EQ(b.GetName(), "Frontblende");
}

TEST(BauteilBounds, PositionPropertiesUseCoreOrOuterBounds) {
  GlobalsGuard g;
  TLinie l;
  l.StiftBreite = 20;
  l.AddNode({110, 210});
  l.AddNode({310, 410});
  EXPECT_EQ(l.Links(), 110);
  EXPECT_EQ(l.Unten(), 410);
  l.SetRechts(400);  // moves by 90
  EXPECT_EQ(l.Node(0).X, 200);
  EXPECT_EQ(l.Node(0).Y, 210);
  const bool outer = true;
  // Outer bounds include half the pen: 200 - 20 / 2 = 190.
  EXPECT_EQ(l.Links(outer), 190);
  l.SetOben(0, outer);  // outer top was 200
  EXPECT_EQ(l.Node(0).Y, 10);
  // After the move up by 200 the outer bounds run from 190 to 410 and from 0 to 220, with their
  // middle at 300, 110.
  EXPECT_EQ(l.GetReferenceCenter(outer), (TWorldPoint{300, 110}));
}

TEST(BauteilBounds, MoveRangeKeepsTheObjectInsideTheWorld) {
  TLinie l;
  l.StiftBreite = 0;
  l.AddNode({-100, 50});
  l.AddNode({200, 300});
  // The range holds the smallest and largest shifts that keep the bounds within -30000 to 30000:
  // in x from -30000 + 100 to 30000 - 200, in y from -30000 - 50 to 30000 - 300. The pen is 0, so
  // it adds no margin.
  EXPECT_EQ(l.GetMoveRange(), (TWorldRect{-29900, -30050, 29800, 29700}));
}

TEST(BauteilInvalidate, DeviceBoundsGrownBySixPixelsThenTheNodes) {
  TLinie l;
  l.StiftBreite = 0;
  l.AddNode({100, 100});
  l.AddNode({300, 200});
  RecordingCanvas cv;
  cv.SetMapMode(TMapMode::Anisotropic);
  // Ten world units make one pixel, so the nodes land on pixels 10, 10 and 30, 20. Six pixels on
  // each side then give 4, 4, 36, 26.
  cv.SetWindowExt(10, 10);
  cv.SetViewportExt(1, 1);
  std::vector<TRect> rects;
  // The lambda captures nothing and reaches the vector through ctx, the pointer handed to
  // Invalidate along with it.
  auto collect = [](void* ctx, const TRect& r) { static_cast<std::vector<TRect>*>(ctx)->push_back(r); };
  l.Invalidate(collect, &rects, cv);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (TRect{4, 4, 36, 26}));
  l.SetWillsteKnoten(true);
  rects.clear();
  l.Invalidate(collect, &rects, cv);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[1], (TRect{3, 3, 17, 17}));  // node square of +-5 px, grown by 2
}

// ---------------------------------------------------------------- common record

// The common record as files of older versions hold it, then a marker.
std::vector<std::uint8_t> OldRecord(Extended version, bool filledFlag) {
  // The order of the writes is the file layout. A version adds its fields to those of the earlier
  // ones, so 1.5 goes from the member flag straight to the marker, while 3.03 has the whole
  // record.
  TMemoryStream ms;
  TWriter w(ms);
  w.WriteInteger(TypLinie);
  w.WriteInteger(30);
  w.WriteColor(0x112233);
  const std::uint8_t pattern = ptStrich, brush = bsCross;
  w.WriteBlock(&pattern, 1);
  w.WriteColor(0x445566);
  w.WriteBlock(&brush, 1);
  w.WriteBoolean(filledFlag);
  w.WriteBoolean(true);  // Gruppenmitglied
  if (version >= 2) {
    w.WriteBoolean(true);  // Fraesen
    w.WriteBoolean(true);  // Glaetten
    w.WriteInteger(glRundung);
    w.WriteFloat(12.5L);
    w.WriteShortString("Beschr");
    w.WriteFloat(7);
    w.WriteFloat(8);
  }
  if (version >= 3) w.WriteString("Alt");
  // The suffix matters: a plain 3.02 is a double and need not equal the 3.02L that the callers
  // pass, so the boundary case could fall on the wrong side.
  if (version >= 3.02L) {
    w.WriteColor(0x778899);
    w.WriteInteger(fsVVerlauf);
  }
  if (version >= 3.03L) w.WriteBoolean(false);
  // Follows the record directly. If ReadRecord takes a byte too many or too few, this number no
  // longer comes out.
  w.WriteInteger(4242);
  // The writer must hand over what it still holds before the bytes are copied out.
  w.Flush();
  return ms.Bytes();
}

// Reads bytes as a project file of `version` would be read (file stream) or from memory.
void ReadBack(const std::vector<std::uint8_t>& bytes, bool fromFile, TBauteil& into, std::int32_t& marker,
              Extended version) {
  if (!fromFile) {
    TMemoryStream ms(bytes);
    TReader r(ms);
    // The version is set for memory too, so a test can show that it has no influence there.
    r.SetFileVersion(version);
    into.ReadRecord(r);
    marker = r.ReadInteger();
    return;
  }
  // The process id in the name keeps test programs running at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("bauteil_record_" + std::to_string(::getpid()) + ".bin");
  {
    TFileStream f(path.string(), TFileStream::Mode::Create);
    f.Write(bytes.data(), bytes.size());
    f.Close();
  }
  {
    // This scope closes the file before it is removed below.
    TFileStream f(path.string(), TFileStream::Mode::Read);
    TReader r(f);
    r.SetFileVersion(version);
    into.ReadRecord(r);
    marker = r.ReadInteger();
  }
  std::filesystem::remove(path);
}

TEST(BauteilRecord, OlderFilesLackValuesAndGetTheirDefaults) {
  GlobalsGuard g;
  struct Case {
    Extended version;
    bool fraesen;
    Extended betrag;
    TWorldPoint bezug;
    const char* name;
    TColor verlaufFarbe;
    TFarbStil verlaufStil;
  };
  const Case cases[] = {
      {1.5L, false, 0, {-1, -1}, "", clWhite, fsEinfach},
      {2.0L, true, 12.5L, {7, 8}, "", clWhite, fsEinfach},
      {3.01L, true, 12.5L, {7, 8}, "Alt", clWhite, fsEinfach},
      {3.02L, true, 12.5L, {7, 8}, "Alt", 0x778899, fsVVerlauf},
      {3.03L, true, 12.5L, {7, 8}, "Alt", 0x778899, fsVVerlauf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(double(c.version));
    TBauteil b;
    // Both presets differ from a fresh object. Engraving must come back false even from versions
    // without that value, whereas the name is kept when the file has none.
    b.Gravieren = true;
    b.Name = "vorher";
    std::int32_t marker = 0;
    ReadBack(OldRecord(c.version, true), true, b, marker, c.version);
    EXPECT_EQ(marker, 4242);  // exactly the old layout was consumed
    EXPECT_EQ(b.Typ, TypLinie);
    EXPECT_EQ(b.StiftBreite, 30);
    EXPECT_EQ(b.StiftPattern, ptStrich);
    EXPECT_EQ(b.BrushStyle, bsCross);
    EXPECT_TRUE(b.Gruppenmitglied);
    EXPECT_EQ(b.Fraesen, c.fraesen);
    // Smoothing shares the column with milling because OldRecord writes both as true from version
    // 2 on, and both default to false before.
    EXPECT_EQ(b.Glaetten, c.fraesen);
    EXPECT_EQ(b.GlaettenBetrag, c.betrag);
    EXPECT_EQ(b.Bezugspunkt, c.bezug);
    if (c.version >= 3) EXPECT_EQ(b.Name, c.name);
    else EXPECT_EQ(b.Name, "vorher");  // stays as it was: no value in the file
    EXPECT_EQ(b.VerlaufFarbe, c.verlaufFarbe);
    EXPECT_EQ(b.VerlaufStyle, c.verlaufStil);
    EXPECT_FALSE(b.Gravieren);
  }
}

TEST(BauteilRecord, OldFilledFlagClearsTheBrushOnlyInOldFiles) {
  GlobalsGuard g;
  struct Case { Extended version; bool flag; bool fromFile; TBrushStyle expected; };
  const Case cases[] = {
      {3.03L, false, true, bsClear},
      {3.03L, true, true, bsCross},
      {3.04L, false, true, bsCross},
      // Snapshots always write false; they keep their fill even while an old file is open.
      {3.03L, false, false, bsCross},
  };
  for (const Case& c : cases) {
    TBauteil b;
    std::int32_t marker = 0;
    // The bytes have the 3.04 layout in every case. OldRecord writes the same fields for 3.03, so
    // reading under either version fits, and just the meaning of the filled flag differs.
    ReadBack(OldRecord(3.04L, c.flag), c.fromFile, b, marker, c.version);
    EXPECT_EQ(marker, 4242);
    EXPECT_EQ(b.BrushStyle, c.expected) << double(c.version) << " " << c.flag << " " << c.fromFile;
  }
}

TEST(BauteilRecord, MemoryStreamsCarryEveryValueWhateverTheFileVersion) {
  GlobalsGuard g;
  TBauteil b;
  std::int32_t marker = 0;
  // Read as a file of version 1.0, these bytes would end after the member flag and the marker
  // would be wrong.
  ReadBack(OldRecord(3.04L, true), false, b, marker, 1.0L);
  EXPECT_EQ(marker, 4242);
  EXPECT_EQ(b.Name, "Alt");
  EXPECT_EQ(b.Beschreibung, "Beschr");
  EXPECT_EQ(b.VerlaufStyle, fsVVerlauf);
}

// Bytes that read as a project file's.
class FileBytes : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  // The reported kind brings the version rules into play, so file behaviour can be tested without
  // a disk.
  TStreamKind Kind() const override { return TStreamKind::File; }
};

TEST(BauteilRecord, TwoReadersReadByTheirOwnFileVersion) {
  auto twice = [](Extended version) {
    std::vector<std::uint8_t> b = OldRecord(version, true);
    // A copy is needed because inserting a vector's own range into itself is not allowed; growing
    // would invalidate the source iterators.
    const std::vector<std::uint8_t> one = b;
    b.insert(b.end(), one.begin(), one.end());
    return b;
  };
  FileBytes oldBytes(twice(1.5L)), newBytes(twice(3.04L));
  TReader oldReader(oldBytes), newReader(newBytes);
  // The text form takes a decimal comma: "3,045" becomes 3.045.
  oldReader.SetFileVersion("1,505");
  newReader.SetFileVersion("3,045");
  EXPECT_EQ(oldReader.FileVersionText(), "1,505");
  EXPECT_NEAR(double(newReader.FileVersion()), 3.045, 1e-12);
  // Taking turns: each record is read in its own reader's layout.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // New objects in each round, so no value can be left over from the round before.
    TBauteil o, n;
    o.ReadRecord(oldReader);
    n.ReadRecord(newReader);
    EXPECT_EQ(oldReader.ReadInteger(), 4242);
    EXPECT_EQ(newReader.ReadInteger(), 4242);
    EXPECT_FALSE(o.Fraesen);
    EXPECT_TRUE(n.Fraesen);
    EXPECT_EQ(o.Name, "");
    EXPECT_EQ(n.Name, "Alt");
  }
  // Two records and two markers are used up, with nothing left over from either layout.
  EXPECT_TRUE(oldReader.AtEnd());
  EXPECT_TRUE(newReader.AtEnd());
}

// Fills a line with values that differ from one another, so a field that is lost or swapped
// changes the record. Numbers such as 0.1L and 1e-3L have no exact binary form and would betray a
// detour through a narrower type; the umlauts do the same for text.
void MakeFullLine(TLinie& l) {
  l.Typ = TypLinie;
  l.StiftBreite = 37;
  l.StiftFarbe = 0x0A0B0C;
  l.StiftPattern = ptPunktStrich;
  l.BrushFarbe = 0x0D0E0F;
  l.BrushStyle = bsDiagCross;
  l.Gruppenmitglied = true;
  l.SetGravieren(true);
  l.Glaetten = true;
  l.GlaettenStil = glSpline;
  l.GlaettenBetrag = 1.25L;
  l.Beschreibung = "Größe";
  l.Bezugspunkt = {-3.5L, 1e-3L};
  l.Name = "Zeiger ä";
  l.VerlaufFarbe = 0x101112;
  l.VerlaufStyle = fsDiagonal2;
  l.AddNode({0.1L, -5});
  l.AddNode({1e4L, 33.3L});
  l.AddNode({-7, 8});
}

TEST(BauteilRecord, RoundTripAndCopyAreByteIdentical) {
  TLinie l;
  MakeFullLine(l);
  const auto bytes = RecordBytes(l);
  auto copy = CloneBauteil(l);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->ClassName(), "TLinie");
  // Comparing bytes also covers the fields that are not checked by name below.
  EXPECT_EQ(RecordBytes(*copy), bytes);
  auto* line = dynamic_cast<TLinie*>(copy.get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->NodeCount(), 3);
  EXPECT_EQ(line->Node(1), (TWorldPoint{1e4L, 33.3L}));
  EXPECT_TRUE(line->Gravieren);
  EXPECT_EQ(line->Beschreibung, "Größe");
}

TEST(BauteilRecord, CommonRecordBytes) {
  TBauteil b;
  b.Typ = 2;
  b.StiftBreite = 50.5;  // stored 50 (half to even)
  const auto bytes = RecordBytes(b);
  const std::vector<std::uint8_t> head = {
      0x02, 0x02,                    // Typ
      0x02, 0x32,                    // width 50
      0x00, 0x00, 0x00, 0x00,        // pen colour, raw
      0x00,                          // pattern, raw
      0x00, 0x00, 0x00, 0x00,        // brush colour, raw
      0x01,                          // bsClear, raw
      0x08, 0x08, 0x08, 0x08,        // filled, member, milled, smoothed
      0x02, 0x01,                    // glFase
  };
  // Guards the iterator range on the next line, which would run past the end of a shorter record.
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
  // Amount (11), description (41), reference point (22), name (2), gradient colour
  // (4), gradient style (2), engraved (1).
  EXPECT_EQ(bytes.size(), head.size() + 11 + 41 + 22 + 2 + 4 + 2 + 1);
  EXPECT_EQ(bytes.back(), 0x08);
}

TEST(BauteilRecord, DamagedRecordsFailCleanly) {
  TLinie l;
  MakeFullLine(l);
  const auto bytes = RecordBytes(l);
  // Stops before the full size, since the whole record is valid. The cuts run from an empty stream
  // to one that lacks just the last byte, and each must raise ReadError instead of yielding a
  // partly read line.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream ms(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
    TReader r(ms);
    TLinie into;
    EXPECT_THROW(into.ReadRecord(r), ReadError) << "cut at " << cut;
  }
}

}  // namespace
