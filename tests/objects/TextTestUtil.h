// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture of the text tests: the shipped single-stroke font in a folder of
// its own as the program's shape-font list, TrueType from the installed
// Liberation fonts through FreeType.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fonts/SHX_Fonts.h"
#include "objects/Bt_Text.h"

class ShxFontsFixture {
 public:
  ShxFontsFixture() {
    dir_ = std::filesystem::temp_directory_path() / ("text_shx_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    fonts_ = std::make_unique<TSHXFonts>((dir_ / "SHX").string(), std::string(TAFEL_SOURCE_DIR) + "/resources/Font.def");
    SetAppShxFontsForTests(fonts_.get());
  }
  ~ShxFontsFixture() {
    SetAppShxFontsForTests(nullptr);
    fonts_.reset();
    std::filesystem::remove_all(dir_);
  }
  TSHXFonts& Fonts() { return *fonts_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<TSHXFonts> fonts_;
};

// A text at `topLeft` in "Liberation Sans" (or the default shape font with
// `shx`), `height` world units high, its frame fitted to the text.
inline std::unique_ptr<TTextLabel> MakeText(const std::string& text, TWorldPoint topLeft = {1000, 1000},
                                            std::int32_t height = 200, bool shx = false) {
  auto t = std::make_unique<TTextLabel>();
  t->FontParams.FontName = "Liberation Sans";
  t->FontParams.FontHoehe = height;
  t->FontParams.FontSHX = shx;
  t->SetText(text);
  t->Corners[0] = topLeft;
  t->FitFrameToText();
  return t;
}
