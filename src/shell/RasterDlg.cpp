// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RasterDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "document/Frontplatte.h"
#include "shell/ColourButton.h"
#include "shell/QtText.h"
#include "shell/UnitField.h"

namespace {
// Edits a panel's grid: capture pitch, colour, visibility and origin. The dialog itself does not
// touch the panel; SetFields and Fields move a TRasterFields in and out of the controls.
// RunRasterDlg reads these fields from the panel, shows the dialog and applies the result,
// repeating until the values are accepted or the user cancels.
constexpr Text3 txCaption{"Raster", "Grid", "Grille"};
constexpr Text3 txGridGroup{"Raster / Fang", "Grid / capture", "Grille / capture"};
constexpr Text3 txCapture{"Fang", "Capture", "Capture"};
constexpr Text3 txColour{"Rasterfarbe", "Grid colour", "Couleur de la grille"};
constexpr Text3 txShow{"Raster anzeigen", "Show grid", "Afficher la grille"};
constexpr Text3 txOrigin{"Ursprung", "Origin", "Origine"};
constexpr Text3 txOriginX{"Ursprung X", "Origin X", "Origine X"};
constexpr Text3 txOriginY{"Ursprung Y", "Origin Y", "Origine Y"};
}  // namespace

RasterDlg::RasterDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QTr(txCaption));
  auto* grid = new QGroupBox(QTr(txGridGroup), this);
  auto* gridForm = new QFormLayout(grid);
  // Pitch 0.1 ... 100 mm with four decimals; origin 0 ... 600 mm.
  FangEdit = std::make_unique<UnitField>(grid, 0.1, 100, 0.1, 0.0025, 4);
  RasterFarbeBtn = new ColourButton(grid);
  cb_Sichtbar = new QCheckBox(QTr(txShow), grid);
  gridForm->addRow(QTr(txCapture), FangEdit->Row());
  gridForm->addRow(QTr(txColour), RasterFarbeBtn);
  gridForm->addRow(cb_Sichtbar);

  auto* origin = new QGroupBox(QTr(txOrigin), this);
  auto* originForm = new QFormLayout(origin);
  // Both axes use the same limits and steps; change them together.
  UrsprungX = std::make_unique<UnitField>(origin, 0, 600, 1, 0.125, 3);
  UrsprungY = std::make_unique<UnitField>(origin, 0, 600, 1, 0.125, 3);
  originForm->addRow(QTr(txOriginX), UrsprungX->Row());
  originForm->addRow(QTr(txOriginY), UrsprungY->Row());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addWidget(grid);
  top->addWidget(origin);
  top->addWidget(buttons);
}

// Defined here because destroying the UnitField objects held by smart pointers needs the complete
// type, which this file includes.
RasterDlg::~RasterDlg() = default;

// A length goes in together with its unit, so the dialog reopens in the unit the user had chosen
// for that field.
void RasterDlg::SetFields(const TRasterFields& f) {
  FangEdit->Set(f.Fang, f.FangEinheit);
  UrsprungX->Set(f.UrsprungX, f.XEinheit);
  UrsprungY->Set(f.UrsprungY, f.YEinheit);
  RasterFarbeBtn->SetColour(f.RasterFarbe);
  cb_Sichtbar->setChecked(f.Sichtbar);
}

// The reverse of SetFields; a new field has to be added to both, or its value is lost when the
// dialog is shown again.
TRasterFields RasterDlg::Fields() const {
  TRasterFields f;
  f.Fang = FangEdit->Value();
  f.FangEinheit = FangEdit->Unit();
  f.UrsprungX = UrsprungX->Value();
  f.XEinheit = UrsprungX->Unit();
  f.UrsprungY = UrsprungY->Value();
  f.YEinheit = UrsprungY->Unit();
  f.RasterFarbe = RasterFarbeBtn->Colour();
  f.Sichtbar = cb_Sichtbar->isChecked();
  return f;
}

bool RunRasterDlg(QWidget* parent, TPlatine& p) {
  // Kept outside the loop so that the entries outlive the dialog, which is built anew in each
  // round.
  TRasterFields f = RasterFieldsFromPanel(p);
  for (;;) {
    RasterDlg dlg(parent);
    dlg.SetFields(f);
    // Cancel ends the loop in any round and returns false without applying the entries.
    if (dlg.exec() != QDialog::Accepted) return false;
    f = dlg.Fields();
    // Out of range: the dialog comes back with what was entered.
    if (ApplyRasterFields(p, f)) return true;
  }
}
