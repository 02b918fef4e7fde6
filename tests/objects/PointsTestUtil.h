// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "objects/Bauteil.h"

// The object's points at its own curve step, in a fresh buffer.
inline TPointBuffer Built(TBauteil& b) {
  TPointBuffer p;
  b.BuildPoints(p);
  return p;
}
