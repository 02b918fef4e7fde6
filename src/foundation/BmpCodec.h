// SPDX-License-Identifier: GPL-3.0-or-later
// Windows BMP files and device-independent bitmaps (DIBs), decoded into and
// encoded from TBitmap. Written by hand: pictures are stored inline in project
// records and inside metafiles, so the core must read them without Qt, and the
// few formats involved (uncompressed 1/4/8/16/24/32 bits, bit fields, RLE4/8)
// are small. Every length is checked against the bytes at hand before any
// pixel buffer is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Canvas.h"

// Decoding is refused above this many pixels (a 16000 x 16000 picture): a
// lying header must not make us allocate gigabytes.
inline constexpr std::uint64_t kMaxBitmapPixels = 256'000'000;

struct TBmpInfo {
  int Width = 0, Height = 0;  // Height positive; TopDown tells the row order
  bool TopDown = false;
  int BitCount = 0;
  std::uint32_t Compression = 0;
  std::int32_t XPelsPerMeter = 0, YPelsPerMeter = 0;
};

// The length of the BMP file that starts at `data`, from its file header;
// 0 when the bytes do not start a BMP file or the header is not plausible.
// The caller checks it against the bytes it has.
std::uint32_t BmpFileLength(const std::uint8_t* data, std::size_t n);

// A BMP file. False (and `error` set) for anything malformed or unsupported.
bool DecodeBmpFile(const std::uint8_t* data, std::size_t n, TBitmap& out, TBmpInfo* info, std::string* error);
// A DIB as found in metafile records: the info header with its colour table,
// and the pixel bits apart.
bool DecodeDib(const std::uint8_t* header, std::size_t headerLen, const std::uint8_t* bits, std::size_t bitsLen,
               TBitmap& out, TBmpInfo* info, std::string* error);

// BMP files as the program writes them: 24 bits, or 8 bits with a palette
// (false when the picture has more than 256 colours). Alpha is dropped.
std::vector<std::uint8_t> EncodeBmp24(const TBitmap& bmp, std::int32_t pelsPerMeterX = 5906,
                                      std::int32_t pelsPerMeterY = 5906);
bool EncodeBmp8(const TBitmap& bmp, std::vector<std::uint8_t>& out, std::int32_t pelsPerMeterX = 5906,
                std::int32_t pelsPerMeterY = 5906);

// Pixels per metre as dots per inch, Round(ppm * 2.54 / 100); a value <= 0
// (unknown) gives 150.
int PelsPerMeterToDpi(std::int32_t ppm);
