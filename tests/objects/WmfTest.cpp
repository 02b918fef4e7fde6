// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/WmfToEmf.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Metafile.h"
#include "objects/EmfPlayer.h"
#include "objects/PictureFile.h"
#include "EmfTestUtil.h"
#include "WmfTestUtil.h"

namespace {

// Converts WMF files built in memory to EMF, plays the result on a test canvas and compares what
// arrives there, so a failure can come from the converter or from the player. PlayWmf hands back
// the recorded calls, PlayedBitmaps the pixels of the bitmaps; the tests for broken files and for
// loading from disk call the converter or the loader themselves. Parameter words stand in file
// order: sizes, positions and boxes run backwards, y before x and bottom right before top left,
// while point lists run x, y.
enum : std::uint16_t {
  kWindowOrg = 0x020B, kWindowExt = 0x020C, kViewportExt = 0x020E, kMapMode = 0x0103, kMoveTo = 0x0214,
  kLineTo = 0x0213, kPolyline = 0x0325, kPolygon = 0x0324, kPolyPolygon = 0x0538, kRectangle = 0x041B,
  kEllipse = 0x0418, kArc = 0x0817, kCreatePen = 0x02FA, kCreateBrush = 0x02FC, kCreatePalette = 0x00F7,
  kSelect = 0x012D, kDelete = 0x01F0, kSaveDc = 0x001E, kRestoreDc = 0x0127, kIntersectClip = 0x0416,
  kStretchDib = 0x0F43, kTextOut = 0x0521, kTextColor = 0x0209
};

// Twice as wide as high, like the 1000 x 500 boxes used below: there one file unit becomes two
// device pixels on both axes, and expected values are simply doubled.
const TRect kDest{0, 0, 2000, 1000};

// Uses EXPECT rather than ASSERT because gtest's fatal checks need a function returning void;
// after a failed conversion it therefore still plays whatever bytes there are. The header is read
// only if the caller passes one.
RecordingCanvas PlayWmf(const std::vector<std::uint8_t>& wmf, TEmfHeader* header = nullptr) {
  std::vector<std::uint8_t> emf;
  std::string err;
  EXPECT_TRUE(WmfToEmf(wmf.data(), wmf.size(), emf, &err)) << err;
  EXPECT_TRUE(CheckEmf(emf.data(), emf.size(), &err)) << err;
  if (header) { EXPECT_TRUE(ReadEmfHeader(emf.data(), emf.size(), *header)); }
  RecordingCanvas c;
  PlayEmf(c, emf.data(), emf.size(), kDest);
  return c;
}

// Each case draws one line whose ends land on known points of kDest, so a wrong origin, scale or
// axis direction shows up in the points and a wrong physical size in the frame.
TEST(WmfImport, SizeAndMappingFromThePlaceableBoxOrThePlainFilesWindow) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> wmf;
    int frameW, frameH;  // 0.01 mm
    std::vector<TPoint> line;
  };
  // Worked sizes: the first box is 2980 - 100 = 2880 units wide, at 1440 an inch 2 inches or 5080
  // hundredths of a millimetre. In the second, MoveTo {100, 0} means x 0, y 100, the lower left
  // corner, so at ten pixels a unit it lands on (0, 1000). In the last, the points span 4000 x
  // 2000 units, and y -2500 is the lower end because y grows upwards, hence (0, 1000).
  const Case cases[] = {
      // 1440 units an inch: 2 x 1 inches; a diagonal of the box fills the destination.
      {"placeable", WmfBuilder(100, 50, 2980, 1490, 1440).Rec(kPolyline, {2, 100, 50, 2980, 1490}).Finish(), 5080,
       2540, {{0, 0}, {2000, 1000}}},
      {"placeable, window set in the file too",
       WmfBuilder(0, 0, 200, 100, 100)
           .Rec(kMapMode, {8})
           .Rec(kWindowOrg, {0, 0})
           .Rec(kWindowExt, {100, 200})
           .Rec(kMoveTo, {100, 0})
           .Rec(kLineTo, {50, 200})
           .Finish(),
       5080, 2540, {{0, 1000}, {2000, 500}}},
      // Window 400 x 200 shown on a viewport of 96 x 48 pixels: one by a half inch.
      {"plain, viewport at 96 dpi",
       WmfBuilder()
           .Rec(kMapMode, {8})
           .Rec(kWindowOrg, {-10, -20})
           .Rec(kWindowExt, {200, 400})
           .Rec(kViewportExt, {48, 96})
           .Rec(kPolyline, {2, -20, -10, 380, 190})
           .Finish(),
       2540, 1270, {{0, 0}, {2000, 1000}}},
      // No window: the box of the points; 0.01 mm with y upwards.
      {"plain, high metric points", WmfBuilder().Rec(kMapMode, {3}).Rec(kPolyline, {2, 1000, -2500, 5000, -500}).Finish(),
       4000, 2000, {{0, 1000}, {2000, 0}}},
  };
  for (const auto& k : cases) {
    TEmfHeader h;
    const RecordingCanvas c = PlayWmf(k.wmf, &h);
    EXPECT_EQ(h.Frame.Right - h.Frame.Left, k.frameW) << k.name;
    EXPECT_EQ(h.Frame.Bottom - h.Frame.Top, k.frameH) << k.name;
    const auto d = Draws(c);
    ASSERT_EQ(d.size(), 1u) << k.name;
    EXPECT_EQ(d[0]->Kind, DrawKind::Polyline) << k.name;
    EXPECT_EQ(d[0]->Points, k.line) << k.name;
  }
}

