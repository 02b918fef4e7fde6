// SPDX-License-Identifier: GPL-3.0-or-later
// Options -> Grid: snap pitch, grid colour and visibility, user origin.
#pragma once

#include <memory>

#include <QDialog>

#include "document/RasterModel.h"

class QCheckBox;
class ColourButton;
class TPlatine;
class UnitField;

class RasterDlg : public QDialog {
  Q_OBJECT
 public:
  explicit RasterDlg(QWidget* parent = nullptr);
  ~RasterDlg() override;
  void SetFields(const TRasterFields& f);
  TRasterFields Fields() const;

  std::unique_ptr<UnitField> FangEdit, UrsprungX, UrsprungY;
  ColourButton* RasterFarbeBtn = nullptr;
  QCheckBox* cb_Sichtbar = nullptr;
};

// Runs the dialog until its entries are in range or it is cancelled.
bool RunRasterDlg(QWidget* parent, TPlatine& p);
