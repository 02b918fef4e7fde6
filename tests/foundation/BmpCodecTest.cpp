// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/BmpCodec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the BMP decoder and encoder from both sides: hand-built files go in and their pixels are
// compared, and encoded pictures are decoded again or shown to an outside reader. The
// little-endian writers here feed MakeBmp, which assembles whole files for the decoding tests,
// correct ones as well as ones with false headers. Sample supplies the pictures for the encoding
// tests. The tests share no state, and each decode starts with a fresh bitmap.
void Put16(Bytes& v, unsigned x) { v.push_back(x & 0xFF); v.push_back((x >> 8) & 0xFF); }
void Put32(Bytes& v, std::uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF); }

// A BMP file around an info header's fields, a colour table and pixel bytes.
Bytes MakeBmp(int w, int h, int bpp, std::uint32_t comp, const std::vector<std::uint32_t>& table, const Bytes& bits,
              std::int32_t ppm = 2835) {
  Bytes v{'B', 'M'};
  // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per table
  // entry, so a two-colour table puts them at 62.
  const std::uint32_t off = 14 + 40 + 4 * std::uint32_t(table.size());
  Put32(v, off + std::uint32_t(bits.size())); Put32(v, 0); Put32(v, off);
  // A negative height keeps its two's complement bits in the cast, which is how a top-down picture
  // is marked.
  Put32(v, 40); Put32(v, std::uint32_t(w)); Put32(v, std::uint32_t(h)); Put16(v, 1); Put16(v, bpp);
  Put32(v, comp); Put32(v, std::uint32_t(bits.size())); Put32(v, std::uint32_t(ppm)); Put32(v, std::uint32_t(ppm));
  // With compression 3 the table carries the three channel masks, not colours, so the colour count
  // is written as 0 although the entries still follow the header.
  Put32(v, comp == 3 ? 0 : std::uint32_t(table.size())); Put32(v, 0);
  for (auto t : table) Put32(v, t);
  v.insert(v.end(), bits.begin(), bits.end());
  return v;
}

struct DecodeCase {
  const char* name;
  Bytes file;
  int w, h;
  std::vector<std::uint32_t> pixels;  // top row first, 0xRRGGBB
};

TEST(BmpDecode, FormatsGiveTheirPixelsTopRowFirst) {
  const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
  // Table entries are written little-endian, so 0xFF0000 lands as 00 00 FF 00, which is red in the
  // file's blue, green, red order. In the RLE8 data, 3,1 fills the bottom row with red, 0,0 ends
  // it, and 0,3 introduces three literal indices 2,0,2 plus one byte that pads them to an even
  // length.
  const std::vector<DecodeCase> cases = {
      // Rows bottom-up, each padded to 4 bytes; B, G, R order.
      {"24 bit", MakeBmp(2, 2, 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}), 2, 2,
       {blue, white, red, green}},
      {"24 bit top-down", MakeBmp(1, -2, 24, 0, {}, {0, 0, 255, 0, 0, 255, 0, 0}), 1, 2, {red, green}},
      {"8 bit palette", MakeBmp(3, 1, 8, 0, {0x0000FF, 0x00FF00, 0xFF0000}, {2, 1, 0, 0}), 3, 1,
       {red, green, blue}},
      {"4 bit palette", MakeBmp(3, 1, 4, 0, {0xFFFFFF, 0xFF0000}, {0x10, 0x10, 0, 0}), 3, 1, {red, white, red}},
      {"1 bit palette", MakeBmp(9, 1, 1, 0, {0x000000, 0xFFFFFF}, {0x81, 0x80, 0, 0}), 9, 1,
       {white, 0, 0, 0, 0, 0, 0, white, white}},
      {"32 bit, alpha byte ignored", MakeBmp(1, 1, 32, 0, {}, {0x10, 0x20, 0x30, 0x00}), 1, 1, {0x302010}},
      // 5-6-5 bit fields: pure red, pure blue.
      {"16 bit fields", MakeBmp(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0x1F, 0x00}), 2, 1,
       {red, blue}},
      {"16 bit default 5-5-5", MakeBmp(1, 1, 16, 0, {}, {0xE0, 0x03, 0, 0}), 1, 1, {green}},
      // Run of 3 of index 1, end of line, absolute run of 2, end of bitmap.
      {"RLE8", MakeBmp(3, 2, 8, 1, {0x000000, 0xFF0000, 0x00FF00}, {3, 1, 0, 0, 0, 3, 2, 0, 2, 0, 0, 1}), 3, 2,
       {green, 0, green, red, red, red}},
  };
  for (const auto& k : cases) {
    TBitmap b;
    std::string err;
    ASSERT_TRUE(DecodeBmpFile(k.file.data(), k.file.size(), b, nullptr, &err)) << k.name << ": " << err;
    ASSERT_EQ(b.Width, k.w) << k.name;
    ASSERT_EQ(b.Height, k.h) << k.name;
    // The mask drops the top byte, so only the colour is compared here. The size assertions above
    // come first because a wrong width would shift every later index.
    for (std::size_t i = 0; i < k.pixels.size(); ++i)
      EXPECT_EQ(b.Pixels[i] & 0xFFFFFF, k.pixels[i]) << k.name << " pixel " << i;
  }
}

