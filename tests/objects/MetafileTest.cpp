// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Metafile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AllocationProbe.h"
#include "EmfTestUtil.h"
#include "foundation/BmpCodec.h"
#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/ClassTable.h"
#include "objects/EmfPlayer.h"

namespace {

// The frame 1000 x 500 reference pixels into (100, 200)-(2100, 1200): two units a pixel.
const TRect kDest{100, 200, 2100, 1200};

// Plays emf onto a fresh canvas and returns the recording, so a test sees the calls of its own
// picture alone. Because the destination is fixed to kDest, a reference pixel (x, y) is expected
// at (100 + 2x, 200 + 2y).
RecordingCanvas Play(const std::vector<std::uint8_t>& emf) {
  RecordingCanvas c;
  PlayEmf(c, emf.data(), emf.size(), kDest);
  return c;
}

// Each case describes the frame's diagonal, (0, 0) to (1000, 500) in reference pixels, in a
// different way, so one expected result serves the whole table.
TEST(EmfPlayer, MappingsTakePointsFromTheFrameIntoTheDestination) {
  struct Case { const char* name; std::vector<std::uint8_t> emf; };
  // In the anisotropic case the window origin comes off before scaling: (110 - 10) * 1000 / 100 =
  // 1000 and (120 - 20) * 500 / 100 = 500. In the high metric case 10000 units are 100 mm, hence
  // 1000 pixels, and the negative y ends 500 pixels down.
  const Case cases[] = {
      {"device units", EmfBuilder().Rec16(kPolyline16, {0, 0, 1000, 500}).Finish()},
      {"32-bit points", EmfBuilder().Rec(kPolyline, {0, 0, 0, 0, 2, 0, 0, 1000, 500}).Finish()},
      {"anisotropic", EmfBuilder()
                          .Rec(kSetMapMode, {8})
                          .Rec(kSetWindowExt, {100, 100})
                          .Rec(kSetViewportExt, {1000, 500})
                          .Rec(kSetWindowOrg, {10, 20})
                          .Rec16(kPolyline16, {10, 20, 110, 120})
                          .Finish()},
      // 0.01 mm units, y upwards: 10 pixels a millimetre.
      {"high metric", EmfBuilder().Rec(kSetMapMode, {3}).Rec16(kPolyline16, {0, 0, 10000, -5000}).Finish()},
      {"move and line", EmfBuilder().Rec(kMoveTo, {0, 0}).Rec(kLineTo, {1000, 500}).Finish()},
  };
  for (const auto& k : cases) {
    const RecordingCanvas c = Play(k.emf);
    const auto d = Draws(c);
    // Must hold before d[0] is read. It also requires that a move and a line arrive as one draw
    // call.
    ASSERT_EQ(d.size(), 1u) << k.name;
    EXPECT_EQ(d[0]->Kind, DrawKind::Polyline) << k.name;
    EXPECT_EQ(d[0]->Points, (std::vector<TPoint>{{100, 200}, {2100, 1200}})) << k.name;
  }
}

TEST(EmfPlayer, PensBrushesObjectsAndSavedStates) {
  // The record order matters: the blue brush is selected before the save and the null brush after
  // it, so the restore has to bring blue back for the ellipse. Pen 1 is deleted only after both
  // shapes that use it. Colours hold red in the low byte.
  const auto emf = EmfBuilder()
                       .Rec(kCreatePen, {1, 0, 10, 0, 0x0000FF})     // geometric, 10 wide, red
                       .Rec(kSelectObject, {1})
                       .Rec(kCreateBrush, {2, 0, 0xFF0000, 0})      // solid blue
                       .Rec(kSelectObject, {2})
                       .Rec(kSaveDc, {})
                       .Rec(kSelectObject, {0x80000005})             // stock null brush
                       .Rec(kRectangle, {0, 0, 100, 50})
                       .Rec(kRestoreDc, {-1})
                       .Rec(kEllipse, {0, 0, 100, 50})
                       .Rec(kDeleteObject, {1})
                       .Rec(kSelectObject, {0x80000008})             // stock null pen
                       .Rec16(kPolygon16, {0, 0, 10, 0, 10, 10})
                       .Finish();
  RecordingCanvas c;
  // Two colours the picture does not use, so the last checks can tell a restored pen and brush
  // from ones left behind by playing.
  c.Pen.Color = 0x123456;
  c.Brush.Color = 0x654321;
  PlayEmf(c, emf.data(), emf.size(), kDest);
  const auto d = Draws(c);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]->Kind, DrawKind::Polyline) << "the null brush leaves the outline only";
  EXPECT_EQ(d[0]->Pen.Color, clRed);
  EXPECT_EQ(d[0]->Pen.Width, 20) << "a geometric pen scales with the picture";
  // Four corners plus the first one again, since a polyline does not close itself.
  EXPECT_EQ(d[0]->Points.size(), 5u);
  EXPECT_EQ(d[1]->Kind, DrawKind::Polygon) << "the saved brush is back";
  EXPECT_EQ(d[1]->Brush.Color, clBlue);
  EXPECT_EQ(d[1]->Brush.Style, bsSolid);
  // The ellipse arrives as a polygon of points along its curve. Only a lower bound is set, so the
  // number of steps may change without breaking the test.
  EXPECT_GE(d[1]->Points.size(), 8u);
  EXPECT_EQ(d[2]->Pen.Style, TPenStyle::Clear);
  // What the canvas had before is back afterwards.
  EXPECT_EQ(c.Pen.Color, 0x123456u);
  EXPECT_EQ(c.Brush.Color, 0x654321u);
}

