// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Bohrung.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "foundation/IniFile.h"
#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/ClassTable.h"

namespace {

// Tests a drilled hole, given by centre and diameter, through its symbol, hit test, region,
// transforms, record, names and diameter dialog. Place sets the geometry directly, without the
// rounding and limits that scaling and the dialog apply, so a test can start from a diameter such
// as 3. Painting is read back from a RecordingCanvas, where the order of the calls counts. The
// expected numbers rest on 50 world units to a millimetre.
void Place(TBohrung& h, Extended x, Extended y, Extended d) {
  h.Mittelpunkt = {x, y};
  h.Durchmesser = d;
}

TEST(Bohrung, DefaultsAndAlwaysMilled) {
  TBohrung h;
  EXPECT_EQ(h.Typ, 8);
  EXPECT_EQ(h.Durchmesser, 500);
  EXPECT_EQ(h.StiftBreite, 10);
  EXPECT_EQ(h.StiftFarbe, clSilver);
  EXPECT_EQ(h.BrushFarbe, clGray);
  // Whichever tool is chosen, the hole stays milled and is not engraved.
  for (TStiftTool t : {stStift, stGravierer, stFraeser}) {
    h.SetStiftTool(t);
    EXPECT_TRUE(h.Fraesen) << int(t);
    EXPECT_FALSE(h.Gravieren) << int(t);
  }
}

// The pointers lead into c.Calls, so the canvas must outlive them and must not be painted on or
// cleared while they are in use.
std::vector<const DrawCall*> Figures(const RecordingCanvas& c, DrawKind k) {
  std::vector<const DrawCall*> out;
  for (const auto& call : c.Calls) if (call.Kind == k) out.push_back(&call);
  return out;
}

TEST(Bohrung, SymbolIgnoresPenAndFill) {
  // The dot does not simply grow with the hole: a diameter of 40 gets 20, while 60 and 500 both
  // get 50.
  struct Case { Extended d; int dot; };
  for (Case c : {Case{40, 20}, Case{60, 50}, Case{500, 50}}) {
    TBohrung h; Place(h, 1000, 2000, c.d);
    h.StiftFarbe = clRed;
    h.BrushFarbe = clBlue;
    RecordingCanvas cv;
    h.Paint(cv);
    const auto ell = Figures(cv, DrawKind::Ellipse);
    ASSERT_EQ(ell.size(), 1u);
    const int r = int(c.d / 2);
    EXPECT_EQ(ell[0]->Points, (std::vector<TPoint>{{1000 - r, 2000 - r}, {1000 + r, 2000 + r}}));
    EXPECT_EQ(ell[0]->Pen.Color, clSilver);
    EXPECT_EQ(ell[0]->Brush.Color, clGray);
    EXPECT_EQ(ell[0]->Brush.Style, bsSolid);
    const auto lines = Figures(cv, DrawKind::Line);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 2; ++i) {  // the white centre dot, twice
      // A line from a point to itself leaves a dot as wide as the pen.
      EXPECT_EQ(lines[i]->Points, (std::vector<TPoint>{{1000, 2000}, {1000, 2000}}));
      EXPECT_EQ(lines[i]->Pen.Color, clWhite);
      EXPECT_EQ(lines[i]->Pen.Width, c.dot) << c.d;
    }
    const int q = int(std::nearbyint(double(c.d) / 4));
    EXPECT_EQ(lines[2]->Points, (std::vector<TPoint>{{1000, 2000 - q}, {1000, 2000 + q}}));
    EXPECT_EQ(lines[3]->Points, (std::vector<TPoint>{{1000 - q, 2000}, {1000 + q, 2000}}));
    EXPECT_EQ(lines[3]->Pen.Color, clBlack);
    EXPECT_EQ(lines[3]->Pen.Width, 0);
  }
}

TEST(Bohrung, XorAndHiddenPaint) {
  TBohrung h; Place(h, 100, 100, 100);
  RecordingCanvas xorCv;
  h.SetXORFlag(true);
  h.Paint(xorCv);
  const DrawCall* e = xorCv.Last(DrawKind::Ellipse);
  ASSERT_NE(e, nullptr);
  // clSilver, 0xC0C0C0, with its high colour byte inverted: 0xC0 xor 0xFF = 0x3F.
  EXPECT_EQ(e->Pen.Color, 0x3FC0C0u);
  EXPECT_EQ(e->Brush.Style, bsClear);

  TBohrung g; Place(g, 100, 100, 100);
  g.SetHidden(true);
  RecordingCanvas hidden;
  g.Paint(hidden);
  EXPECT_TRUE(hidden.Calls.empty());
  // A mark overrides hiding: the hole is still hidden but is drawn again. The hit test follows the
  // same rule.
  g.SetMarkiert(true);
  g.Paint(hidden);
  EXPECT_EQ(hidden.Count(DrawKind::Ellipse), 1);
}

