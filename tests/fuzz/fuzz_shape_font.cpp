// Feeds the shape-font readers: the first byte picks the text source, a
// compiled file (signature supplied, so the fuzzer starts past it), a unifont,
// or the glyph cache. Every glyph of what was read is built and flattened.
// Failures must be ReadError; glyphs must stay finite and bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fonts/SHXFont.h"

namespace {

void Check(const TSHXGlyph& g) {
  if (g.Primitives.size() > 70000) std::abort();
  for (const TShxPolyline& s : g.Strokes(0.01)) {
    if (s.size() > 70000 * 257) std::abort();
    for (TShxPoint p : s)
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) std::abort();
  }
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
        break;
      }
      case 3: {
        TMemoryStream m(std::vector<std::uint8_t>(rest.begin(), rest.end()));
        TShxGlyphTable t;
        ReadGlyphCache(m, t);
        for (int code = 1; code <= 255; ++code) {
          // Cached values are taken as they are; flattening must still be bounded.
          for (const TShxPolyline& s : t[std::size_t(code)].Strokes(0.01))
            if (s.size() > 257 * t[std::size_t(code)].Primitives.size() + 1) std::abort();
        }
        break;
      }
    }
  } catch (const ReadError&) {
  }
  return 0;
}
