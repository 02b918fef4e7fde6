// SPDX-License-Identifier: GPL-3.0-or-later
// TPolygon: a free node outline, open while drawn, closed when finished.
#pragma once

#include "objects/Bt_Rechteck.h"

class TPolygon : public TRechteck {
 public:
  TPolygon();
  const char* ClassName() const override { return "TPolygon"; }

  std::string GetTypeName() override;
  std::string GetName() override;
  std::string GetInfoText() override;
};
