// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BackupDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/Texts.h"
#include "shell/QtText.h"

namespace {
constexpr Text3 txCaption{"Automatisch speichern", "Autosave", "Sauvegarde automatique"};
constexpr Text3 txAktiv{"&Änderungen regelmäßig speichern", "&Save changes regularly",
                        "&Sauver modifications régulièrement"};
constexpr Text3 txIntervall{"Intervall", "Interval", "Intervale"};
constexpr Text3 txMinuten{"Minuten", "minutes", "minutes"};
constexpr Text3 txCancel{"&Abbrechen", "&Cancel", "&Annuler"};
}  // namespace

BackupDlg::BackupDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QTr(txCaption));
  cb_Aktiv = new QCheckBox(QTr(txAktiv), this);
  auto* group = new QGroupBox(QTr(txIntervall), this);
  se_Intervall = new QSpinBox(group);
  se_Intervall->setRange(TAutosave::MinIntervall, TAutosave::MaxIntervall);
  auto* row = new QHBoxLayout(group);
  row->addWidget(se_Intervall);
  row->addWidget(new QLabel(QTr(txMinuten), group));
  row->addStretch(1);
  // The interval matters only while the autosave is on.
  connect(cb_Aktiv, &QCheckBox::toggled, se_Intervall, &QWidget::setEnabled);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QTr(txCancel));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addWidget(cb_Aktiv);
  top->addWidget(group);
  top->addWidget(buttons);
}

void BackupDlg::SetValues(const TAutosave& a) {
  cb_Aktiv->setChecked(a.Aktiv);
  se_Intervall->setValue(a.Intervall);
  se_Intervall->setEnabled(a.Aktiv);
}

TAutosave BackupDlg::Values(TAutosave a) const {
  a.Aktiv = cb_Aktiv->isChecked();
  a.Intervall = se_Intervall->value();
  return a;
}
