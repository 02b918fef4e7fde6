// SPDX-License-Identifier: GPL-3.0-or-later
// The arc dialog: one list of the three arc styles. The rule of what OK does
// is the core's (ApplyBogenDlg).
#pragma once

#include <QDialog>

class QComboBox;
class TBogen;

class TBogenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TBogenDlg(QWidget* parent = nullptr);
  QComboBox* cb_Style = nullptr;
};

// The arc's properties command: shows its style, applies the chosen one on OK.
// True on OK.
bool RunBogenDialog(QWidget* parent, TBogen& arc);