TEST(Bohrung, HitTestIsTheRoundHoleNotItsSquare) {
  RecordingCanvas cv;  // text mode: logical = device
  TBohrung h; Place(h, 1000, 1000, 200);
  EXPECT_TRUE(h.HitTest({1000, 1000}, cv));
  EXPECT_TRUE(h.HitTest({900, 1000}, cv));    // on the rim
  // The radius is 100, squared 10000. An offset of 71 both ways gives 10082 and misses; 70 gives
  // 9800 and hits.
  EXPECT_FALSE(h.HitTest({1071, 1071}, cv));  // in the square, just outside the circle
  EXPECT_TRUE(h.HitTest({1070, 1070}, cv));
  EXPECT_FALSE(h.HitTest({1101, 1000}, cv));
  h.SetHidden(true);
  EXPECT_FALSE(h.HitTest({1000, 1000}, cv));
  h.SetMarkiert(true);
  EXPECT_TRUE(h.HitTest({1000, 1000}, cv));
}

TEST(Bohrung, RegionIsTheEllipseInDevicePixels) {
  RecordingCanvas cv;
  cv.SetMapMode(TMapMode::Anisotropic);
  cv.SetWindowExt(5000, 5000);
  cv.SetViewportExt(1000, 1000);  // 5 world units a pixel
  TBohrung h; Place(h, 500, 500, 200);
  const Region r = h.GetRegion(cv);
  // At 5 units a pixel the centre 500 falls on 100 and the radius 100 becomes 20, hence 80 to 120.
  EXPECT_EQ(r, Region::FromEllipse({80, 80, 120, 120}));
  EXPECT_TRUE(r.Contains(100, 100));
  EXPECT_FALSE(r.Contains(81, 81));
}

TEST(Bohrung, TransformsMoveTheCentre) {
  TBohrung h; Place(h, 100, 200, 300);
  h.MoveBy({10, -20});
  EXPECT_EQ(h.Mittelpunkt, (TWorldPoint{110, 180}));
  h.Mirror(false, {0, 0, 1000, 1000});
  EXPECT_EQ(h.Mittelpunkt, (TWorldPoint{890, 180}));
  // The centre lies 100 above the pivot and ends 100 to its left, which is counterclockwise with y
  // growing downward. The cosine of Pi / 2 is not exactly 0 in floating point, so the results are
  // compared with a tolerance.
  h.Rotate({890, 280}, Pi / 2);
  EXPECT_NEAR(double(h.Mittelpunkt.X), 790, 1e-9);
  EXPECT_NEAR(double(h.Mittelpunkt.Y), 280, 1e-9);
  EXPECT_EQ(h.Durchmesser, 300);
  EXPECT_EQ(h.GetBounds(), (TWorldRect{h.Mittelpunkt.X - 150, h.Mittelpunkt.Y - 150,
                                       h.Mittelpunkt.X + 150, h.Mittelpunkt.Y + 150}));
}

TEST(Bohrung, DiameterFollowsTheLinearScale) {
  struct Case { Extended d, fx, fy, expected; };
  const Case cases[] = {
      {500, 2, 2, 1000},     // twice as large, not four times
      {500, 0.5L, 0.5L, 250},
      {500, 2, 0.5L, 500},   // area kept
      {500, -1, 1, 500},     // a mirroring scale keeps the size
      {150, 1.1L, 1.1L, 160},  // a multiple of 10
      {100, 0.01L, 0.01L, 20}, // at least 20
  };
  for (const auto& c : cases) {
    TBohrung h; Place(h, 100, 100, c.d);
    h.ScaleBy({0, 0}, c.fx, c.fy);
    EXPECT_EQ(h.Durchmesser, c.expected) << c.d << " x " << double(c.fx) << "," << double(c.fy);
    // Unlike the diameter, the centre takes each factor with its sign: -1 and 1 move it to (-100,
    // 100).
    EXPECT_EQ(h.Mittelpunkt, (TWorldPoint{100 * c.fx, 100 * c.fy}));
  }
}

