// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UnitField.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>

#include <algorithm>

namespace {
double Convert(double v, TLaengenmass from, TLaengenmass to) {
  if (from == to) return v;
  return to == lmINCH ? v / 25.4 : v * 25.4;
}
}  // namespace

UnitField::UnitField(QWidget* parent, double minMm, double maxMm, double stepMm, double stepInch, int decimals)
    : Edit(new QDoubleSpinBox(parent)), Units(new QComboBox(parent)), minMm_(minMm), maxMm_(maxMm),
      stepMm_(stepMm), stepInch_(stepInch) {
  Edit->setDecimals(decimals);
  Units->addItem("mm");
  Units->addItem("inch");
  SetLimits();
  QObject::connect(Units, &QComboBox::currentIndexChanged, Edit, [this] { UnitChanged(); });
}

void UnitField::SetLimits() {
  const double f = unit_ == lmINCH ? 1 / 25.4 : 1;
  Edit->setRange(minMm_ * f, maxMm_ * f);
  Edit->setSingleStep(unit_ == lmINCH ? stepInch_ : stepMm_);
}

void UnitField::UnitChanged() {
  const TLaengenmass now = Units->currentIndex() == 1 ? lmINCH : lmMM;
  if (now == unit_) return;
  const double v = Convert(Value(), unit_, now);
  unit_ = now;
  SetLimits();
  Show(v);
}

void UnitField::Show(double v) {
  exact_ = std::clamp(v, Edit->minimum(), Edit->maximum());
  Edit->setValue(exact_);
  shown_ = Edit->value();
}

void UnitField::Set(double value, TLaengenmass unit) {
  unit_ = unit;
  {
    const QSignalBlocker block(Units);
    Units->setCurrentIndex(unit == lmINCH ? 1 : 0);
  }
  SetLimits();
  Show(value);
}

double UnitField::Value() const { return Edit->value() == shown_ ? exact_ : Edit->value(); }

QHBoxLayout* UnitField::Row() const {
  auto* row = new QHBoxLayout;
  row->addWidget(Edit, 1);
  row->addWidget(Units);
  return row;
}
