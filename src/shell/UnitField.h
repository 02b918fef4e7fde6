// SPDX-License-Identifier: GPL-3.0-or-later
// A length field with its unit list (mm, inch): changing the unit converts the
// value and moves the limits and the step to the new unit. The field shows few
// decimals; until the user edits it, Value() is the exact value behind the
// rounded display, so confirming an untouched dialog changes nothing.
#pragma once

#include "foundation/Geometry.h"

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QWidget;

class UnitField {
 public:
  UnitField(QWidget* parent, double minMm, double maxMm, double stepMm, double stepInch, int decimals);
  void Set(double value, TLaengenmass unit);
  double Value() const;
  TLaengenmass Unit() const { return unit_; }
  // The field and its unit list side by side, for a form row.
  QHBoxLayout* Row() const;

  QDoubleSpinBox* Edit;
  QComboBox* Units;

 private:
  void UnitChanged();
  void SetLimits();
  void Show(double v);
  double minMm_, maxMm_, stepMm_, stepInch_;
  double exact_ = 0, shown_ = 0;
  TLaengenmass unit_ = lmMM;
};
