// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the record fuzz targets: the bytes of an object's record, so a
// read-write-read cycle can be checked for stability.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Canvas.h"
#include "foundation/Stream.h"
#include "objects/Bauteil.h"

inline std::vector<std::uint8_t> StoreRecord(TBauteil& b) {
  TMemoryStream m;
  {
    TWriter w(m);
    b.WriteRecord(w);
  }
  return m.Bytes();
}

// The usual panel zoom: 10 world units a device pixel.
inline void PanelZoom(Canvas& c) {
  c.SetMapMode(TMapMode::Anisotropic);
  c.SetWindowExt(10, 10);
  c.SetViewportExt(1, 1);
}
