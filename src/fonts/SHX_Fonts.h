// SPDX-License-Identifier: GPL-3.0-or-later
// The shape-font list of the running program, as the font engine is reached
// through AppFontEngine(): text objects look their font up here by base name.
#pragma once

#include "fonts/SHXFont.h"

// The program's list (the per-user "SHX/" folder), loaded on first use,
// unless a test installed another.
TSHXFonts& AppShxFonts();
// Installs `fonts` (not owned) as AppShxFonts(); nullptr returns to the default.
void SetAppShxFontsForTests(TSHXFonts* fonts);
