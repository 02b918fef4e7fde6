// SPDX-License-Identifier: GPL-3.0-or-later
// System colours as the platform stored them in a TColor: high byte $FF and
// the colour index in the low byte ($FF00000F is "button face"). Files keep
// these values as they are; only painting resolves them, to the platform's
// default scheme (button face $F0F0F0).
#pragma once

#include "foundation/Geometry.h"

constexpr TColor clBtnFace = 0xFF00000F;

constexpr bool IsSystemColor(TColor c) { return (c >> 24) == 0xFF; }

// The colour to paint: a system colour resolved, any other colour unchanged
// (its high byte cleared).
constexpr TColor ColorToRGB(TColor c) {
  if (!IsSystemColor(c)) return c & 0xFFFFFF;
  constexpr TColor scheme[] = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
      0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
      0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};
  const unsigned i = c & 0xFF;
  return i < sizeof scheme / sizeof scheme[0] ? scheme[i] : 0xF0F0F0;
}
