// SPDX-License-Identifier: GPL-3.0-or-later
// The panel record: header, objects, trailer and its version rules, the
// reading behaviour per stream kind, and what a broken record leaves behind.
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "document/View.h"
#include "foundation/Texts.h"
#include "objects/ClassTable.h"

namespace {

struct SpracheGuard {
  int old = Sprache;
  explicit SpracheGuard(int s) { Sprache = s; }
  ~SpracheGuard() { Sprache = old; }
};

// Every trailer field set away from its default, so a field written in the
// wrong place or skipped shows in the bytes.
void SetDistinctTrailer(TPlatine& p) {
  p.Reserviert2 = 7;
  p.Breite = 12345.5L;
  p.Hoehe = 6789.25L;
  p.SetFangraster(25);
  p.Reserviert1 = 3;
  p.Ursprung = {100, 200};
  p.RasterSichtbar = true;
  p.SetFrontplattenFarbe(0x123456);
  p.RasterFarbe = 0x00AABB;
  p.SetEinheit(lmINCH);
  p.BreiteEinheit = 0;
  p.UrsprungXEinheit = 1;
  p.FangEinheit = 1;
  p.PlattenVerlaufFarbe = 0x654321;
  p.PlattenVerlaufStil = 3;
  p.KachelnX = 2;
  p.KachelnY = 300;
  p.BlattNummer = 40000;
  p.KachelAbstand = {1.5L, 2.5L};
  p.DruckBohren = false;
  p.DruckSpiegeln = true;
  p.DruckMittig = false;
  p.DruckNurEinBlatt = true;
  p.DruckFaktor = 0.98L;
  p.DruckOffsetX = -129;
  p.DruckOffsetY = 5;
}

Bytes DistinctTrailer() {
  Bytes t;
  t.Int(7).Float(12345.5L).Float(6789.25L).Float(25).Int(3).Point(100, 200).Bool(true).Color(0x123456);
  t.Color(0x00AABB).Int(1).Int(1).Int(0).Int(1).Int(0).Int(1);  // RasterFarbe, Einheit, X, Y, Fang, B, H
  t.Color(0x654321).Int(3);
  t.Int(2).Int(300).Int(40000).Point(1.5L, 2.5L);
  for (bool v : {false, true, true, true, true, true, true, false, true, false, true, true, true}) t.Bool(v);
  t.Float(0.98L).Int(-129).Int(5);
  return t;
}

TEST(PanelRecord, EmptyPanelMatchesTheFormatTableAndReadsBack) {
  TPlatine p;
  p.Plattenname = "Test";
  SetDistinctTrailer(p);
  Bytes expected;
  expected.Header("Test").Int(0).Append(DistinctTrailer().b);
  ASSERT_EQ(RecordOf(p), expected.b);

  TPlatine q;
  ReadRecordInto(q, expected.b);
  EXPECT_EQ(q.Plattenname, "Test");
  EXPECT_EQ(RecordOf(q), expected.b);  // every field came back into its place
  EXPECT_EQ(q.Einheit(), lmINCH);
  EXPECT_EQ(q.BreiteEinheit, 0);
  EXPECT_EQ(q.HoeheEinheit, 1);
  EXPECT_EQ(q.FileVersionChars, "3,05");
}

TEST(PanelRecord, OutlineModeStoresTheRealColour) {
  TPlatine p;
  p.SetFrontplattenFarbe(0x203040);
  TPanelView v(p);
  v.SetUmrissModus(true);
  EXPECT_EQ(v.PanelColor(), clWhite);
  TPlatine q;
  ReadRecordInto(q, RecordOf(p));
  EXPECT_EQ(q.FrontplattenFarbe(), 0x203040u);
}

TEST(PanelRecord, HeaderKeepsThirtySixCharactersOfTheName) {
  TPlatine p;
  p.Plattenname = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789wxyz";  // 40
  const auto bytes = RecordOf(p);
  EXPECT_EQ(bytes[0], 40);
  EXPECT_EQ(std::string(bytes.begin() + 37, bytes.begin() + 41), "3,05");
  TPlatine q;
  ReadRecordInto(q, bytes);
  EXPECT_EQ(q.Plattenname, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

// Trailers of older files carry fewer fields; the missing ones take defaults.
TEST(PanelRecord, OlderTrailersGetTheirDefaults) {
  const Bytes common = [] {
    Bytes t;
    t.Int(0).Float(5000).Float(4000);
    return t;
  }();
  auto tail = [](Bytes t) { t.Int(1).Point(0, 0).Bool(false).Color(0x112233); return t; };

  {  // 3,01: grid colour and units, no gradient, print settings default
    Bytes f;
    f.Header("A", "3,01").Int(0).Append(tail(Bytes(common).Float(50)).b);
    f.Color(0x0000FF).Int(1).Int(1).Int(1).Int(1).Int(0).Int(0);
    TPlatine p;
    p.PlattenVerlaufFarbe = 0x010101;
    p.PlattenVerlaufStil = 2;
    p.DruckFaktor = 3;
    p.BlattNummer = 9;
    ReadRecordInto(p, f.b);
    EXPECT_EQ(p.RasterFarbe, 0x0000FFu);
    EXPECT_EQ(p.Einheit(), lmINCH);
    EXPECT_EQ(p.UrsprungYEinheit, 1);
    EXPECT_EQ(p.BreiteEinheit, 0);
    EXPECT_EQ(p.PlattenVerlaufFarbe, clWhite);
    EXPECT_EQ(p.PlattenVerlaufStil, 0);
    EXPECT_EQ(p.DruckFaktor, 1.0L);
    EXPECT_EQ(p.BlattNummer, 9);  // keeps its value
    EXPECT_EQ(p.DruckOffsetX, -1000);
    EXPECT_EQ(p.FrontplattenFarbe(), 0x112233u);
  }
  {  // 3,02: gradient read, print settings default
    Bytes f;
    f.Header("A", "3,02").Int(0).Append(tail(Bytes(common).Float(50)).b);
    f.Color(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Color(0x445566).Int(2);
    TPlatine p;
    p.KachelnX = 4;
    p.DruckSpiegeln = true;
    ReadRecordInto(p, f.b);
    EXPECT_EQ(p.PlattenVerlaufFarbe, 0x445566u);
    EXPECT_EQ(p.PlattenVerlaufStil, 2);
    EXPECT_EQ(p.KachelnX, 1);
    EXPECT_FALSE(p.DruckSpiegeln);
  }
  {  // 2,01: snap pitch as an integer, nothing after the colour
    Bytes f;
    f.Header("A", "2,01").Int(0).Append(tail(Bytes(common).Int(25)).b);
    TPlatine p;
    p.RasterFarbe = 0x0A0B0C;
    p.SetEinheit(lmINCH);
    p.FangEinheit = 1;
    const Extended version = ReadRecordInto(p, f.b);
    EXPECT_EQ(p.Fangraster, 25);
    EXPECT_EQ(p.Hoehe, 4000);
    EXPECT_EQ(p.RasterFarbe, 0x0A0B0Cu);  // keeps its value
    EXPECT_EQ(p.Einheit(), lmMM);
    EXPECT_EQ(p.FangEinheit, 0);
    EXPECT_NEAR(double(version), 2.015, 1e-12);
  }
  {  // a zero version byte counts as "1,00"
    Bytes f;
    std::uint8_t h[41] = {1, 'Z'};
    f.Raw(h, 41).Int(0).Append(tail(Bytes(common).Int(10)).b);
    TPlatine p;
    ReadRecordInto(p, f.b);
    EXPECT_EQ(p.FileVersionChars, "1,00");
    EXPECT_EQ(p.Fangraster, 10);
  }
}

TEST(PanelRecord, VersionGateReadsThreeTenAndRefusesThreeEleven) {
  SpracheGuard en(1);
  TPlatine src;
  auto bytes = RecordOf(src);
  std::memcpy(bytes.data() + 37, "3,10", 4);
  TPlatine ok;
  EXPECT_NO_THROW(ReadRecordInto(ok, bytes));

  std::memcpy(bytes.data() + 37, "3,11", 4);
  TPlatine refused;
  refused.Breite = 777;
  try {
    ReadRecordInto(refused, bytes);
    FAIL() << "3,11 was read";
  } catch (const VersionError& e) {
    EXPECT_EQ(e.VersionText(), "3,115");
    EXPECT_EQ(e.Caption(), "Version mismatch");
    // The typo of the old English text ("Fiel") is mended.
    EXPECT_EQ(e.Text(), "File created with version 3,115\r. Current version is 3,05. The file was not opened.");
    SpracheGuard de(0);
    EXPECT_EQ(e.Caption(), "Versionskonflikt");
    EXPECT_EQ(e.Text().rfind("Eine zu öffnende Datei wurde mit Version 3,115\r erstellt. Sie verwenden Version 3,05.", 0), 0u);
    SpracheGuard fr(2);
    EXPECT_EQ(e.Caption(), "Les versions sont incompatibles");
    EXPECT_EQ(e.Text().rfind("Fichier créé avec la version 3,115\r. La version courante est 3,05.", 0), 0u);
  }
  EXPECT_EQ(refused.Breite, 777);  // nothing after the header was taken
}

TEST(PanelRecord, StreamKindDecidesNameSelectionAndTrailer) {
  TPlatine src;
  src.Plattenname = "Quelle";
  src.Breite = 1234;
  src.AddObject(MakeLine({{0, 0}, {100, 100}}));
  const auto bytes = RecordOf(src);

  TPlatine file;
  ReadRecordInto(file, bytes, TStreamKind::File);
  EXPECT_EQ(file.Plattenname, "Quelle");
  EXPECT_EQ(file.Breite, 1234);
  EXPECT_EQ(file.SelectionCount(), 0);

  TPlatine snap;
  ReadRecordInto(snap, bytes, TStreamKind::Snapshot);
  EXPECT_NE(snap.Plattenname, "Quelle");
  EXPECT_EQ(snap.Breite, 1234);
  EXPECT_EQ(snap.SelectionCount(), 0);

  // Clipboard and library transfer: objects arrive selected; the trailer is skipped,
  // so a stream cut right after the objects reads fine.
  TPlatine sameTrailer;
  sameTrailer.Breite = 1234;
  const std::size_t trailer = RecordOf(sameTrailer).size() - 43;
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - long(trailer) + 3);
  TPlatine other;
  other.Breite = 99;
  ReadRecordInto(other, bytes, TStreamKind::Other);
  EXPECT_EQ(other.Breite, 99);
  ASSERT_EQ(other.SelectionCount(), 1);
  EXPECT_EQ(other.AktBauteil, other.Bauteile[0].get());
  TPlatine otherCut;
  EXPECT_NO_THROW(ReadRecordInto(otherCut, cut, TStreamKind::Other));
  EXPECT_EQ(otherCut.Bauteile.size(), 1u);
}

TEST(PanelRecord, ReferencePointMinusOneGetsLowerLeftOfBounds) {
  TPlatine src;
  auto* l = src.AddObject(MakeLine({{1000, 2000}, {3000, 500}}));
  l->Bezugspunkt = {-1, -1};
  auto* kept = src.AddObject(MakeLine({{0, 0}, {10, 10}}));
  kept->Bezugspunkt = {-1, 5};
  TPlatine q;
  ReadRecordInto(q, RecordOf(src));
  const TWorldRect b = q.Bauteile[0]->GetBounds();
  EXPECT_EQ(q.Bauteile[0]->Bezugspunkt, (TWorldPoint{b.Left, b.Bottom}));
  EXPECT_EQ(q.Bauteile[1]->Bezugspunkt, (TWorldPoint{-1, 5}));
}

TEST(PanelRecord, SmallStreamIsIgnored) {
  TPlatine p;
  p.Plattenname = "bleibt";
  EXPECT_NO_THROW(ReadRecordInto(p, {0x01}));
  EXPECT_EQ(p.Plattenname, "bleibt");
}

TEST(PanelRecord, ZeroOrNegativePitchBecomesOneMillimetre) {
  for (Extended bad : {Extended(0), Extended(-20)}) {
    Bytes f;
    f.Header("A").Int(0).Int(0).Float(5000).Float(5000).Float(bad);
    TPlatine src;
    const auto full = RecordOf(src);
    // Reuse the rest of a current trailer after the pitch.
    const std::size_t pitchEnd = 41 + 2 + 2 + 11 + 11 + 11;
    f.b.insert(f.b.end(), full.begin() + long(pitchEnd), full.end());
    TPlatine p;
    ReadRecordInto(p, f.b);
    EXPECT_EQ(p.Fangraster, 50) << double(bad);
  }
}

// ---- broken records --------------------------------------------------------

class BrokenRecord : public ::testing::Test {
 protected:
  // Three lines; returns the record and the offset where the third object starts.
  std::vector<std::uint8_t> ThreeLines(std::size_t& thirdAt) {
    TPlatine src;
    src.AddObject(MakeLine({{0, 0}, {100, 0}}));
    src.AddObject(MakeLine({{0, 100}, {100, 100}}));
    const std::size_t twoObjectsEnd = RecordOf(src).size() - TrailerSize(src);
    src.AddObject(MakeLine({{0, 200}, {100, 200}, {200, 300}}));
    thirdAt = twoObjectsEnd;
    return RecordOf(src);
  }
  static std::size_t TrailerSize(TPlatine& p) {
    TPlatine empty;
    empty.Breite = p.Breite;
    return RecordOf(empty).size() - 41 - 2;
  }
};

TEST_F(BrokenRecord, TruncatedObjectIsDroppedAndTheOnesBeforeStay) {
  std::size_t thirdAt = 0;
  auto bytes = ThreeLines(thirdAt);
  bytes.resize(thirdAt + 20);  // inside the third line's record
  TPlatine p;
  try {
    ReadRecordInto(p, bytes);
    FAIL() << "truncated record read";
  } catch (const ObjectReadError& e) {
    EXPECT_EQ(e.ClassName(), "TLinie");
    EXPECT_EQ(e.Index(), 2);
    EXPECT_GE(e.Offset(), thirdAt);
    EXPECT_LE(e.Offset(), thirdAt + 20);
    EXPECT_NE(std::string(e.what()).find("TLinie"), std::string::npos);
  }
  ASSERT_EQ(p.Bauteile.size(), 2u);
  EXPECT_EQ(static_cast<TLinie*>(p.Bauteile[1].get())->NodeCount(), 2);
}

TEST_F(BrokenRecord, ClassErrorsNameTheClass) {
  std::size_t thirdAt = 0;
  const auto good = ThreeLines(thirdAt);
  // Replace the third object's class name "TLinie" by one of the same length.
  for (const char* name : {"TFoo12", "TXyzab"}) {
    auto bytes = good;
    std::memcpy(bytes.data() + thirdAt + 2, name, 6);
    TPlatine p;
    try {
      ReadRecordInto(p, bytes);
      FAIL();
    } catch (const ObjectReadError& e) {
      EXPECT_EQ(e.ClassName(), name);
      EXPECT_EQ(e.Offset(), thirdAt);
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
    }
    EXPECT_EQ(p.Bauteile.size(), 2u);
  }
}

TEST_F(BrokenRecord, KnownClassThatIsNotBuiltIsReportedAsSuch) {
  std::string missing;
  for (const char* n : {"TTextLabel", "TScale", "TBemassung", "TBtmap", "TSkaleBogen", "TMeta"})
    if (!CreateBauteil(n)) { missing = n; break; }
  if (missing.empty()) GTEST_SKIP() << "every class is built";
  Bytes f;
  f.Header("A").Int(1).Str(missing).Int(0);
  TPlatine p;
  try {
    ReadRecordInto(p, f.b);
    FAIL();
  } catch (const ObjectReadError& e) {
    EXPECT_EQ(e.ClassName(), missing);
    EXPECT_EQ(e.Offset(), 43u);
  }
}

TEST_F(BrokenRecord, ObjectCountIsCheckedAgainstTheBytesLeft) {
  for (std::int32_t n : {-1, 1000000, 2147483647}) {
    Bytes f;
    f.Header("A").Int(n).Str("TLinie");
    TPlatine p;
    EXPECT_THROW(ReadRecordInto(p, f.b), ReadError) << n;
    EXPECT_TRUE(p.Bauteile.empty());
  }
}

TEST_F(BrokenRecord, TruncatedTrailerKeepsTheSettings) {
  TPlatine src;
  src.Breite = 4321;
  auto bytes = RecordOf(src);
  bytes.resize(bytes.size() - 3);
  TPlatine p;
  p.Breite = 1111;
  EXPECT_THROW(ReadRecordInto(p, bytes), ReadError);
  EXPECT_EQ(p.Breite, 1111);
}

}  // namespace
