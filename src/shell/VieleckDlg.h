// SPDX-License-Identifier: GPL-3.0-or-later
// The regular polygon dialog: maps its fields to the core's polygon settings.
// Checking and inserting the polygon are the project's.
#pragma once

#include <optional>

#include <QDialog>

#include "objects/AutoPolygon.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class VieleckDlg : public QDialog {
  Q_OBJECT
 public:
  explicit VieleckDlg(QWidget* parent = nullptr);
  void SetFields(const TVieleckFields& f);
  TVieleckFields Fields() const;
  // OK with fields the polygon cannot take shows why and keeps the dialog open.
  void accept() override;

  TLaengenmass Einheit = lmMM;  // the panel's unit, in which the radius is typed

  QSpinBox* SE_Ecken = nullptr;
  QLineEdit* Radius_Edit = nullptr;
  QLabel* EinheitLabel = nullptr;
  QRadioButton* cb_innen = nullptr;
  QRadioButton* cb_aussen = nullptr;
  QLineEdit* Winkel_Edit = nullptr;
};

// Opens the dialog with the stored settings, lengths in the panel's unit; the
// settings of OK, or nothing when cancelled.
std::optional<TAutoPolygonSettings> RunVieleckDlg(QWidget* parent, TLaengenmass unit);
