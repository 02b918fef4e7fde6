// Shared by the record fuzz targets: the bytes of an object's record, so a
// read-write-read cycle can be checked for stability.
#pragma once

#include <cstdint>
#include <vector>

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