TEST(BmpDecode, LyingHeadersAreRefusedBeforeAllocating) {
  // A valid file to damage: two rows of 6 bytes padded to 8 give 16 pixel bytes after 54 header
  // bytes, 70 in all.
  const Bytes good = MakeBmp(2, 2, 24, 0, {}, Bytes(16, 0));
  struct Case { const char* name; Bytes file; };
  std::vector<Case> cases;
  // Overwrites one 32-bit field in a copy. The offsets used are 2 for the file length, 10 for the
  // pixel offset, 14 for the info header size, 18 for the width and 22 for the height.
  auto patch32 = [&](std::size_t at, std::uint32_t v) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
    return b;
  };
  cases.push_back({"file length beyond the data", patch32(2, 0x7FFFFFFF)});
  cases.push_back({"pixel offset past the end", patch32(10, 5000)});
  cases.push_back({"huge width and height", patch32(18, 100000)});
  // Three rows of 8 bytes need 24, but only 16 follow the headers.
  cases.push_back({"height past the pixels", patch32(22, 3)});
  cases.push_back({"header size past the offset", patch32(14, 200)});
  cases.push_back({"unsupported bit count", [&] { Bytes b = good; b[28] = 7; return b; }()});
  cases.push_back({"not BMP", [&] { Bytes b = good; b[0] = 'X'; return b; }()});
  // Byte 40 lies inside the info header, which runs from 14 to 54.
  cases.push_back({"truncated", Bytes(good.begin(), good.begin() + 40)});
  // The data holds just an end-of-bitmap mark, while the header asks for 256 million pixels.
  cases.push_back({"huge RLE with a few bytes", MakeBmp(16000, 16000, 8, 1, {0}, {0, 1})});
  for (const auto& k : cases) {
    TBitmap b;
    std::string err;
    EXPECT_FALSE(DecodeBmpFile(k.file.data(), k.file.size(), b, nullptr, &err)) << k.name;
    EXPECT_FALSE(err.empty()) << k.name;
    EXPECT_TRUE(b.Pixels.empty()) << k.name;
  }
}

TEST(BmpDecode, NoColumnsAreAnEmptyPictureWhateverTheRows) {
  // No pixels to store, and no rows worth visiting: 2^31 - 1 of them must not be walked.
  for (int bpp : {1, 24}) {
    const Bytes file = MakeBmp(0, 0x7FFFFFFF, bpp, 0, bpp == 1 ? std::vector<std::uint32_t>{0, 0xFFFFFF}
                                                                 : std::vector<std::uint32_t>{}, {});
    TBitmap b;
    std::string err;
    ASSERT_TRUE(DecodeBmpFile(file.data(), file.size(), b, nullptr, &err)) << bpp << ": " << err;
    EXPECT_TRUE(b.Empty()) << bpp;
    EXPECT_TRUE(b.Pixels.empty()) << bpp;
  }
}

