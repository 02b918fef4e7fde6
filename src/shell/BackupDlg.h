// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Autosave: switch the autosave on or off and set its interval.
#pragma once

#include <QDialog>

#include "document/Autosave.h"

class QCheckBox;
class QSpinBox;

class BackupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit BackupDlg(QWidget* parent = nullptr);
  void SetValues(const TAutosave& a);
  // Aktiv and Intervall as entered, on top of `a`.
  TAutosave Values(TAutosave a) const;

  QCheckBox* cb_Aktiv = nullptr;
  QSpinBox* se_Intervall = nullptr;
};
