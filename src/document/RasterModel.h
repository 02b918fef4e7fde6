// SPDX-License-Identifier: GPL-3.0-or-later
// The grid dialog's rules, free of widgets: snap pitch and origin with their
// units, the grid colour and whether the grid shows.
#pragma once

#include <cstdint>

#include "foundation/Geometry.h"

class TPlatine;

struct TRasterFields {
  double Fang = 1;            // snap pitch in FangEinheit
  double UrsprungX = 0, UrsprungY = 0;
  TLaengenmass FangEinheit = lmMM, XEinheit = lmMM, YEinheit = lmMM;
  TColor RasterFarbe = clSilver;
  bool Sichtbar = false;
};

TRasterFields RasterFieldsFromPanel(const TPlatine& p);
// OK: undo snapshot, units and colour stored; the origin (0 ... 30000 world
// units) and pitch (1 ... 10000) only when in range, together with the grid
// flag. Returns false when out of range: the dialog opens again with the entries.
bool ApplyRasterFields(TPlatine& p, const TRasterFields& f);