TEST(BmpDecode, PixelsPerMetreAsDotsPerInch) {
  // Zero, negative and tiny densities fall back to 150; 1 per metre would be 0.0254 dpi. The
  // others are multiplied by 0.0254 and rounded: 11811 gives 299.9994, which must become 300.
  const std::pair<std::int32_t, int> cases[] = {{0, 150}, {-3780, 150}, {3780, 96}, {2835, 72}, {5906, 150},
                                                {11811, 300}, {1, 150}};
  for (auto [ppm, dpi] : cases) EXPECT_EQ(PelsPerMeterToDpi(ppm), dpi) << ppm;
  const Bytes f = MakeBmp(1, 1, 24, 0, {}, Bytes(4, 0), 0);
  TBitmap b;
  TBmpInfo info;
  ASSERT_TRUE(DecodeBmpFile(f.data(), f.size(), b, &info, nullptr));
  EXPECT_EQ(PelsPerMeterToDpi(info.XPelsPerMeter), 150);
}

TBitmap Sample(int w, int h, int colours) {
  TBitmap b;
  b.Width = w;
  b.Height = h;
  // Colours repeat after the given count. The top byte is FF because the round trip compares whole
  // pixels, including that byte.
  for (int i = 0; i < w * h; ++i) b.Pixels.push_back(0xFF000000u | std::uint32_t((i % colours) * 0x010307));
  return b;
}

TEST(BmpEncode, TwentyFourAndEightBitFilesDecodeToThePicture) {
  // These widths cover each non-zero row padding: 24-bit rows of 3, 6, 9 and 15 bytes need 1, 2, 3
  // and 1 more.
  for (int w : {1, 2, 3, 5}) {
    const TBitmap src = Sample(w, 3, 7);
    Bytes b24 = EncodeBmp24(src), b8;
    ASSERT_TRUE(EncodeBmp8(src, b8));
    for (const Bytes* f : {&b24, &b8}) {
      EXPECT_EQ(BmpFileLength(f->data(), f->size()), f->size());
      TBitmap back;
      TBmpInfo info;
      ASSERT_TRUE(DecodeBmpFile(f->data(), f->size(), back, &info, nullptr));
      EXPECT_EQ(info.BitCount, f == &b24 ? 24 : 8);
      EXPECT_EQ(back.Pixels, src.Pixels) << "width " << w;
    }
  }
  Bytes none;
  // 400 pixels cycle through 300 distinct colours, more than the 256 an 8-bit palette can hold, so
  // encoding must report failure.
  EXPECT_FALSE(EncodeBmp8(Sample(20, 20, 300), none));
}

// ImageMagick is one consumer of the files we write.
TEST(BmpEncode, ImageMagickReadsSizeAndDepth) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "identify not installed";
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("bmp_identify_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case { const char* file; int bpp; const char* expected; };
  const Case cases[] = {{"a24.bmp", 24, "7 5 8 DirectClass"}, {"a8.bmp", 8, "7 5 8 PseudoClass"}};
  for (const auto& k : cases) {
    Bytes b = EncodeBmp24(Sample(7, 5, 9));
    if (k.bpp == 8) { ASSERT_TRUE(EncodeBmp8(Sample(7, 5, 9), b)); }
    const fs::path p = dir / k.file;
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // identify opens the file.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    // Error output is merged in so that a failed read shows up in the test message.
    const std::string cmd = "identify -format '%w %h %z %r' '" + p.string() + "' 2>&1";
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, f)) out += buf;
      pclose(f);
    }
    // Only the beginning is compared, since identify may print more after the class. The depth is
    // 8 per channel for both files; the class tells the palette file from the other.
    EXPECT_EQ(out.substr(0, std::string(k.expected).size()), k.expected) << k.file << ": " << out;
  }
  fs::remove_all(dir);
}

}  // namespace