TEST(Bohrung, RecordRoundTripThroughTheClassTable) {
  TBohrung h; Place(h, 123.5L, -45.25L, 730);
  h.Name = "H1";
  TMemoryStream ms;
  {
    TWriter w(ms);
    h.WriteRecord(w);
  }
  ms.Seek(0);
  auto copy = CreateBauteil("TBohrung");
  ASSERT_NE(copy, nullptr);
  {
    TReader r(ms);
    copy->ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
  }
  auto* b = dynamic_cast<TBohrung*>(copy.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Mittelpunkt, h.Mittelpunkt);
  EXPECT_EQ(b->Durchmesser, 730);
  EXPECT_TRUE(b->Fraesen);
  EXPECT_EQ(b->Name, "H1");
}

TEST(Bohrung, DamagedDiameterIsAReadError) {
  TBohrung h; Place(h, 1, 2, 3);
  TMemoryStream ms;
  {
    TWriter w(ms);
    // The qualified call bypasses the virtual one and writes the base part alone. The three floats
    // after it stand for centre x, centre y and diameter, so NaN lands in the diameter.
    static_cast<TBauteil&>(h).TBauteil::WriteRecord(w);
    w.WriteFloat(1);
    w.WriteFloat(2);
    w.WriteFloat(NAN);
  }
  ms.Seek(0);
  TBohrung back;
  TReader r(ms);
  EXPECT_THROW(back.ReadRecord(r), ReadError);
}

TEST(Bohrung, NamesAndInfo) {
  // Sprache is global and the names depend on it, so it is put back at the end for the tests that
  // follow.
  const int saved = Sprache;
  TBohrung h; Place(h, 0, 0, 150);
  Sprache = 1;
  EXPECT_EQ(h.GetTypeName(), "Drilling");
  EXPECT_EQ(h.GetName(), "Drilling");
  Sprache = 2;
  EXPECT_EQ(h.GetName(), "Perçage");  // a foreign default follows the language
  Sprache = 0;
  EXPECT_EQ(h.GetName(), "Bohrung");
  EXPECT_EQ(h.GetInfoText(), "DM = 3.00 mm");
  h.Name = "Mine";
  EXPECT_EQ(h.GetName(), "Mine");
  Sprache = saved;
}

TEST(BohrDialog, EntryIsClampedAndFieldShowsFourDigits) {
  struct Case { const char* entry; Extended world; };
  // Entries are millimetres, with point or comma, rounded to whole units and held between 20 and
  // 10000. "0.43" is 21.5 and becomes 22; "250" would be 12500 and is cut to 10000; an empty entry
  // gives the minimum.
  const Case cases[] = {{"0.1", 20}, {"3", 150}, {"2,5", 125}, {"250", 10000}, {"", 20},
                        {"-4", 20}, {"0.41", 20}, {"0.43", 22}, {"1e400", 10000}};
  for (const auto& c : cases) EXPECT_EQ(BohrDmFromEntry(c.entry), c.world) << c.entry;
  EXPECT_EQ(BohrDmEditText(150), "3");
  EXPECT_EQ(BohrDmEditText(125), "2.5");
  EXPECT_EQ(BohrDmEditText(22), "0.44");
  // 6172 / 50 = 123.44, cut to four significant digits.
  EXPECT_EQ(BohrDmEditText(6172), "123.4");
}

TEST(BohrDialog, OkSetsTheHoleAndKeepsTheDefault) {
  const auto path = std::filesystem::temp_directory_path() / ("bohrdm_" + std::to_string(::getpid()) + ".ini");
  std::filesystem::remove(path);
  {
    // This IniFile is gone before the path is opened again, so the value checked below has to come
    // from the file.
    IniFile ini(path.string());
    TBohrung h;
    EXPECT_EQ(ApplyBohrDialog(h, "0,1", ini), 20);
    EXPECT_EQ(h.Durchmesser, 20);
    EXPECT_EQ(ApplyBohrDialog(h, "4.5", ini), 225);
  }
  IniFile again(path.string());
  // 150 is the fallback for a missing key; 225 shows that the second entry was stored and replaced
  // the first.
  EXPECT_EQ(again.ReadFloat("Tafelschmiede", "BohrDM", 150), 225);
  std::filesystem::remove(path);
}

}  // namespace