// The expected colours depend on the order of the records: the save comes after the blue brush is
// selected and before the green one, so the rectangle is green and the ellipse, drawn after the
// restore, blue again.
TEST(WmfImport, ObjectsTakeTheLowestFreeSlotAndStatesAreRestored) {
  // Slot 0 pen, 1 palette (not drawn, but it holds its slot), 2 brush; the pen
  // is deleted, so the next brush takes slot 0 and selecting 0 picks it.
  const auto wmf = WmfBuilder(0, 0, 1000, 500, 1000)
                       .Rec(kCreatePen, {0, 10, 0, 0x00FF, 0})  // solid, 10 wide, red
                       .Rec(kCreatePalette, {0x300, 0})
                       .Rec(kCreateBrush, {0, 0x0000, 0x00FF, 0})  // solid blue
                       .Rec(kSelect, {0})
                       .Rec(kSelect, {2})
                       .Rec(kSaveDc, {})
                       .Rec(kDelete, {0})
                       .Rec(kCreateBrush, {0, 0xFF00, 0x0000, 0})  // solid green, slot 0
                       .Rec(kSelect, {0})
                       .Rec(kSelect, {1})  // the palette: nothing to select
                       .Rec(kRectangle, {50, 100, 0, 0})
                       .Rec(kRestoreDc, {0xFFFF})
                       .Rec(kEllipse, {500, 1000, 0, 0})
                       .Rec(0x0626, {1, 2, 3})  // an escape: skipped
                       .Rec(kPolyPolygon, {2, 3, 3, 0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30})
                       .Finish();
  // The box of 1000 x 500 doubles everything: the pen of 10 becomes 20, and the rectangle's corner
  // (100, 50) becomes (200, 100).
  const RecordingCanvas c = PlayWmf(wmf);
  const auto d = Draws(c);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]->Kind, DrawKind::Polygon);
  EXPECT_EQ(d[0]->Brush.Color, RGB(0, 255, 0));
  EXPECT_EQ(d[0]->Pen.Color, clRed) << "the deleted pen stays selected until replaced";
  EXPECT_EQ(d[0]->Pen.Width, 20);
  EXPECT_EQ(d[0]->Points[2], (TPoint{200, 100}));
  EXPECT_EQ(d[1]->Brush.Color, clBlue) << "restored";
  // The outline begins at its right end, x 1000 in the file.
  EXPECT_EQ(d[1]->Points.front().X, 2000) << "the ellipse spans the picture";
  EXPECT_EQ(d[2]->Kind, DrawKind::PolyPolygon);
  EXPECT_EQ(d[2]->Counts, (std::vector<int>{3, 3}));
  // Index 4 is the second point of the second triangle, (30, 20) in the file; it also shows that
  // both polygons share one running point list.
  EXPECT_EQ(d[2]->Points[4], (TPoint{60, 40}));
}

