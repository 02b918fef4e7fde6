// SPDX-License-Identifier: GPL-3.0-or-later
// Builds small enhanced metafiles record by record for the player's tests,
// benchmarks and fuzz seeds. The reference device is 1000 x 1000 pixels on
// 100 x 100 mm, so 10 pixels a millimetre and 0.1 mm (10 frame units) a pixel.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/RecordingCanvas.h"

class EmfBuilder {
 public:
  // Frame in reference pixels (stored in 0.01 mm).
  explicit EmfBuilder(int w = 1000, int h = 500) {
    const std::uint32_t hdr[] = {1, 88, 0, 0, std::uint32_t(w - 1), std::uint32_t(h - 1), 0, 0,
                                 std::uint32_t(w * 10), std::uint32_t(h * 10), 0x464D4520, 0x10000, 0, 0, 0,
                                 0, 0, 0, 1000, 1000, 100, 100};
    for (auto v : hdr) Put(v);
  }
  // A record of 32-bit values after its type and size.
  EmfBuilder& Rec(std::uint32_t type, std::initializer_list<std::int64_t> values) {
    Put(type);
    Put(std::uint32_t(8 + 4 * values.size()));
    for (auto v : values) Put(std::uint32_t(v));
    ++records_;
    return *this;
  }
  // A record with 16-bit points: bounds, count, points.
  EmfBuilder& Rec16(std::uint32_t type, std::initializer_list<std::int16_t> xy) {
    Put(type);
    const std::size_t n = xy.size() / 2;
    Put(std::uint32_t(8 + 16 + 4 + 4 * n));
    for (int i = 0; i < 4; ++i) Put(0);
    Put(std::uint32_t(n));
    for (auto v : xy) { bytes_.push_back(std::uint8_t(v)); bytes_.push_back(std::uint8_t(std::uint16_t(v) >> 8)); }
    ++records_;
    return *this;
  }
  EmfBuilder& Raw(const std::vector<std::uint8_t>& rec) {
    bytes_.insert(bytes_.end(), rec.begin(), rec.end());
    ++records_;
    return *this;
  }
  std::vector<std::uint8_t> Finish() {
    Rec(14, {0, 16, 20});
    auto out = bytes_;
    Set(out, 48, std::uint32_t(out.size()));
    Set(out, 52, records_ + 1);
    bytes_.resize(bytes_.size() - 20);
    --records_;
    return out;
  }

 private:
  void Put(std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes_.push_back(std::uint8_t(v >> (8 * i))); }
  static void Set(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
  }
  std::vector<std::uint8_t> bytes_;
  std::uint32_t records_ = 0;
};

// Record types used by the tests.
enum : std::uint32_t {
  kPolygon = 3, kPolyline = 4, kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11, kSetMapMode = 17,
  kMoveTo = 27, kIntersectClip = 30, kSaveDc = 33, kRestoreDc = 34, kSelectObject = 37, kCreatePen = 38,
  kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kLineTo = 54, kBeginPath = 59,
  kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStretchDiBits = 81, kPolygon16 = 86, kPolyline16 = 87,
  kPolyPolygon16 = 91, kSelectClipPath = 67
};

// Keeps the pixels of every bitmap drawn, to look at a pattern's tiles.
class PixelCanvas : public RecordingCanvas {
 public:
  std::vector<TBitmap> Bitmaps;
  void StretchDraw(const TRect& dest, const TBitmap& bmp) override {
    Bitmaps.push_back(bmp);
    RecordingCanvas::StretchDraw(dest, bmp);
  }
};

// What a played metafile drew, without its clip changes.
inline std::vector<const DrawCall*> Draws(const RecordingCanvas& c) {
  std::vector<const DrawCall*> out;
  for (const auto& k : c.Calls)
    if (k.Kind != DrawKind::ClipRegion) out.push_back(&k);
  return out;
}
