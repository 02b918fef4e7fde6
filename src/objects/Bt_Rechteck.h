// SPDX-License-Identifier: GPL-3.0-or-later
// TRechteck: a closed node outline. Drawn with the mouse it has four corners
// (top-left, top-right, bottom-right, bottom-left); later edits free them.
#pragma once

#include "objects/Bt_Linie.h"

class TRechteck : public TLinie {
 public:
  TRechteck();
  const char* ClassName() const override { return "TRechteck"; }

  bool HitTest(TPoint device, Canvas& c) override;
  void BuildStepPoints(TPointBuffer& out, double step) const override;
  bool CanDeleteNode() override { return NodeCount() > 3; }
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  std::string GetTypeName() override;
  std::string GetName() override;
  std::string GetInfoText() override;

 protected:
  // "<n> Knoten" / "<n> Points".
  std::string NodeCountText() const;
};
