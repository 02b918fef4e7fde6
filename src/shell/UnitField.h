// A length field with its unit list (mm, inch): changing the unit converts the
// value and moves the limits and the step to the new unit.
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
  double minMm_, maxMm_, stepMm_, stepInch_;
  TLaengenmass unit_ = lmMM;
};