TEST(EmfPlayer, PathsPolyPolygonsBitmapsAndClipping) {
  // A 2 x 1 bottom-up 24-bit DIB: info header then pixels, after the record's fixed part (80 bytes).
  std::vector<std::uint8_t> rec;
  // Appends v as four bytes, lowest first, which is the byte order of EMF records.
  auto put = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) rec.push_back(std::uint8_t(v >> (8 * i))); };
  put(kStretchDiBits);
  // The record's total size, 128 bytes. It has to match what is appended below, because the next
  // record is found by it.
  put(80 + 40 + 8);
  for (int i = 0; i < 4; ++i) put(0);      // bounds
  put(10); put(20);                         // dest
  put(0); put(0); put(2); put(1);           // src, source size
  // Offsets count from the start of the record, type and size fields included: the 40-byte header
  // lies at 80, so the 8 bytes of pixels begin at 120.
  put(80); put(40); put(120); put(8);       // offsets and sizes
  put(0); put(0x00CC0020);                  // usage, raster operation
  put(200); put(100);                       // dest size
  // 0x180001 packs two 16-bit fields: one plane in the low half, 24 bits a pixel in the high half.
  for (std::uint32_t v : {40u, 2u, 1u, 0x180001u, 0u, 8u, 0u, 0u, 0u, 0u}) put(v);
  // A red and a green pixel, stored blue, green, red, take 6 bytes; the last two zeros pad the row
  // to a multiple of four.
  for (std::uint8_t b : {0, 0, 255, 0, 255, 0, 0, 0}) rec.push_back(b);

  // The poly-polygon's points are packed by hand, x in the low 16 bits and y in the high ones,
  // after the bounds, the two totals and one count for each polygon. So 10 << 16 is (0, 10), and
  // the plain 20 is (20, 0), where the second triangle starts.
  const auto emf = EmfBuilder()
                       .Rec(kBeginPath, {})
                       .Rec(kMoveTo, {0, 0})
                       .Rec(kLineTo, {100, 0})
                       .Rec(kLineTo, {100, 100})
                       .Rec(kCloseFigure, {})
                       .Rec(kEndPath, {})
                       .Rec(kFillPath, {0, 0, 0, 0})
                       .Rec(200, {1, 2, 3})  // unknown: skipped
                       .Rec(kPolyPolygon16, {0, 0, 0, 0, 2, 6, 3, 3, 0, 10 << 16, 10 | (10 << 16), 20, 20 << 16,
                                             20 | (20 << 16)})
                       .Rec(kIntersectClip, {0, 0, 500, 250})
                       .Raw(rec)
                       .Finish();
  const RecordingCanvas c = Play(emf);
  const auto d = Draws(c);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]->Kind, DrawKind::Polygon);
  // Three points suffice because a polygon closes itself. (100, 100) maps to (100 + 200, 200 +
  // 200).
  EXPECT_EQ(d[0]->Points, (std::vector<TPoint>{{100, 200}, {300, 200}, {300, 400}}));
  EXPECT_EQ(d[1]->Kind, DrawKind::PolyPolygon);
  EXPECT_EQ(d[1]->Counts, (std::vector<int>{3, 3}));
  // The points of both triangles lie in one list that Counts divides, so index 3 is the second
  // triangle's first point.
  EXPECT_EQ(d[1]->Points[3], (TPoint{140, 200}));
  EXPECT_EQ(d[1]->Points[4], (TPoint{100, 240}));
  EXPECT_EQ(d[2]->Kind, DrawKind::StretchDraw);
  // The record gives a corner and a size, the draw call two corners: (10, 20) plus 200 x 100 ends
  // at (210, 120), which maps to (520, 440).
  EXPECT_EQ(d[2]->Points, (std::vector<TPoint>{{120, 240}, {520, 440}}));
  EXPECT_EQ(d[2]->BitmapWidth, 2);
  // The clip of the picture, then the canvas's own clip back.
  ASSERT_EQ(c.Count(DrawKind::ClipRegion), 2);
  const DrawCall* clip = nullptr;
  // Stops at the first clip call, the one from the picture. Its box (0, 0)-(500, 250) is (100,
  // 200)-(1100, 700) here, so x = 1000 is inside and 1200 outside.
  for (const auto& k : c.Calls) if (k.Kind == DrawKind::ClipRegion) { clip = &k; break; }
  EXPECT_TRUE(clip->Clip.Contains(1000, 600));
  EXPECT_FALSE(clip->Clip.Contains(1200, 600));
}

