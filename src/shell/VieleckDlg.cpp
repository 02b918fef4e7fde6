// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/VieleckDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "foundation/Texts.h"
#include "shell/QtText.h"

namespace {
constexpr Text3 txCaption{"Regelmäßiges Vieleck", "Regular polygon", "Polygone régulier"};
constexpr Text3 txEcken{"Ecken", "Corners", "Sommets"};
constexpr Text3 txRadius{"Radius", "Radius", "Rayon"};
constexpr Text3 txInnen{"Innenradius", "Inner radius", "Rayon intérieur"};
constexpr Text3 txAussen{"Außenradius", "Outer radius", "Rayon extérieur"};
constexpr Text3 txWinkel{"Startwinkel (°)", "Start angle (°)", "Angle de départ (°)"};
}  // namespace

VieleckDlg::VieleckDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QTr(txCaption));
  auto* form = new QFormLayout;
  SE_Ecken = new QSpinBox(this);
  SE_Ecken->setRange(AutoPolygonMinCorners, AutoPolygonMaxCorners);
  form->addRow(QTr(txEcken), SE_Ecken);
  auto* radiusRow = new QHBoxLayout;
  Radius_Edit = new QLineEdit(this);
  EinheitLabel = new QLabel(this);
  radiusRow->addWidget(Radius_Edit);
  radiusRow->addWidget(EinheitLabel);
  form->addRow(QTr(txRadius), radiusRow);
  cb_innen = new QRadioButton(QTr(txInnen), this);
  cb_aussen = new QRadioButton(QTr(txAussen), this);
  form->addRow(cb_innen);
  form->addRow(cb_aussen);
  Winkel_Edit = new QLineEdit(this);
  form->addRow(QTr(txWinkel), Winkel_Edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(buttons);
}

void VieleckDlg::SetFields(const TVieleckFields& f) {
  SE_Ecken->setValue(f.Ecken);
  Radius_Edit->setText(QString::fromStdString(f.Radius));
  EinheitLabel->setText(QString::fromStdString(f.EinheitLabel));
  cb_innen->setChecked(f.Innen);
  cb_aussen->setChecked(!f.Innen);
  Winkel_Edit->setText(QString::fromStdString(f.Winkel));
}

TVieleckFields VieleckDlg::Fields() const {
  TVieleckFields f;
  f.Ecken = SE_Ecken->value();
  f.Radius = Radius_Edit->text().toStdString();
  f.EinheitLabel = EinheitLabel->text().toStdString();
  f.Innen = cb_innen->isChecked();
  f.Winkel = Winkel_Edit->text().toStdString();
  return f;
}

void VieleckDlg::accept() {
  const std::string why = VieleckFieldsError(Fields(), Einheit);
  if (why.empty()) {
    QDialog::accept();
    return;
  }
  AppPrompts().Message(VieleckErrorCaption(), why, TPromptKind::Warning);
}

std::optional<TAutoPolygonSettings> RunVieleckDlg(QWidget* parent, TLaengenmass unit) {
  VieleckDlg dlg(parent);
  dlg.Einheit = unit;
  dlg.SetFields(VieleckFieldsFromSettings(LoadAutoPolygonSettings(Settings()), unit));
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return VieleckSettingsFromFields(dlg.Fields(), unit);
}
