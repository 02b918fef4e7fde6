// SPDX-License-Identifier: GPL-3.0-or-later
// The printer calibration: a horizontal and a vertical factor (0.8 ... 1.2)
// that stretch every print, for printers that do not print true to scale.
#pragma once

#include <QDialog>

#include "output/Print.h"

class QLineEdit;

class TKorrekturDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TKorrekturDlg(QWidget* parent, TKorrektur current);
  // The factors taken by OK (the old ones otherwise).
  TKorrektur Value() const { return value_; }
  void accept() override;

  QLineEdit* HKorrektur = nullptr;
  QLineEdit* VKorrektur = nullptr;

 private:
  TKorrektur value_;
};