// A pattern brush record (type, handle 1) with its bitmap info and bits.
std::vector<std::uint8_t> PatternBrush(std::uint32_t type, const std::vector<std::uint32_t>& info,
                                       const std::vector<std::uint8_t>& bits) {
  std::vector<std::uint8_t> rec;
  auto put = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) rec.push_back(std::uint8_t(v >> (8 * i))); };
  // The fixed part is eight 32-bit fields, so the info starts at byte 32 and the bits follow it.
  // The info is 40 bytes for a bare header and 48 with a palette of two colours.
  const std::uint32_t cbBmi = std::uint32_t(info.size() * 4);
  put(type);
  put(32 + cbBmi + std::uint32_t(bits.size()));
  put(1); put(0); put(32); put(cbBmi); put(32 + cbBmi); put(std::uint32_t(bits.size()));
  for (std::uint32_t v : info) put(v);
  rec.insert(rec.end(), bits.begin(), bits.end());
  return rec;
}

TEST(EmfPlayer, PatternBrushesTileFromTheReferenceOriginInsideTheShape) {
  // Bitmap pixels hold alpha on top and blue in the lowest byte, whereas the colour records below
  // hold red there.
  constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
  // 2 x 2 checker, bottom-up rows of 8 bytes: blue red / red blue (top).
  const auto checker = PatternBrush(94, {40, 2, 2, 0x180001, 0, 16, 0, 0, 0, 0},
                                    {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0});
  // 2 x 1 mono: bits 0 1, palette black and white.
  const auto mono = PatternBrush(93, {40, 2, 1, 0x10001, 0, 4, 0, 0, 2, 0, 0x000000, 0xFFFFFF}, {0x40, 0, 0, 0});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> brush;
    std::uint32_t at11_21, at12_21, at12_22;  // the tiles at these reference pixels
  };
  // The pattern repeats from reference pixel (0, 0), so coordinates modulo the pattern size pick
  // the pixel. For the checker, (12, 21) gives (0, 1), blue, and (12, 22) gives (0, 0), red. The
  // mono pattern has one row, so only the column counts: 11 is odd and meets bit 1, 12 is even and
  // meets bit 0.
  const Case cases[] = {{"bitmap pattern", checker, kRed, kBlue, kRed},
                        {"mono: text colour for 0, background for 1", mono, kGreen, kRed, kRed}};
  for (const auto& k : cases) {
    const auto emf = EmfBuilder()
                         .Rec(24, {0x0000FF})   // text colour red
                         .Rec(25, {0x00FF00})   // background green
                         .Raw(k.brush)
                         .Rec(kSelectObject, {1})
                         .Rec(kRectangle, {11, 21, 14, 22})
                         .Finish();
    PixelCanvas c;
    PlayEmf(c, emf.data(), emf.size(), kDest);
    ASSERT_EQ(c.Bitmaps.size(), 1u) << k.name;
    const TBitmap& t = c.Bitmaps[0];
    // The tiles start at the whole pixel (11, 21): odd column and row of the pattern.
    ASSERT_GE(t.Width, 3) << k.name;
    // Both sizes are asserted first because the checks below index Pixels directly, row after row,
    // as far as Width + 1.
    ASSERT_GE(t.Height, 2) << k.name;
    EXPECT_EQ(t.Pixels[0], k.at11_21) << k.name << ": (11, 21) is the pattern's (1, 1)";
    EXPECT_EQ(t.Pixels[1], k.at12_21) << k.name;
    EXPECT_EQ(t.Pixels[std::size_t(t.Width) + 1], k.at12_22) << k.name;
    const auto d = Draws(c);
    ASSERT_EQ(d.size(), 2u) << k.name;
    EXPECT_EQ(d[0]->Kind, DrawKind::StretchDraw);
    EXPECT_EQ(d[0]->Points[0], (TPoint{122, 242})) << k.name;
    EXPECT_EQ(d[1]->Kind, DrawKind::Polyline) << k.name << ": the outline after the pattern";
    EXPECT_EQ(d[1]->Points.size(), 5u) << k.name;
    // The pattern is drawn through a clip of the rectangle, then the clip is back.
    std::vector<const DrawCall*> clips;
    for (const auto& call : c.Calls) if (call.Kind == DrawKind::ClipRegion) clips.push_back(&call);
    ASSERT_GE(clips.size(), 2u) << k.name;
    // The rectangle (11, 21)-(14, 22) covers (122, 242)-(128, 244) here, so x = 131 lies to its
    // right and y = 239 above it.
    EXPECT_TRUE(clips[0]->Clip.Contains(125, 243)) << k.name;
    EXPECT_FALSE(clips[0]->Clip.Contains(131, 243)) << k.name;
    EXPECT_FALSE(clips[0]->Clip.Contains(125, 239)) << k.name;
    EXPECT_TRUE(clips[1]->Clip.Contains(1000, 1000)) << k.name;
  }
}

