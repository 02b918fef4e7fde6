// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/BmpCodec.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "foundation/Geometry.h"
#include "foundation/LargeBuffer.h"

namespace {
// Converts between BMP bytes and pixels held as 0xAARRGGBB, top row first. DecodeBmpFile checks
// the file header and splits the data for DecodeDib, which validates sizes, reads masks or
// palette, and only then allocates and fills the pixels, through DecodeRle for compressed data. A
// failed decode leaves the output bitmap as it was. Both encoders share WriteHeaders and then
// append palette and rows, bottom row first, each padded to four bytes.
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift; as an int, a top byte of 0x80 or more would be shifted
// into the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) { v.push_back(x & 0xFF); v.push_back(x >> 8); }
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}

// Returns false so that a caller can report and leave in one statement; `error` may be null.
bool Fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

// Bits of one channel mask as an 8-bit value.
struct Channel {
  int shift = 0, bits = 0;
  explicit Channel(std::uint32_t mask) {
    // A zero mask must leave here, or the next loop would never find a set bit. 0x7C00 gives shift
    // 10 and 5 bits; only the lowest unbroken run of ones is counted.
    if (!mask) return;
    while (!(mask & 1)) { mask >>= 1; ++shift; }
    while (mask & 1) { mask >>= 1; ++bits; }
  }
  std::uint32_t Get(std::uint32_t v) const {
    if (!bits) return 0;
    // Shifting a 32-bit value by 32 is undefined, so a full mask takes 0 - 1, all ones, instead.
    const std::uint32_t x = (v >> shift) & ((bits >= 32 ? 0 : (1u << bits)) - 1);
    // Wide channels keep their top 8 bits. Narrow ones are scaled with rounding so that full stays
    // full: 5-bit 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
    return bits >= 8 ? x >> (bits - 8) : (x * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
  }
};

std::uint32_t Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

void DecodeRle(const std::uint8_t* bits, std::size_t len, bool four, const std::vector<std::uint32_t>& pal,
               TBitmap& out) {
  // Rows are bottom-up; x, y count in the file's order, pixels not reached stay 0 (transparent black as GDI's).
  const int w = out.Width, h = out.Height;
  auto px = [&](int x, int y, unsigned idx) {
    // A run may pass the right edge: x goes on counting, the extra pixels are dropped and nothing
    // wraps to the next row. An index outside the palette paints opaque black.
    if (x < w && y < h) out.Pixels[std::size_t(h - 1 - y) * w + x] = idx < pal.size() ? pal[idx] : 0xFF000000u;
  };
  int x = 0, y = 0;
  std::size_t i = 0;
  while (i + 1 < len && y < h) {
    const unsigned count = bits[i], value = bits[i + 1];
    i += 2;
    if (count) {
      // With 4 bits the two halves of the value alternate, high one first: count 3 with 0x12
      // paints 1, 2, 1.
      for (unsigned k = 0; k < count; ++k, ++x)
        px(x, y, four ? ((k & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) { x = 0; ++y; continue; }
    if (value == 1) break;
    // Moves right and down by the next two bytes; the pixels jumped over keep their initial 0.
    if (value == 2) {
      if (i + 1 >= len) break;
      x += bits[i]; y += bits[i + 1]; i += 2;
      continue;
    }
    const unsigned n = value;  // absolute run
    const std::size_t bytes = four ? (n + 1) / 2 : n;
    // Tested before the literal pixels are read; a run cut off by the end of the data is not
    // painted at all.
    if (i + bytes > len) break;
    for (unsigned k = 0; k < n; ++k, ++x)
      px(x, y, four ? ((k & 1) ? bits[i + k / 2] & 0xF : bits[i + k / 2] >> 4) : bits[i + k]);
    // Literal runs are padded to an even length: 5 pixels of 4 bits take 3 bytes, and 4 are
    // skipped.
    i += (bytes + 1) & ~std::size_t(1);
  }
}
}  // namespace

int PelsPerMeterToDpi(std::int32_t ppm) {
  // 5906 gives 150 and 3780 gives 96. A small positive value that rounds to 0, such as 10, also
  // falls back to 150.
  const int dpi = Round(Extended(ppm) * 2.54L / 100);
  return dpi <= 0 ? 150 : dpi;
}

std::uint32_t BmpFileLength(const std::uint8_t* data, std::size_t n) {
  if (n < kFileHeader || data[0] != 'B' || data[1] != 'M') return 0;
  const std::uint32_t size = U32(data + 2);
  // The smallest plausible file holds the 14-byte file header and a 12-byte bitmap header.
  return size >= kFileHeader + 12 ? size : 0;
}

bool DecodeBmpFile(const std::uint8_t* data, std::size_t n, TBitmap& out, TBmpInfo* info, std::string* error) {
  const std::uint32_t len = BmpFileLength(data, n);
  if (!len) return Fail(error, "not a BMP file");
  if (len > n) return Fail(error, "BMP length beyond the data");
  const std::uint32_t off = U32(data + 10);
  // With off between 26 and len, and len within n, none of the subtractions below can wrap. Bytes
  // after the stated length are ignored.
  if (off < kFileHeader + 12 || off > len) return Fail(error, "BMP pixel offset out of range");
  return DecodeDib(data + kFileHeader, off - kFileHeader, data + off, len - off, out, info, error);
}

bool DecodeDib(const std::uint8_t* header, std::size_t headerLen, const std::uint8_t* bits, std::size_t bitsLen,
               TBitmap& out, TBmpInfo* infoOut, std::string* error) {
  if (headerLen < 12) return Fail(error, "bitmap header too short");
  const std::uint32_t hsize = U32(header);
  // Accepts the 12-byte header or one of at least 40 bytes, so every fixed field read below lies
  // inside the header.
  if (hsize > headerLen || (hsize != 12 && hsize < kInfoHeader)) return Fail(error, "bitmap header size invalid");
  TBmpInfo info;
  std::int64_t h;
  std::uint32_t clrUsed = 0;
  // The short header has 16-bit sizes and no compression or resolution fields; those keep their
  // zero defaults.
  if (hsize == 12) {
    info.Width = U16(header + 4);
    h = std::int16_t(U16(header + 6));
    info.BitCount = U16(header + 10);
  } else {
    info.Width = std::int32_t(U32(header + 4));
    h = std::int32_t(U32(header + 8));
    info.BitCount = U16(header + 14);
    info.Compression = U32(header + 16);
    info.XPelsPerMeter = std::int32_t(U32(header + 24));
    info.YPelsPerMeter = std::int32_t(U32(header + 28));
    clrUsed = U32(header + 32);
  }
  // INT32_MIN has no positive counterpart in an int, so it is refused before the sign is dropped.
  if (info.Width < 0 || h == INT32_MIN) return Fail(error, "bitmap size invalid");
  info.TopDown = h < 0;
  info.Height = int(h < 0 ? -h : h);
  const int bpp = info.BitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Fail(error, "bitmap bit count unsupported");
  const std::uint32_t comp = info.Compression;
  const bool rle = comp == BI_RLE8 || comp == BI_RLE4;
  if (!(comp == BI_RGB || (comp == BI_RLE8 && bpp == 8) || (comp == BI_RLE4 && bpp == 4) ||
        (comp == BI_BITFIELDS && (bpp == 16 || bpp == 32))))
    return Fail(error, "bitmap compression unsupported");
  const std::uint64_t pixels = std::uint64_t(info.Width) * std::uint64_t(info.Height);
  // Comes before the row test because it also keeps stride times height within 64 bits.
  if (pixels > kMaxBitmapPixels) return Fail(error, "bitmap too large");
  // Rows fill whole 32-bit words: 3 pixels of 24 bits are 9 bytes, stored in 12.
  const std::uint64_t stride = (std::uint64_t(info.Width) * bpp + 31) / 32 * 4;
  // Compressed size does not follow from the dimensions. Two bytes paint at most 255 pixels in a
  // run, so about 128 per byte plus some slack is accepted: 100 bytes allow 13824 pixels.
  if (rle ? pixels > std::uint64_t(bitsLen) * 128 + 1024 : stride * info.Height > bitsLen)
    return Fail(error, "bitmap pixels beyond the data");

  // Colour table or channel masks, after the header.
  std::vector<std::uint32_t> pal;
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  std::size_t at = hsize;
  if (comp == BI_BITFIELDS) {
    // Headers of 52 bytes or more contain the masks at byte 40; shorter ones have them right
    // behind the header.
    if (hsize >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = U32(header + 40 + 4 * i);
    } else {
      if (at + 12 > headerLen) return Fail(error, "bitmap masks beyond the data");
      for (int i = 0; i < 3; ++i) masks[i] = U32(header + at + 4 * i);
      at += 12;
    }
  }
  if (bpp <= 8) {
    const std::size_t entry = hsize == 12 ? 3 : 4;
    // A stated count of 0 means the full table for the depth, 16 colours for 4 bits. The cap of
    // 256 is the most an 8-bit index can reach.
    std::size_t count = clrUsed ? clrUsed : std::size_t(1) << bpp;
    count = std::min<std::size_t>(count, 256);
    // Short tables happen; the colours that are there are used.
    count = std::min<std::size_t>(count, (headerLen - at) / entry);
    pal.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* e = header + at + i * entry;
      pal.push_back(Opaque(e[2], e[1], e[0]));
    }
  }

  // Nothing below returns false, so the caller's objects are changed only from here on.
  out.Width = info.Width;
  out.Height = info.Height;
  if (infoOut) *infoOut = info;
  if (pixels == 0) {  // no rows to visit: a width of 0 would still count 2^31 of them
    out.Pixels.clear();
    return true;
  }
  ReserveLarge(out.Pixels, std::size_t(pixels));
  // Compressed data may skip pixels, which must then stay transparent; the other formats overwrite
  // every pixel.
  out.Pixels.assign(std::size_t(pixels), rle ? 0u : 0xFF000000u);
  if (rle) {
    DecodeRle(bits, bitsLen, comp == BI_RLE4, pal, out);
    return true;
  }
  const Channel cr(masks[0]), cg(masks[1]), cb(masks[2]);
  for (int y = 0; y < info.Height; ++y) {
    const std::uint8_t* row = bits + std::size_t(stride) * y;
    // Unless the file is top-down its first row is the lowest, so row 0 goes to Height - 1.
    std::uint32_t* dst = out.Pixels.data() + std::size_t(info.TopDown ? y : info.Height - 1 - y) * info.Width;
    if (bpp == 24) {  // what the program writes: one loop without the format choice
      for (int x = 0; x < info.Width; ++x, row += 3) dst[x] = Opaque(row[2], row[1], row[0]);
      continue;
    }
    for (int x = 0; x < info.Width; ++x) {
      std::uint32_t p;
      switch (bpp) {
        case 24: p = Opaque(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        case 32:
          // The fourth byte is ignored here and the pixel made opaque.
          if (comp == BI_RGB) { p = Opaque(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break; }
          { const std::uint32_t v = U32(row + 4 * x); p = Opaque(cr.Get(v), cg.Get(v), cb.Get(v)); }
          break;
        case 16: { const std::uint32_t v = U16(row + 2 * x); p = Opaque(cr.Get(v), cg.Get(v), cb.Get(v)); } break;
        default: {
          const int perByte = 8 / bpp;
          const unsigned byte = row[x / perByte];
          // The leftmost pixel sits in the highest bits: at 1 bit, x = 2 shifts by 5; at 4 bits, x
          // = 3 takes the low half of byte 1.
          const unsigned idx = (byte >> ((perByte - 1 - x % perByte) * bpp)) & ((1u << bpp) - 1);
          p = idx < pal.size() ? pal[idx] : 0xFF000000u;
        }
      }
      dst[x] = p;
    }
  }
  return true;
}

namespace {
void WriteHeaders(std::vector<std::uint8_t>& v, const TBitmap& bmp, int bpp, std::uint32_t colours,
                  std::int32_t ppmX, std::int32_t ppmY) {
  const std::uint32_t stride = (std::uint32_t(bmp.Width) * bpp + 31) / 32 * 4;
  const std::uint32_t image = stride * std::uint32_t(bmp.Height);
  // The pixels start at 54 without a palette and at 1078 with 256 colours. The height is written
  // positive, which announces bottom-up rows, so the encoders must append them in that order.
  const std::uint32_t off = kFileHeader + kInfoHeader + 4 * colours;
  v.reserve(off + image);
  v.push_back('B'); v.push_back('M');
  Put32(v, off + image); Put32(v, 0); Put32(v, off);
  Put32(v, kInfoHeader); Put32(v, std::uint32_t(bmp.Width)); Put32(v, std::uint32_t(bmp.Height));
  Put16(v, 1); Put16(v, std::uint16_t(bpp)); Put32(v, BI_RGB); Put32(v, image);
  Put32(v, std::uint32_t(ppmX)); Put32(v, std::uint32_t(ppmY)); Put32(v, colours); Put32(v, 0);
}
bool Usable(const TBitmap& bmp) {
  // The signs are tested first, since a negative size cast to size_t would become huge. Surplus
  // pixels are allowed.
  return bmp.Width >= 0 && bmp.Height >= 0 &&
         bmp.Pixels.size() >= std::size_t(bmp.Width) * std::size_t(bmp.Height);
}
}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const TBitmap& bmp, std::int32_t ppmX, std::int32_t ppmY) {
  std::vector<std::uint8_t> v;
  const TBitmap empty;
  // An unusable picture is replaced by a default-constructed one, so the caller gets a file rather
  // than an error.
  const TBitmap& b = Usable(bmp) ? bmp : empty;
  WriteHeaders(v, b, 24, 0, ppmX, ppmY);
  // The outer % 4 turns a padding of 4 into 0. A width of 3 gives 9 bytes and 3 of padding.
  const std::size_t pad = (4 - (std::size_t(b.Width) * 3) % 4) % 4;
  for (int y = b.Height - 1; y >= 0; --y) {
    const std::uint32_t* row = b.Pixels.data() + std::size_t(y) * b.Width;
    for (int x = 0; x < b.Width; ++x) {
      v.push_back(std::uint8_t(row[x]));
      v.push_back(std::uint8_t(row[x] >> 8));
      v.push_back(std::uint8_t(row[x] >> 16));
    }
    v.insert(v.end(), pad, 0);
  }
  return v;
}

bool EncodeBmp8(const TBitmap& bmp, std::vector<std::uint8_t>& out, std::int32_t ppmX, std::int32_t ppmY) {
  if (!Usable(bmp)) return false;
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  std::vector<std::uint32_t> pal;
  const std::size_t n = std::size_t(bmp.Width) * bmp.Height;
  for (std::size_t i = 0; i < n; ++i) {
    // Alpha is masked off first, so pixels that differ only in alpha share one palette entry.
    const std::uint32_t c = bmp.Pixels[i] & 0xFFFFFF;
    if (index.count(c)) continue;
    // Reached only for a new colour, so exactly 256 are accepted and the largest index, 255, still
    // fits its byte.
    if (pal.size() == 256) return false;
    index.emplace(c, std::uint8_t(pal.size()));
    pal.push_back(c);
  }
  std::vector<std::uint8_t> v;
  WriteHeaders(v, bmp, 8, std::uint32_t(pal.size()), ppmX, ppmY);
  for (std::uint32_t c : pal) Put32(v, c);  // B, G, R, 0 in memory order
  const std::size_t pad = (4 - std::size_t(bmp.Width) % 4) % 4;
  for (int y = bmp.Height - 1; y >= 0; --y) {
    const std::uint32_t* row = bmp.Pixels.data() + std::size_t(y) * bmp.Width;
    // Needs the same mask as the first pass; with any other key the map would insert a new entry
    // with index 0.
    for (int x = 0; x < bmp.Width; ++x) v.push_back(index[row[x] & 0xFFFFFF]);
    v.insert(v.end(), pad, 0);
  }
  // `out` is replaced only on success; the refusals above leave it untouched.
  out = std::move(v);
  return true;
}
