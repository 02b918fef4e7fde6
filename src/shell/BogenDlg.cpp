// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BogenDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "objects/Bt_Bogen.h"

TBogenDlg::TBogenDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(BogenDlgCaption()));
  auto* box = new QGroupBox(QString::fromStdString(BogenDlgGroupCaption()), this);
  cb_Style = new QComboBox(box);
  for (const auto& item : BogenStyleItems()) cb_Style->addItem(QString::fromStdString(item));
  (new QVBoxLayout(box))->addWidget(cb_Style);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(BogenDlgCancelCaption()));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addWidget(box);
  top->addWidget(buttons);
}

bool RunBogenDialog(QWidget* parent, TBogen& arc) {
  TBogenDlg dlg(parent);
  dlg.cb_Style->setCurrentIndex(arc.Stil);
  if (dlg.exec() != QDialog::Accepted) return false;
  ApplyBogenDlg(arc, dlg.cb_Style->currentIndex());
  return true;
}