TEST(EmfPlayer, ExcludedRectanglesCutHolesIntoTheClip) {
  const auto emf = EmfBuilder()
                       .Rec(kIntersectClip, {0, 0, 800, 400})
                       .Rec(29, {100, 50, 300, 150})  // exclude
                       .Rec(kSaveDc, {})
                       .Rec(29, {500, 50, 600, 150})
                       .Rec(kRestoreDc, {-1})
                       .Rec(kRectangle, {0, 0, 1000, 500})
                       .Finish();
  const RecordingCanvas c = Play(emf);
  std::vector<const DrawCall*> clips;
  for (const auto& k : c.Calls) if (k.Kind == DrawKind::ClipRegion) clips.push_back(&k);
  // One call for each change of the clip: the intersection, two exclusions, the restore, and one
  // more when the picture ends. Saving the state makes none.
  ASSERT_EQ(clips.size(), 5u);
  // (100, 50)-(300, 150) reference pixels are (300, 300)-(700, 500) here.
  const Region& holed = clips[1]->Clip;
  EXPECT_FALSE(holed.Contains(500, 400));
  EXPECT_TRUE(holed.Contains(250, 400));
  EXPECT_TRUE(holed.Contains(500, 550));
  // The intersected box ends at x = 100 + 2 * 800 = 1700, so cutting a hole must not widen the
  // clip.
  EXPECT_FALSE(holed.Contains(1800, 400)) << "still within the intersected clip";
  // (500, 50)-(600, 150) becomes (1100, 300)-(1300, 500), which surrounds this point.
  EXPECT_FALSE(clips[2]->Clip.Contains(1200, 400)) << "the second hole";
  EXPECT_TRUE(clips[3]->Clip.Contains(1200, 400)) << "restored without the second hole";
  EXPECT_FALSE(clips[3]->Clip.Contains(500, 400)) << "the first hole stays";
}

