// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Polygon.h"

namespace {
constexpr const char* kPolygon = "Polygon";
// The French default of older files; shown as the common name.
constexpr const char* kPolygone = "Polygone";
}  // namespace

TPolygon::TPolygon() { Geschlossen = false; }

std::string TPolygon::GetTypeName() { return kPolygon; }

std::string TPolygon::GetName() {
  if (Name.empty() || Name == kPolygone) Name = kPolygon;
  return Name;
}

std::string TPolygon::GetInfoText() { return NodeCountText(); }
