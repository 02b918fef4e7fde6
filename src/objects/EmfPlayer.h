// SPDX-License-Identifier: GPL-3.0-or-later
// Our player of enhanced metafiles: libUEMF's record layouts and safety
// checks, our own drawing through the core Canvas, so that a metafile paints
// alike on the screen, in exports and in the headless tests. Every point is
// taken through the metafile's own world, window and viewport mapping and
// then from its frame into the destination rectangle (canvas logical units);
// curves, ellipses and arcs are flattened, so any mapping (rotation included)
// is drawn right. Records we do not draw are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Canvas.h"

struct TEmfHeader {
  TRect Bounds;  // reference device pixels, inclusive
  TRect Frame;   // 0.01 mm, inclusive
  int DevicePxX = 0, DevicePxY = 0;  // reference device size in pixels
  int DeviceMmX = 0, DeviceMmY = 0;  // and in millimetres
  std::uint32_t Bytes = 0, Records = 0;
};

// The length of the metafile that starts at `data`, from its header; 0 when
// the bytes (at least 52 needed) do not start an enhanced metafile.
std::uint32_t EmfLength(const std::uint8_t* data, std::size_t n);
bool ReadEmfHeader(const std::uint8_t* data, std::size_t n, TEmfHeader& h, std::string* error = nullptr);
// The records chain through the whole file without running past it, the
// header comes first and the end-of-file record last.
bool CheckEmf(const std::uint8_t* data, std::size_t n, std::string* error = nullptr);
// Plays the metafile so that its frame fills `dest` (logical units of c).
// The canvas's pen, brush, fill mode, position and clip are left as found.
void PlayEmf(Canvas& c, const std::uint8_t* data, std::size_t n, const TRect& dest);