TEST(EmfPlayer, ClipPathsCombineWithTheClipByTheirMode) {
  // Path: the triangle (0, 0) (200, 0) (0, 100), in device pixels (100, 200) (500, 200) (100, 400).
  // The clip before it: (50, 0)-(300, 100), in device pixels (200, 200)-(700, 400).
  const TPoint triangleOnly{150, 250}, both{250, 250}, boxOnly{650, 350}, neither{900, 800};
  // The flags a, b and c say whether the combined clip should contain triangleOnly, both and
  // boxOnly. With "diff" the path is taken out of the old clip, so only boxOnly stays; "copy"
  // drops the old clip, so boxOnly falls out.
  struct Case { const char* name; std::uint32_t mode; bool a, b, c; };
  const Case cases[] = {{"and", 1, false, true, false},
                        {"or", 2, true, true, true},
                        {"xor", 3, true, false, true},
                        {"diff", 4, false, false, true},
                        {"copy", 5, true, true, false}};
  for (const auto& k : cases) {
    const auto emf = EmfBuilder()
                         .Rec(kIntersectClip, {50, 0, 300, 100})
                         .Rec(kSaveDc, {})
                         .Rec(kBeginPath, {})
                         .Rec(kMoveTo, {0, 0})
                         .Rec(kLineTo, {200, 0})
                         .Rec(kLineTo, {0, 100})
                         .Rec(kCloseFigure, {})
                         .Rec(kEndPath, {})
                         .Rec(kSelectClipPath, {k.mode})
                         .Rec(kRectangle, {0, 0, 1000, 500})
                         .Rec(kRestoreDc, {-1})
                         .Rec(kRectangle, {0, 0, 1000, 500})
                         .Finish();
    const RecordingCanvas c = Play(emf);
    const auto d = Draws(c);
    ASSERT_EQ(d.size(), 2u) << k.name << ": the path itself is not drawn";
    std::vector<const DrawCall*> clips;
    for (const auto& call : c.Calls) if (call.Kind == DrawKind::ClipRegion) clips.push_back(&call);
    ASSERT_GE(clips.size(), 3u) << k.name;
    // The clip calls come in record order: 0 is the box, 1 the box combined with the path, 2 the
    // box after the restore.
    const Region& clip = clips[1]->Clip;
    EXPECT_EQ(clip.Contains(triangleOnly.X, triangleOnly.Y), k.a) << k.name;
    EXPECT_EQ(clip.Contains(both.X, both.Y), k.b) << k.name;
    EXPECT_EQ(clip.Contains(boxOnly.X, boxOnly.Y), k.c) << k.name;
    EXPECT_FALSE(clip.Contains(neither.X, neither.Y)) << k.name;
    // The restored state clips to the rectangle again.
    EXPECT_FALSE(clips[2]->Clip.Contains(triangleOnly.X, triangleOnly.Y)) << k.name;
    EXPECT_TRUE(clips[2]->Clip.Contains(boxOnly.X, boxOnly.Y)) << k.name;
  }
}

