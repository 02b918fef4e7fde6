// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BemassungDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "document/Commands.h"
#include "document/Editor.h"
#include "foundation/Paths.h"
#include "shell/ColourButton.h"
#include "shell/QtText.h"

namespace {

QDialogButtonBox* OkCancel(QDialog* dlg, const TMassDlgTexts& t) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(t.Abbrechen));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  return buttons;
}

QDoubleSpinBox* MmSpin(QWidget* parent, double lo, double hi, const char* name) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(name);
  s->setRange(lo, hi);
  s->setSingleStep(0.1);
  s->setDecimals(1);
  s->setSuffix(" mm");
  return s;
}

}  // namespace

BemassungDlg::BemassungDlg(QWidget* parent) : QDialog(parent) {
  const TMassDlgTexts t = MassDlgTexts();
  setWindowTitle(QString::fromStdString(t.LaengeCaption));
  Label2 = new QLabel(QString::fromStdString(t.Wert), this);
  Mass_Edit = new QLineEdit(this);
  Mass_Edit->setObjectName("Mass_Edit");
  EinheitLabel = new QLabel(this);
  EinheitLabel->setObjectName("EinheitLabel");
  auto* row = new QHBoxLayout;
  row->addWidget(Label2);
  row->addWidget(Mass_Edit, 1);
  row->addWidget(EinheitLabel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(OkCancel(this, t));
}

MassOptionenDlg::MassOptionenDlg(QWidget* parent) : QDialog(parent) {
  const TMassDlgTexts t = MassDlgTexts();
  setWindowTitle(QString::fromStdString(t.OptionenCaption));
  auto* font = new QGroupBox(QString::fromStdString(t.Font), this);
  FontCombo = new QFontComboBox(font);
  FontCombo->setObjectName("FontCombo");
  FontCombo->setFontFilters(QFontComboBox::ScalableFonts);
  HoeheEdit = MmSpin(font, MassMinHoehe, MassMaxHoehe, "HoeheEdit");
  auto* fontRow = new QHBoxLayout(font);
  fontRow->addWidget(FontCombo, 1);
  fontRow->addWidget(HoeheEdit);

  auto* colour = new QGroupBox(QString::fromStdString(t.Farbe), this);
  cb_Auto = new QRadioButton(QString::fromStdString(t.Automatisch), colour);
  cb_Auto->setObjectName("cb_Auto");
  cb_User = new QRadioButton(QString::fromStdString(t.Benutzer), colour);
  cb_User->setObjectName("cb_User");
  ColorPanel = new ColourButton(colour);
  ColorPanel->setObjectName("ColorPanel");
  auto* colourRow = new QHBoxLayout(colour);
  colourRow->addWidget(cb_Auto);
  colourRow->addWidget(cb_User);
  colourRow->addWidget(ColorPanel);
  // The colour field is there only for a colour of the user's own.
  connect(cb_User, &QRadioButton::toggled, ColorPanel, &QWidget::setVisible);

  auto* pen = new QGroupBox(QString::fromStdString(t.Stiftbreite), this);
  BreiteEdit = MmSpin(pen, 0, MassMaxBreite, "BreiteEdit");
  auto* penRow = new QHBoxLayout(pen);
  penRow->addWidget(BreiteEdit);
  penRow->addStretch(1);

  cb_Dialog = new QCheckBox(QString::fromStdString(t.DialogZeigen), this);
  cb_Dialog->setObjectName("cb_Dialog");
  auto* top = new QVBoxLayout(this);
  top->addWidget(font);
  top->addWidget(colour);
  top->addWidget(pen);
  top->addWidget(cb_Dialog);
  top->addWidget(OkCancel(this, t));
}

void MassOptionenDlg::SetFields(const TMassOptionenFelder& f) {
  FontCombo->setCurrentFont(QFont(QString::fromStdString(f.FontName)));
  HoeheEdit->setValue(QString::fromStdString(f.Hoehe).toDouble());
  cb_Auto->setChecked(f.Auto);
  cb_User->setChecked(!f.Auto);
  ColorPanel->setVisible(!f.Auto);
  ColorPanel->SetColour(f.Farbe);
  BreiteEdit->setValue(QString::fromStdString(f.Breite).toDouble());
  cb_Dialog->setChecked(f.DialogZeigen);
}

TMassOptionenFelder MassOptionenDlg::Fields() const {
  TMassOptionenFelder f;
  f.FontName = FontCombo->currentFont().family().toStdString();
  f.Hoehe = QString::number(HoeheEdit->value(), 'f', 1).toStdString();
  f.Auto = cb_Auto->isChecked();
  f.Farbe = ColorPanel->Colour();
  f.Breite = QString::number(BreiteEdit->value(), 'f', 1).toStdString();
  f.DialogZeigen = cb_Dialog->isChecked();
  return f;
}

bool RunBemassungDlg(QWidget* parent, TBemassung& b) {
  BemassungDlg dlg(parent);
  dlg.Mass_Edit->setText(QString::fromStdString(MassLengthText(b)));
  dlg.EinheitLabel->setText(QString::fromStdString(MassUnitText(b)));
  if (dlg.exec() != QDialog::Accepted) return false;
  ApplyMassLength(b, dlg.Mass_Edit->text().toStdString());
  return true;
}

bool RunMassOptionenDlg(QWidget* parent) {
  MassOptionenDlg dlg(parent);
  dlg.SetFields(MassOptionenFromVorgaben(AppMassVorgaben()));
  if (dlg.exec() != QDialog::Accepted) return false;
  AppMassVorgaben() = MassVorgabenFromOptionen(dlg.Fields());
  AppMassVorgaben().Save(Settings());
  return true;
}

void AttachDimensions(QWidget* parent, TCommandTable& commands, std::function<TEditor*()> editor) {
  AppMassVorgaben().Load(Settings());
  TCommand defaults;
  defaults.Name = "actVorgabenBemassung";
  defaults.Caption = Text3{"&Bemaßungsvorgaben...", "&Measure defaults...", "&Mesures par defaut..."};
  defaults.Run = [parent] { RunMassOptionenDlg(parent); };
  commands.Add(std::move(defaults));
  commands.SetHandler("actModeBemassung", [parent, editor] {
    TEditor* e = editor();
    if (!e) return;
    const bool ask = AppMassVorgaben().MassDialogZeigen;
    e->SetEditMode(!ask || RunMassOptionenDlg(parent) ? emBemassung : emStandard);
  });
}
