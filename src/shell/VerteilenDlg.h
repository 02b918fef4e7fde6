// SPDX-License-Identifier: GPL-3.0-or-later
// The distribute dialog: one group per direction mapped to the core's
// distribute settings. Storing them and spreading the objects are the caller's.
#pragma once

#include <optional>

#include <QDialog>

#include "document/Arrange.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TVerteilenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TVerteilenDlg(QWidget* parent = nullptr);
  void SetSettings(const TDistributeSettings& s);
  TDistributeSettings Settings() const;

  struct TAxisControls {
    QCheckBox* On = nullptr;
    QComboBox* Mode = nullptr;
    QComboBox* Outline = nullptr;
    QComboBox* Calc = nullptr;
    QLineEdit* Val = nullptr;
    QComboBox* Unit = nullptr;
    QLabel* Picture = nullptr;
  };
  TAxisControls H, V;  // cb_Horz, cb_HMode, ... and their vertical twins

 private:
  void UpdateEnabled();
};

// Opens the dialog with `s`; the choices of OK, or nothing when cancelled.
std::optional<TDistributeSettings> RunVerteilenDlg(QWidget* parent, const TDistributeSettings& s);