TEST(WmfImport, BitmapsTextArcsAndClipping) {
  // A 2 x 1 bottom-up 24-bit DIB.
  std::vector<std::uint8_t> dib;
  // The ten 32-bit fields of a 40-byte bitmap header, low byte first: width 2, height 1, and
  // 0x180001 packs one plane with 24 bits a pixel.
  for (std::uint32_t v : {40u, 2u, 1u, 0x180001u, 0u, 8u, 0u, 0u, 0u, 0u})
    for (int i = 0; i < 4; ++i) dib.push_back(std::uint8_t(v >> (8 * i)));
  // Pixels are stored blue, green, red: one red, one green. Two zero bytes pad the row of 6 to a
  // multiple of four, matching the image size of 8 above.
  for (std::uint8_t b : {0, 0, 255, 0, 255, 0, 0, 0}) dib.push_back(b);
  // rop (2 words), usage, source h w y x, destination h w y x.
  std::vector<int> stretch = {0x0020, 0x00CC, 0, 1, 2, 0, 0, 100, 200, 50, 100};
  for (int w : WmfBuilder::Words(dib)) stretch.push_back(w);
  const std::vector<std::uint8_t> text = {'A', 0xB0};  // "A°"
  // The count comes first and is in bytes; the reference point follows the characters as y 300, x
  // 400.
  std::vector<int> textOut = {2};
  for (int w : WmfBuilder::Words(text)) textOut.push_back(w);
  textOut.insert(textOut.end(), {300, 400});
  // The font record gives height, four more numbers, four words of packed byte settings and then
  // the face name, two characters to a word with the first in the low byte. It takes slot 0, the
  // only object here, so selecting 0 picks it.
  const auto wmf = WmfBuilder(0, 0, 1000, 500, 1000)
                       .Rec(kIntersectClip, {250, 500, 0, 0})
                       .Rec(kStretchDib, stretch)
                       .Rec(kArc, {250, 0, 250, 1000, 500, 1000, 0, 0})  // from the right to the left end: the upper half
                       .Rec(kTextColor, {0x00FF, 0})
                       .Rec(0x02FB, {-40, 0, 0, 0, 400, 0, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'})
                       .Rec(kSelect, {0})
                       .Rec(kTextOut, textOut)
                       .Finish();
  const RecordingCanvas c = PlayWmf(wmf);
  const auto d = Draws(c);
  ASSERT_GE(d.size(), 2u);
  EXPECT_EQ(d[0]->Kind, DrawKind::StretchDraw);
  // Position (100, 50) and size 200 x 100 give the corners (100, 50) and (300, 150), doubled here.
  EXPECT_EQ(d[0]->Points, (std::vector<TPoint>{{200, 100}, {600, 300}}));
  EXPECT_EQ(d[0]->BitmapWidth, 2);
  EXPECT_EQ(d[1]->Kind, DrawKind::Polyline);
  // The centre line is y 250, so 500 on the canvas; one more pixel is allowed for rounding.
  for (const TPoint& p : d[1]->Points) EXPECT_LE(p.Y, 501) << "the upper half only";
  EXPECT_EQ(d[1]->Points.front(), (TPoint{2000, 500}));
  EXPECT_EQ(d[1]->Points.back(), (TPoint{0, 500}));
  // Only the first clip set is examined, since later calls may set or remove others. The clip of
  // 500 x 250 units ends at x 1000, y 500, so x 900 lies inside and x 1100 outside.
  bool clipped = false;
  for (const auto& k : c.Calls)
    if (k.Kind == DrawKind::ClipRegion && !k.ClipRemoved && !clipped) {
      clipped = true;
      EXPECT_TRUE(k.Clip.Contains(900, 400));
      EXPECT_FALSE(k.Clip.Contains(1100, 400));
    }
  EXPECT_TRUE(clipped);
  // The text as red outlines right of its reference point, in the file's code page.
  ASSERT_EQ(d.size(), 3u) << "the text is drawn";
  EXPECT_EQ(d[2]->Kind, DrawKind::PolyPolygon);
  EXPECT_EQ(d[2]->Brush.Color, clRed);
  EXPECT_GE(d[2]->Counts.size(), 3u) << "A and the degree sign's two rings";
  // The reference x of 400 becomes 800; ten pixels of slack allow for a glyph reaching slightly
  // left of it.
  for (const TPoint& q : d[2]->Points) EXPECT_GE(q.X, 790);
}

// A region object of rectangles, each a scan of one left-right pair.
std::vector<int> RegionRecord(std::initializer_list<std::array<int, 4>> rects) {
  // The sixth word is the number of scans. The last four, the bounding box, stay zero, so the clip
  // has to come from the scans.
  std::vector<int> w = {0, 6, 0, 0, 0, int(rects.size()), 0, 0, 0, 0, 0};
  // Rectangles are given as left, top, right, bottom, but a scan wants its value count, top,
  // bottom, left, right and the count once more.
  for (const auto& r : rects) w.insert(w.end(), {2, r[1], r[3], r[0], r[2], 2});
  return w;
}

// Covers both ways a region becomes the clip, its own select record and the general object select.
// The restore between them lifts the first clip, and the delete frees slot 0 for the empty region.
TEST(WmfImport, RegionsSelectedAsClip) {
  // Two rectangles in units of two device pixels: (0, 0)-(200, 100) and (400, 100)-(500, 300).
  const auto wmf = WmfBuilder(0, 0, 1000, 500, 1000)
                       .Rec(0x06FF, RegionRecord({{0, 0, 200, 100}, {400, 100, 500, 300}}))
                       .Rec(kSaveDc, {})
                       .Rec(0x012C, {0})  // select it as clip
                       .Rec(kRectangle, {500, 1000, 0, 0})
                       .Rec(kRestoreDc, {-1})
                       .Rec(kDelete, {0})
                       .Rec(0x06FF, RegionRecord({}))  // empty: takes slot 0 again
                       .Rec(kSelect, {0})              // a region selected as object is the clip too
                       .Rec(kRectangle, {500, 1000, 0, 0})
                       .Finish();
  const RecordingCanvas c = PlayWmf(wmf);
  ASSERT_EQ(Draws(c).size(), 2u) << "the region's rectangles are not drawn";
  std::vector<Region> clipAtDraw;
  // Follows the clip through the calls in order and copies the one in force at each polygon.
  // Without a clip the region of everything is stored, so a missing clip cannot pass for an empty
  // one.
  const Region* clip = nullptr;
  for (const auto& k : c.Calls) {
    if (k.Kind == DrawKind::ClipRegion) clip = k.ClipRemoved ? nullptr : &k.Clip;
    else if (k.Kind == DrawKind::Polygon) clipAtDraw.push_back(clip ? *clip : Region::FromRect(Region::Everything()));
  }
  ASSERT_EQ(clipAtDraw.size(), 2u);
  // Doubled, the rectangles are (0, 0)-(400, 200) and (800, 200)-(1000, 600). The points at (600,
  // 100) and (100, 400) lie in the bounding box but in neither rectangle, so clipping to the box
  // alone would fail.
  const Region& first = clipAtDraw[0];
  EXPECT_TRUE(first.Contains(100, 100));
  EXPECT_TRUE(first.Contains(399, 199));
  EXPECT_FALSE(first.Contains(400, 100)) << "right edge excluded";
  EXPECT_FALSE(first.Contains(600, 100));
  EXPECT_TRUE(first.Contains(900, 400));
  EXPECT_FALSE(first.Contains(100, 400));
  EXPECT_TRUE(clipAtDraw[1].Empty()) << "an empty region clips everything away";
}

// Like PlayWmf, but on a canvas that keeps the bitmaps themselves, since these tests compare
// single pixels.
std::vector<TBitmap> PlayedBitmaps(const std::vector<std::uint8_t>& wmf) {
  std::vector<std::uint8_t> emf;
  EXPECT_TRUE(WmfToEmf(wmf.data(), wmf.size(), emf));
  PixelCanvas c;
  PlayEmf(c, emf.data(), emf.size(), kDest);
  return c.Bitmaps;
}

TEST(WmfImport, DeviceBitmapsAndPatternBrushes) {
  // Pixels are compared as alpha, red, green, blue from the top byte down, with full alpha,
  // whereas the file's 24-bit pixels start with blue.
  constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
  // Three entries to a record: function number, then the colour's low and high word. Red is the
  // low byte, so 0x00FF is red and 0xFF00 green.
  const std::vector<int> colours = {0x0209, 0x00FF, 0, 0x0201, 0xFF00, 0};  // text red, background green
  auto with = [&](WmfBuilder b) {
    for (std::size_t i = 0; i < colours.size(); i += 3) b.Rec(std::uint16_t(colours[i]), {colours[i + 1], colours[i + 2]});
    return b;
  };
  // Device bitmaps: a mono 2 x 1 (bits 0 1, rows of a word) and a 24-bit 2 x 2 whose first row is the top.
  const std::vector<int> mono = {0, 2, 1, 2, 1 | (1 << 8), 0x40};
  // Type, width, height, bytes a row and planes with bits a pixel. A row is 2 x 3 = 6 bytes,
  // already an even number, so it needs no padding. The top row is red, blue.
  std::vector<int> deep = {0, 2, 2, 6, 1 | (24 << 8)};
  for (int w : WmfBuilder::Words({0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0})) deep.push_back(w);
  auto bitBlt = [](const std::vector<int>& bmp, int w, int h) {
    std::vector<int> r = {0x0020, 0x00CC, 0, 0, h, w, 0, 0};  // copy, source y x, size, destination y x
    r.insert(r.end(), bmp.begin(), bmp.end());
    return r;
  };
  // Unlike the plain copy, this record carries two sizes: the source's height and width with its
  // position, then the destination's 100 x 200 with its own.
  auto stretchBlt = [](const std::vector<int>& bmp, int w, int h) {
    std::vector<int> r = {0x0020, 0x00CC, h, w, 0, 0, 100, 200, 0, 0};
    r.insert(r.end(), bmp.begin(), bmp.end());
    return r;
  };
  // Pattern brushes: a 2 x 2 24-bit DIB (bottom-up: blue white, then red green on top) and a
  // mono device pattern (14-byte header, 18 reserved bytes, bits 0 1).
  std::vector<std::uint8_t> dib;
  for (std::uint32_t v : {40u, 2u, 2u, 0x180001u, 0u, 16u, 0u, 0u, 0u, 0u})
    for (int i = 0; i < 4; ++i) dib.push_back(std::uint8_t(v >> (8 * i)));
  // Two rows of 8 bytes, each with 2 bytes of padding, the bottom one first. The first two pixels
  // expected are red and green, from the second row in the file; a reader that forgot to flip the
  // rows would give blue and white.
  for (std::uint8_t b : {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}) dib.push_back(b);
  std::vector<int> dibBrush = {5, 0};
  for (int w : WmfBuilder::Words(dib)) dibBrush.push_back(w);
  std::vector<int> monoBrush = {0, 2, 1, 2, 1 | (1 << 8), 0, 0};  // header with its pointer
  monoBrush.insert(monoBrush.end(), 9, 0);                          // reserved
  // The low byte 0x40 is binary 01000000: the first pixel is 0 and takes the text colour, the
  // second is 1 and takes the background colour.
  monoBrush.push_back(0x40);
  struct Case { const char* name; std::vector<std::uint8_t> wmf; std::uint32_t first, second; };
  const Case cases[] = {
      {"mono bitmap: text colour, background colour", with(WmfBuilder(0, 0, 1000, 500, 1000)).Rec(0x0922, bitBlt(mono, 2, 1)).Finish(),
       kRed, kGreen},
      {"24-bit bitmap, top row first", with(WmfBuilder(0, 0, 1000, 500, 1000)).Rec(0x0B23, stretchBlt(deep, 2, 2)).Finish(),
       kRed, kBlue},
      {"DIB pattern brush", with(WmfBuilder(0, 0, 1000, 500, 1000)).Rec(0x0142, dibBrush).Rec(kSelect, {0})
                                .Rec(kRectangle, {500, 1000, 0, 0}).Finish(),
       kRed, kGreen},
      {"mono pattern brush", with(WmfBuilder(0, 0, 1000, 500, 1000)).Rec(0x01F9, monoBrush).Rec(kSelect, {0})
                                 .Rec(kRectangle, {500, 1000, 0, 0}).Finish(),
       kRed, kGreen},
  };
  for (const auto& k : cases) {
    const auto bitmaps = PlayedBitmaps(k.wmf);
    // Exactly one bitmap may arrive, also for the brushes, where the rectangle's fill delivers it.
    ASSERT_EQ(bitmaps.size(), 1u) << k.name;
    ASSERT_GE(bitmaps[0].Pixels.size(), 2u) << k.name;
    EXPECT_EQ(bitmaps[0].Pixels[0], k.first) << k.name;
    EXPECT_EQ(bitmaps[0].Pixels[1], k.second) << k.name;
  }
}

TEST(WmfImport, BrokenFilesAreRefusedWithoutReadingPastThem) {
  const auto good = WmfBuilder(0, 0, 100, 100, 1440).Rec(kPolygon, {3, 0, 0, 10, 0, 10, 10}).Finish();
  std::vector<std::uint8_t> emf;
  // The undamaged file must convert first; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(WmfToEmf(good.data(), good.size(), emf));
  // Overwrites one 16-bit word, low byte first, in a copy. The placeable header takes 22 bytes and
  // the plain one 18, so the first record starts at 40 with its 32-bit size: offset 42 is the
  // size's high word. Offset 10 is the box's right edge, which at 0 equals the left.
  auto patch = [&](std::size_t at, std::uint16_t v) {
    auto b = good;
    b[at] = std::uint8_t(v), b[at + 1] = std::uint8_t(v >> 8);
    return b;
  };
  struct Case { const char* name; std::vector<std::uint8_t> wmf; };
  const Case cases[] = {
      {"record past the end", patch(22 + 18 + 2, 0x7FFF)},
      {"record size zero", patch(22 + 18, 0)},
      {"no end record", WmfBuilder(0, 0, 100, 100, 1440).Rec(kPolygon, {3, 0, 0, 10, 0, 10, 10}).Finish(false)},
      {"cut inside the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
      {"empty box", patch(10, 0)},
      {"no metafile", std::vector<std::uint8_t>{'B', 'M', 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& k : cases) {
    std::string err;
    EXPECT_FALSE(WmfToEmf(k.wmf.data(), k.wmf.size(), emf, &err)) << k.name;
    // A refusal must also give a reason.
    EXPECT_FALSE(err.empty()) << k.name;
  }
  // A point count beyond its record draws nothing but converts.
  const auto lying = WmfBuilder(0, 0, 100, 100, 1440).Rec(kPolygon, {300, 0, 0, 10, 0}).Finish();
  // PlayWmf also checks that the conversion succeeded and the EMF is valid, so an empty list
  // cannot come from a refused file.
  EXPECT_TRUE(Draws(PlayWmf(lying)).empty());
}

TEST(WmfImport, AWmfFileBecomesAMetafilePictureOfItsSize) {
  const auto dir = std::filesystem::temp_directory_path() / "tafel_wmf_test";
  std::filesystem::create_directories(dir);
  const auto path = (dir / "Bild.WMF").string();
  {
    // 2000 x 1000 units at 1000 an inch are 2 x 1 inches, the 50.8 x 25.4 mm expected below.
    const auto wmf = WmfBuilder(0, 0, 2000, 1000, 1000).Rec(kPolyline, {2, 0, 0, 2000, 1000}).Finish();
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the loader opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wmf.data()), std::streamsize(wmf.size()));
  }
  const TLoadedPicture p = LoadPictureFile(path, nullptr);
  ASSERT_TRUE(p.Ok()) << p.Error;
  EXPECT_EQ(p.Kind, TPictureKind::Metafile);
  EXPECT_DOUBLE_EQ(double(p.WidthMm), 50.8);
  EXPECT_DOUBLE_EQ(double(p.HeightMm), 25.4);
  const auto& emf = static_cast<TMeta&>(*p.Picture).EmfBytes();
  EXPECT_TRUE(CheckEmf(emf.data(), emf.size()));
  std::filesystem::remove_all(dir);
}

}  // namespace