TEST(EmfPlayer, ArcsOfManyTurnsDrawOneTurnAndEndWhereTheSweepEnds) {
  // Passes the float's bit pattern, not its value, since the record stores angles as raw 32-bit
  // floats. 10^9 is 1953125 * 2^9 and so exact in a float, which keeps the remainder at 280
  // degrees.
  auto bits = [](float f) { std::uint32_t u; std::memcpy(&u, &f, 4); return std::int64_t(u); };
  // 10^9 degrees from 0: 2,777,777 turns and 280 degrees.
  const auto emf = EmfBuilder()
                       .Rec(kMoveTo, {600, 250})
                       .Rec(41, {500, 250, 100, bits(0.0f), bits(1e9f)})  // angle arc
                       .Finish();
  const RecordingCanvas c = Play(emf);
  const auto d = Draws(c);
  // The move goes to (600, 250), where the arc at angle 0 begins, and the whole arc must arrive as
  // one draw call.
  ASSERT_EQ(d.size(), 1u);
  EXPECT_LT(d[0]->Points.size(), 200u) << "no point count of the file's choosing";
  // (500 + 100 cos 280, 250 - 100 sin 280) in destination units.
  const TPoint end = d[0]->Points.back();
  // Angles run counter-clockwise while y grows downwards, hence the minus for y. The end is near
  // (1134.7, 897.0); the tolerance leaves room for rounding to whole units.
  EXPECT_NEAR(end.X, 100 + 2 * (500 + 100 * std::cos(280 * M_PI / 180)), 1.5);
  EXPECT_NEAR(end.Y, 200 + 2 * (250 - 100 * std::sin(280 * M_PI / 180)), 1.5);
}

TEST(EmfPlayer, BrokenFilesAreRefused) {
  const auto good = EmfBuilder().Rec16(kPolyline16, {0, 0, 1, 1}).Finish();
  // The unpatched file has to pass, or the refusals below would prove nothing.
  EXPECT_TRUE(CheckEmf(good.data(), good.size()));
  // Returns a copy of good with one 32-bit field overwritten, lowest byte first, so a patched case
  // differs from a valid file in that field alone. The signature is at 40 and the total length at
  // 48; the first record after the 88-byte header has its size at 92. A size of zero would keep a
  // reader on the same record forever.
  auto patch = [&](std::size_t at, std::uint32_t v) {
    auto b = good;
    for (int i = 0; i < 4; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
    return b;
  };
  struct Case { const char* name; std::vector<std::uint8_t> emf; };
  const Case cases[] = {
      {"length past the data", patch(48, 0x7FFFFFF0)},
      {"record past the end", patch(92, 4000)},
      {"record size zero", patch(92, 0)},
      {"no signature", patch(40, 0)},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 8)},
  };
  for (const auto& k : cases) {
    std::string err;
    EXPECT_FALSE(CheckEmf(k.emf.data(), k.emf.size(), &err)) << k.name;
    RecordingCanvas c;
    PlayEmf(c, k.emf.data(), k.emf.size(), kDest);  // must not crash either
  }
}

std::vector<std::uint8_t> Record(TBauteil& o) {
  TMemoryStream s;
  {
    // The inner scope ends the writer's life before the stream's bytes are taken.
    TWriter w(s);
    o.WriteRecord(w);
  }
  return s.Bytes();
}

