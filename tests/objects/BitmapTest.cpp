// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/bt_Bitmap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AllocationProbe.h"
#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/ClassTable.h"

namespace {

// Tests a bitmap part from its defaults through record, painting, hit test, file and dialog.
// Checker makes two-colour pictures whose masks can be worked out by hand, Frame replaces the
// corner nodes, and Record turns a part into bytes that the tests compare, cut short or alter.
// Painting is judged from the calls a RecordingCanvas collects. Pixels are written as 0xAARRGGBB
// while TColor keeps red in the low byte, so a transparent colour has its bytes in the opposite
// order to the pixel it matches.
TBitmap Checker(int w, int h, std::uint32_t a, std::uint32_t b) {
  TBitmap bmp;
  bmp.Width = w;
  bmp.Height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.Pixels.push_back(0xFF000000u | ((x + y) % 2 ? b : a));
  return bmp;
}

// The old nodes must go first, because a new TBtmap already has four. The order of the corners
// matters: painting takes the picture's orientation from it.
void Frame(TLinie& o, TWorldPoint a, TWorldPoint b, TWorldPoint c, TWorldPoint d) {
  o.ClearNodes();
  for (auto p : {a, b, c, d}) o.AddNode(p);
}

// The writer has its own block so that it is destroyed before the bytes are taken; whatever it
// still does on destruction is then in the result.
std::vector<std::uint8_t> Record(TBauteil& o) {
  TMemoryStream s;
  {
    TWriter w(s);
    o.WriteRecord(w);
  }
  return s.Bytes();
}

TEST(Bitmap, DefaultsFrameAndNames) {
  TBtmap b;
  EXPECT_EQ(b.Typ, 10);
  EXPECT_EQ(b.BrushStyle, bsBDiagonal);
  EXPECT_EQ(b.BrushFarbe, clGray);
  EXPECT_EQ(b.StiftPattern, ptClear);
  EXPECT_EQ(b.StiftBreite, 0);
  EXPECT_FALSE(b.Transparent);
  ASSERT_EQ(b.NodeCount(), 4);
  EXPECT_EQ(b.Node(2).X, 100);
  EXPECT_EQ(b.Node(2).Y, 100);
  b.SetGlaetten(true);
  b.SetWillsteKnoten(true);
  EXPECT_FALSE(b.Glaetten);
  EXPECT_FALSE(b.WillsteKnoten);
  EXPECT_FALSE(b.CanCombine());
  EXPECT_EQ(b.GetTypeName(), "Bitmap");
  EXPECT_EQ(b.GetName(), "Bitmap");
  EXPECT_NE(CreateBauteil("TBtmap"), nullptr);
  // The default transparent colour is stored as the platform's system colour.
  const auto rec = Record(b);
  // 0xFF00000F in little-endian order; one byte for the Boolean follows, hence the start at end -
  // 5.
  const std::uint8_t tail[] = {0x0F, 0x00, 0x00, 0xFF};
  ASSERT_GE(rec.size(), 5u);
  EXPECT_TRUE(std::equal(tail, tail + 4, rec.end() - 5)) << "colour then a Boolean (one tag byte)";
  EXPECT_EQ(ColorToRGB(b.TransparentColor), 0xF0F0F0u);
}

TEST(BitmapRecord, BmpBytesInlineAndRoundTripByteForByte) {
  TBtmap b;
  Frame(b, {10, 20}, {510, 20}, {510, 320}, {10, 320});
  std::vector<std::uint8_t> bmp;
  ASSERT_TRUE(EncodeBmp8(Checker(5, 3, 0x112233, 0x445566), bmp));
  ASSERT_TRUE(b.SetBitmapBytes(bmp));
  // TColor 0x332211 is red 0x11, green 0x22, blue 0x33, the same colour as Checker's first pixel
  // 0x112233. So mask entry 0 is 1 and entry 1 is 0 below.
  b.SetTransparency(0x332211, true);
  const auto rec = Record(b);
  // The file bytes stand in the record unchanged.
  EXPECT_NE(std::search(rec.begin(), rec.end(), bmp.begin(), bmp.end()), rec.end());

  auto copy = CreateBauteil("TBtmap");
  TMemoryStream s(rec);
  {
    TReader r(s);
    copy->ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
  }
  auto& c = static_cast<TBtmap&>(*copy);
  EXPECT_EQ(Record(c), rec);
  EXPECT_TRUE(c.Transparent);
  EXPECT_TRUE(c.MasksBuilt()) << "a transparent bitmap gets its masks when read";
  EXPECT_EQ(c.Mask()[0], 1);
  EXPECT_EQ(c.Mask()[1], 0);
  EXPECT_EQ(c.InverseMask()[1], 1);
}

TEST(BitmapRecord, TruncatedOrLyingPicturesEndTheReadWithAnError) {
  TBtmap b;
  b.SetPicture(Checker(4, 4, 0xFF, 0xFF00));
  const auto rec = Record(b);
  const std::size_t bmpAt = rec.size() - 5 - b.BmpBytes().size();
  ASSERT_EQ(rec[bmpAt], 'B');
  ASSERT_EQ(rec[bmpAt + 1], 'M');
  // Every cut inside the picture or the values after it.
  for (std::size_t cut : {bmpAt + 1, bmpAt + 13, bmpAt + 14, bmpAt + 40, rec.size() - 7, rec.size() - 3}) {
    // A BMP starts with a 14-byte file header, then the info header. The cuts leave one byte, a
    // file header one byte short, a whole one, and part of the info header; size - 7 drops the
    // picture's last two bytes, size - 3 splits the colour.
    TMemoryStream s(std::vector<std::uint8_t>(rec.begin(), rec.begin() + std::ptrdiff_t(cut)));
    TReader r(s);
    TBtmap x;
    EXPECT_THROW(x.ReadRecord(r), ReadError) << "cut at " << cut;
  }
  struct Lie { const char* name; std::size_t at; std::uint32_t value; };
  const Lie lies[] = {{"file length 2 GB", 2, 0x7FFFFFF0}, {"file length shorter than a header", 2, 20},
                      {"width huge", 18, 0x40000000}};
  for (const auto& l : lies) {
    auto bad = rec;
    for (int i = 0; i < 4; ++i) bad[bmpAt + l.at + i] = (l.value >> (8 * i)) & 0xFF;
    TMemoryStream s(bad);
    TReader r(s);
    TBtmap x;
    // Reset directly before the read, so that setting up the stream and the object does not count
    // towards the 1 MiB limit.
    gLargestAllocation = 0;
    EXPECT_THROW(x.ReadRecord(r), ReadError) << l.name;
    EXPECT_LT(gLargestAllocation.load(), 1u << 20) << l.name << ": allocated before the check";
  }
}

TEST(BitmapPaint, StretchedWhenAxisParallelIntoTheParallelogramWhenRotated) {
  TBtmap b;
  b.SetPicture(Checker(8, 6, 0xFF0000, 0x00FF00));
  b.StiftBreite = 10;
  Frame(b, {0, 0}, {800, 0}, {800, 600}, {0, 600});
  RecordingCanvas c;
  b.Paint(c);
  const DrawCall* s = c.Last(DrawKind::StretchDraw);
  ASSERT_NE(s, nullptr);
  // The frame shrinks by half the pen of 10 on each side: 0 + 5, 800 - 5, 600 - 5.
  EXPECT_EQ(s->Points[0], (TPoint{5, 5}));
  EXPECT_EQ(s->Points[1], (TPoint{795, 595}));
  EXPECT_EQ(c.Count(DrawKind::PlgBlt), 0);
  EXPECT_EQ(b.BrushStyle, bsClear) << "a drawn picture has no hatch";

  // Rotated by 90 degrees about the origin.
  Frame(b, {0, 0}, {0, 800}, {-600, 800}, {-600, 0});
  // Without this the StretchDraw of the first painting would still be counted below.
  c.Clear();
  b.Paint(c);
  const DrawCall* p = c.Last(DrawKind::PlgBlt);
  ASSERT_NE(p, nullptr);
  // PlgBlt takes the upper left, upper right and lower left corners, here nodes 0, 1 and 3. The
  // pen is not taken off as it was above.
  EXPECT_EQ(p->Points, (std::vector<TPoint>{{0, 0}, {0, 800}, {-600, 0}}));
  EXPECT_EQ(p->BitmapWidth, 8);
  EXPECT_EQ(c.Count(DrawKind::StretchDraw), 0);

  // In outline view, XOR feedback and milled, only the hatched frame.
  for (int mode = 0; mode < 3; ++mode) {
    // A new object in each pass keeps the flags apart. They are set after SetPicture, so it is
    // Paint that settles the brush style.
    TBtmap o;
    o.SetPicture(Checker(2, 2, 0, 0xFFFFFF));
    o.UmrissFlag = mode == 0;
    o.XORFlag = mode == 1;
    o.Fraesen = mode == 2;
    RecordingCanvas k;
    o.Paint(k);
    EXPECT_EQ(k.Count(DrawKind::StretchDraw) + k.Count(DrawKind::PlgBlt), 0) << mode;
    EXPECT_EQ(o.BrushStyle, bsBDiagonal) << mode;
  }
}

TEST(BitmapHit, WholeAreaHitsOutlineViewOnlyTheFrame) {
  TBtmap b;
  Frame(b, {0, 0}, {1000, 0}, {1000, 1000}, {0, 1000});
  RecordingCanvas c;  // one unit a pixel
  EXPECT_TRUE(b.HitTest({500, 500}, c));
  EXPECT_FALSE(b.HitTest({1500, 500}, c));
  b.UmrissFlag = true;
  b.StiftPattern = ptDurchgezogen;
  EXPECT_FALSE(b.HitTest({500, 500}, c));
  EXPECT_TRUE(b.HitTest({0, 500}, c));
  b.UmrissFlag = false;
  b.Hidden = true;
  EXPECT_FALSE(b.HitTest({500, 500}, c));
}

TEST(BitmapFile, ResolutionFromTheFileAndTransparencyFromTheDialog) {
  namespace fs = std::filesystem;
  const fs::path p = fs::temp_directory_path() / ("bitmap_res_" + std::to_string(::getpid()) + ".bmp");
  struct Case { std::int32_t ppmX, ppmY; int dpiX, dpiY; };
  // Pixels per metre times 0.0254, rounded: 11811 gives 299.9994, which truncation would make 299.
  // Zero and negative values fall back to 150, separately for each axis.
  for (const Case& k : {Case{0, 0, 150, 150}, Case{3780, 11811, 96, 300}, Case{-1, 2835, 150, 72}}) {
    const auto bytes = EncodeBmp24(Checker(3, 2, 1, 2), k.ppmX, k.ppmY);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    TBtmap b;
    ASSERT_TRUE(b.LoadBitmapFile(p.string()));
    EXPECT_EQ(b.ResolutionX, k.dpiX);
    EXPECT_EQ(b.ResolutionY, k.dpiY);
    EXPECT_EQ(b.BmpBytes(), bytes);
  }
  fs::remove(p);
  TBtmap none;
  std::string err;
  EXPECT_FALSE(none.LoadBitmapFile(p.string(), &err));
  EXPECT_FALSE(err.empty());

  TBtmap b;
  b.SetPicture(Checker(2, 1, 0x0000FF, 0x00FF00));
  auto m = TBmpDialogModel::From(b);
  EXPECT_FALSE(m.Transparent);
  // The top byte is dropped but red and blue are not swapped, so the caller must pass a TColor, as
  // the second pick does with RGB.
  m.PickPixel(0xFF0000FF);
  m.Apply(b);
  EXPECT_TRUE(b.Transparent);
  EXPECT_EQ(b.TransparentColor, 0x0000FFu);
  ASSERT_TRUE(b.MasksBuilt());
  EXPECT_EQ(b.Mask(), (std::vector<std::uint8_t>{0, 0}));  // 0x0000FF in TColor is red: no pixel
  m.PickPixel(RGB(0, 0, 0xFF));
  m.Apply(b);
  EXPECT_EQ(b.Mask(), (std::vector<std::uint8_t>{1, 0}));
}

TEST(BitmapDialog, PreviewKeepsTheAspectAtTheTopLeft) {
  struct Case { int pw, ph, bw, bh; TRect r; };
  const Case cases[] = {{200, 100, 100, 100, {0, 0, 100, 50}}, {100, 400, 200, 200, {0, 0, 50, 200}},
                        {10, 10, 100, 50, {0, 0, 50, 50}}, {0, 10, 100, 50, {0, 0, 0, 0}}};
  // The scale is the smaller of bw / pw and bh / ph and may enlarge: 10 x 10 in 100 x 50 gives
  // min(10, 5) = 5, so 50 x 50. A width of 0 gives an empty rectangle.
  for (const auto& k : cases) {
    const TRect r = TBmpDialogModel::PreviewRect(k.pw, k.ph, k.bw, k.bh);
    EXPECT_EQ(r.Right, k.r.Right) << k.pw << "x" << k.ph;
    EXPECT_EQ(r.Bottom, k.r.Bottom) << k.pw << "x" << k.ph;
  }
}

}  // namespace
