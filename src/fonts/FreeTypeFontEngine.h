// SPDX-License-Identifier: GPL-3.0-or-later
// The font engine over FreeType, with fontconfig matching the family names
// that panels store ("ARIAL" finds its metric twin on systems without it).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

#include "foundation/FontEngine.h"

class FreeTypeFontEngine : public FontEngine {
 public:
  FreeTypeFontEngine();
  ~FreeTypeFontEngine() override;
  FreeTypeFontEngine(const FreeTypeFontEngine&) = delete;
  FreeTypeFontEngine& operator=(const FreeTypeFontEngine&) = delete;

  std::string ResolveFontFile(const std::string& family, TFontStyles style = 0) override;
  TFontMetrics Metrics(const TFont& font) override;
  std::int32_t CharWidth(const TFont& font, char32_t ch) override;
  TGlyphOutline GlyphOutline(const TFont& font, char32_t ch) override;

  struct Face;  // an open face with what it needs for a style

 private:
  Face* FaceFor(const std::string& family, TFontStyles style);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::mutex mutex_;
};