TEST(Metafile, DefaultsRecordRoundTripAndForcedKind) {
  TMeta m;
  EXPECT_EQ(m.Typ, 11);
  EXPECT_EQ(m.BrushStyle, bsBDiagonal);
  EXPECT_EQ(m.StiftPattern, ptClear);
  EXPECT_EQ(m.GetTypeName(), "Metafile");
  EXPECT_EQ(m.GetName(), "Metafile");
  ASSERT_TRUE(m.SetMetafileBytes(EmfBuilder().Rec16(kPolyline16, {0, 0, 1000, 500}).Finish()));
  // The kind is written as it stands, but reading sets it to 11. That is why the copy needs Typ =
  // 4 again before its record can equal rec.
  m.Typ = 4;
  const auto rec = Record(m);
  EXPECT_NE(std::search(rec.begin(), rec.end(), m.EmfBytes().begin(), m.EmfBytes().end()), rec.end());
  auto copy = CreateBauteil("TMeta");
  ASSERT_NE(copy, nullptr);
  TMemoryStream s(rec);
  {
    TReader r(s);
    copy->ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
  }
  EXPECT_EQ(copy->Typ, 11);
  copy->Typ = 4;
  EXPECT_EQ(Record(*copy), rec);

  // The metafile bytes come last in the record, so this is where they start. The cuts fall inside
  // the header, just after the length field at 48, past the header, and one byte before the end.
  const std::size_t at = rec.size() - m.EmfBytes().size();
  for (std::size_t cut : {at + 10, at + 52, at + 100, rec.size() - 1}) {
    TMemoryStream t(std::vector<std::uint8_t>(rec.begin(), rec.begin() + std::ptrdiff_t(cut)));
    TReader r(t);
    TMeta x;
    EXPECT_THROW(x.ReadRecord(r), ReadError) << cut;
  }
  auto lying = rec;
  // The length is stored lowest byte first, so the byte at + 3 is its highest.
  lying[at + 48 + 3] = 0x7F;  // 2 GB long
  TMemoryStream t(lying);
  TReader r(t);
  TMeta x;
  // Reset only now, so that copying the record into the stream does not count towards the largest
  // allocation.
  gLargestAllocation = 0;
  EXPECT_THROW(x.ReadRecord(r), ReadError);
  EXPECT_LT(gLargestAllocation.load(), 1u << 20) << "allocated before the check";
}

TEST(Metafile, PlayedWhenAxisParallelHatchedFrameWhenRotated) {
  TMeta m;
  ASSERT_TRUE(m.SetMetafileBytes(EmfBuilder().Rec16(kPolyline16, {0, 0, 1000, 500}).Finish()));
  // The nodes span the same rectangle as kDest, so the picture's diagonal must land on the corners
  // that the other tests expect.
  m.ClearNodes();
  for (TWorldPoint p : {TWorldPoint{100, 200}, TWorldPoint{2100, 200}, TWorldPoint{2100, 1200}, TWorldPoint{100, 1200}})
    m.AddNode(p);
  RecordingCanvas c;
  m.Paint(c);
  ASSERT_GE(c.Calls.size(), 1u);
  EXPECT_EQ(c.Calls[0].Points, (std::vector<TPoint>{{100, 200}, {2100, 1200}}));
  EXPECT_EQ(m.BrushStyle, bsClear);

  // A quarter turn leaves the sides parallel to the axes, yet the hatched frame is expected
  // instead of the picture.
  m.Rotate({100, 200}, 90);
  // Without this the calls of the first paint would still be counted below.
  c.Clear();
  m.Paint(c);
  EXPECT_EQ(m.BrushStyle, bsBDiagonal);
  ASSERT_EQ(c.Calls.size(), 1u) << "only the frame";
  EXPECT_EQ(c.Calls[0].Kind, DrawKind::PolyPolygon);
  EXPECT_EQ(c.Calls[0].Brush.Style, bsBDiagonal);
  EXPECT_EQ(c.Calls[0].Brush.Color, clGray);
}

}  // namespace
