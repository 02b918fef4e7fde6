// SPDX-License-Identifier: GPL-3.0-or-later
// The custom colours of the colour dialogs, kept in "Settings/Colors.dat" and
// read before and written after every use of a dialog, so a colour mixed in
// one box is there in the next. The format is ours: one line per slot,
// "ColorA=RRGGBB" ... "ColorP=RRGGBB", the colour in hex with red first.
// Lines of other slots, unknown keys and malformed values are passed over.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "foundation/Geometry.h"

inline constexpr int kCustomColourSlots = 16;
using TCustomColours = std::array<std::optional<TColor>, kCustomColourSlots>;

TCustomColours ParseCustomColours(const std::string& text);
// Every slot that has a colour, in slot order, "\n" after each line.
std::string FormatCustomColours(const TCustomColours& colours);

// The file at `path`: empty slots when it is missing or unreadable.
TCustomColours LoadCustomColours(const std::string& path);
// Replaces the file whole; false when it could not be written.
bool SaveCustomColours(const std::string& path, const TCustomColours& colours);
