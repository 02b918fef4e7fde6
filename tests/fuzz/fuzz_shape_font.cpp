// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the shape-font readers: the first byte picks the text source, a
// compiled file (signature supplied, so the fuzzer starts past it), a unifont,
// or the glyph cache. Every glyph of what was read is built and flattened, and
// a font that reads measures and draws text with them. Failures must be
// ReadError; glyphs must stay finite and bounded; a cache that reads, and the
// glyphs of a font, write to a cache that reads back to the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CopyGlyph.h"
#include "FuzzPanel.h"
#include "fonts/SHXFont.h"
#include "foundation/Stream.h"

namespace {

void Check(const TSHXGlyph& g) {
  if (g.Primitives.size() > 70000) std::abort();
  for (const TShxPolyline& s : g.Strokes(0.01)) {
    if (s.size() > 70000 * 257) std::abort();
    for (TShxPoint p : s)
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) std::abort();
  }
}

std::vector<std::uint8_t> CacheBytes(const TShxGlyphTable& t) {
  TMemoryStream m;
  WriteGlyphCache(m, t);
  return m.Bytes();
}

void ExpectCacheRoundTrip(const TShxGlyphTable& t) {
  const auto once = CacheBytes(t);
  TMemoryStream m(once);
  auto again = std::make_unique<TShxGlyphTable>();
  ReadGlyphCache(m, *again);  // what was written must read
  if (CacheBytes(*again) != once) std::abort();
}

// A font that reads measures and draws every character at two heights.
void UseFont(const std::string& bytes) {
  TSHXFont f("FUZZ.SHP", bytes);
  f.LoadGlyphs();
  std::string all;
  for (int code = 32; code <= 255; ++code) all += char(code);
  CountingCanvas c;
  for (std::int32_t h : {f.Above + f.Below, 500}) {
    f.SetHeight(h);
    f.Ascent();
    f.Descent();
    f.TextWidth("Hz \xC3\xA4\xCE\xA9");
    f.DrawText(c, 10, "Skala 0-10 \xC2\xB5\xCE\xA9 " + Cp1252ToUtf8(all), 20);
  }
  auto t = std::make_unique<TShxGlyphTable>();
  for (int code = 1; code <= 255; ++code) CopyGlyph(*f.GetGlyph(code), (*t)[std::size_t(code)]);
  ExpectCacheRoundTrip(*t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 4) {
      case 0:
      case 1:
      case 2: {
        std::string bytes = rest;
        if (data[0] % 4 == 1) bytes = "AutoCAD-86 shapes 1.0\r\n\x1a" + rest;
        if (data[0] % 4 == 2) bytes = "AutoCAD-86 unifont 1.0\r\n\x1a" + rest;
        const TShapeSource src = TShapeSource::Read(bytes);
        if (src.Above() + std::int64_t(src.Below()) <= 0) std::abort();
        for (int code = 1; code <= 255; ++code) Check(BuildGlyph(src, code));
        UseFont(bytes);
        break;
      }
      case 3: {
        TMemoryStream m(std::vector<std::uint8_t>(rest.begin(), rest.end()));
        auto t = std::make_unique<TShxGlyphTable>();
        ReadGlyphCache(m, *t);
        for (int code = 1; code <= 255; ++code) {
          // Cached values are taken as they are; flattening must still be bounded.
          for (const TShxPolyline& s : (*t)[std::size_t(code)].Strokes(0.01))
            if (s.size() > 257 * (*t)[std::size_t(code)].Primitives.size() + 1) std::abort();
        }
        ExpectCacheRoundTrip(*t);
        break;
      }
    }
  } catch (const ReadError&) {
  }
  return 0;
}
