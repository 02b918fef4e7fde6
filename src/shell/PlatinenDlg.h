// SPDX-License-Identifier: GPL-3.0-or-later
// Front panel -> Properties: name, size with units, colour and gradient.
#pragma once

#include <memory>

#include <QDialog>

#include "document/PlatinenModel.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class ColourButton;
class TPlatine;
class UnitField;

class PlatinenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit PlatinenDlg(QWidget* parent = nullptr);
  ~PlatinenDlg() override;
  void SetFields(const TPlatinenFields& f);
  TPlatinenFields Fields() const;

  QLineEdit* NameEdit = nullptr;
  QDoubleSpinBox* xAbmessung = nullptr;
  QDoubleSpinBox* yAbmessung = nullptr;
  QComboBox* xEinheit = nullptr;
  QComboBox* yEinheit = nullptr;
  QComboBox* cb_Farbstil = nullptr;
  ColourButton* FarbeBtn = nullptr;
  ColourButton* VerlaufFarbeBtn = nullptr;

 public slots:
  void accept() override;

 private:
  void ShowColours();
  std::unique_ptr<UnitField> x_, y_;
};

// Runs the dialog for the panel; OK writes it (with an undo snapshot when
// `snapshot`). Returns whether OK was chosen.
bool RunPlatinenDlg(QWidget* parent, TPlatine& p, bool snapshot);
