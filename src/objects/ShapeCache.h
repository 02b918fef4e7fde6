// SPDX-License-Identifier: GPL-3.0-or-later
// Kept shapes: an outline's built points, kept until its inputs change, so
// repaints, bounds queries and combinations of an unchanged object skip the
// curve building. Whether shapes are kept is a choice of each thread: the
// interactive program's GUI thread turns it on; batch commands (render,
// convert, plot) and any band-painting helper threads leave it off, so they
// keep no per-object memory beyond one pass and share no cache state.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/Geometry.h"
#include "foundation/PointBuffer.h"

// On for the calling thread only; off by default.
void SetShapeCaching(bool on);
bool ShapeCaching();

// A 64-bit digest of the values a shape is built from. A kept shape is used
// only while the digest of the current values equals the one it was built
// from, so a change made by any path (setters, node drags, direct writes,
// undo) shows at the next pass.
class TShapeKey {
 public:
  void Add(std::uint64_t v) {
    h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xBF58476D1CE4E5B9ull;
    h_ ^= h_ >> 31;
  }
  // The value bytes of an extended float (its padding is left out).
  void Add(Extended v) {
    std::uint64_t lo = 0;
    std::uint16_t hi = 0;
    if constexpr (sizeof(Extended) == 8) {
      std::memcpy(&lo, &v, 8);
    } else {
      std::memcpy(&lo, &v, 8);
      std::memcpy(&hi, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    }
    Add(lo);
    Add(std::uint64_t(hi));
  }
  void Add(TWorldPoint p) {
    Add(p.X);
    Add(p.Y);
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0x6A09E667F3BCC908ull;
};

// The kept points of one shape and the box of its points.
struct TKeptShape {
  std::uint64_t Key = 0;
  TPointBuffer Points;
  TRect Box{};  // inclusive; meaningless when Points is empty
};
