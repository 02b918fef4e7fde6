// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Kachel_Dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/Help.h"
#include "shell/QtText.h"

namespace {
constexpr Text3 txCaption{"Kacheln", "Tile", "Etiquettes"};
constexpr Text3 txCount{"Anzahl Kacheln", "Number of tiles", "Nombre d'étiquettes"};
constexpr Text3 txDistance{"Abstand zwischen den Kacheln", "Distance between tiles", "Distance entre étiquettes"};
constexpr Text3 txAcross{"Horizontal:", "Horizontal:", "Horizontal :"};
constexpr Text3 txDown{"Vertikal:", "Vertical:", "Vertical :"};
constexpr Text3 txOk{"&OK", "&OK", "&OK"};
constexpr Text3 txCancel{"&Abbrechen", "&Cancel", "&Annuler"};

QSpinBox* CountBox(QWidget* parent, int v) {
  auto* s = new QSpinBox(parent);
  s->setRange(1, 20);
  s->setValue(v);
  return s;
}
}  // namespace

TKachel_Dlg::TKachel_Dlg(QWidget* parent, const TKachelFields& f) : QDialog(parent) {
  setWindowTitle(QTr(txCaption));
  setProperty("helpContext", int(hcDruckDlg));
  auto* count = new QGroupBox(QTr(txCount), this);
  auto* countForm = new QFormLayout(count);
  KachelX = CountBox(count, f.X);
  KachelY = CountBox(count, f.Y);
  countForm->addRow(QTr(txAcross), KachelX);
  countForm->addRow(QTr(txDown), KachelY);
  auto* gap = new QGroupBox(QTr(txDistance), this);
  auto* gapForm = new QFormLayout(gap);
  // General format, up to 8 digits.
  AbstandXEdit = new QLineEdit(QString::number(f.AbstandXMm, 'g', 8), gap);
  AbstandYEdit = new QLineEdit(QString::number(f.AbstandYMm, 'g', 8), gap);
  gapForm->addRow(QTr(txAcross) + " (mm)", AbstandXEdit);
  gapForm->addRow(QTr(txDown) + " (mm)", AbstandYEdit);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QTr(txOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(QTr(txCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addWidget(count);
  top->addWidget(gap);
  top->addWidget(buttons);
}

TKachelFields TKachel_Dlg::Fields() const {
  return {KachelX->value(), KachelY->value(), double(ParseNumber(AbstandXEdit->text().toStdString())),
          double(ParseNumber(AbstandYEdit->text().toStdString()))};
}
