// SPDX-License-Identifier: GPL-3.0-or-later
// The panel properties dialog's rules, free of widgets: what it shows, the
// size limits it checks and what OK writes into the panel.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Geometry.h"

class TPlatine;

struct TPlatinenFields {
  std::string Name;                 // at most NameEditLength characters in the edit
  double Breite = 100, Hoehe = 100; // in the unit of each field
  TLaengenmass BreiteEinheit = lmMM, HoeheEinheit = lmMM;
  TColor Farbe = clSilver, VerlaufFarbe = clSilver;
  std::uint8_t VerlaufStil = 0;     // TFarbStil 0 ... 4
};

constexpr int NameEditLength = 35;
constexpr double MinPanelMm = 10, MaxPanelMm = 600;

TPlatinenFields PlatinenFieldsFromPanel(const TPlatine& p);
// A size field's value in another unit.
double ConvertPanelLength(double v, TLaengenmass from, TLaengenmass to);
// Both sizes within 10 ... 600 mm after conversion.
bool PlatinenSizesValid(const TPlatinenFields& f);
// The warning shown for sizes out of range, in the current language.
std::string PlatinenLimitsCaption();
std::string PlatinenLimitsText();
// OK: one undo step when asked (a new panel takes none), then colours, style, name (40 characters),
// units (Einheit follows the width's) and the sizes, held to the limits.
void ApplyPlatinenFields(TPlatine& p, const TPlatinenFields& f, bool snapshot);
