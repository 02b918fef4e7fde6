// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts/SHX_Fonts.h"

namespace {
// Hands out a lazily built font list, or the one a caller installed instead.
TSHXFonts* installedFonts = nullptr;
}

TSHXFonts& AppShxFonts() {
  if (installedFonts) return *installedFonts;
  static TSHXFonts fonts;
  return fonts;
}

void SetAppShxFontsForTests(TSHXFonts* fonts) { installedFonts = fonts; }
