// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KorrekturDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/Prompts.h"
#include "foundation/Help.h"
#include "shell/QtText.h"

namespace {
constexpr Text3 txCaption{"Druckerkalibrierung", "Printer calibration", "Calibration imprimante"};
constexpr Text3 txInfo{"Manche Drucker müssen kalibriert werden, damit sie exakt maßstäblich drucken.",
                       "Some printers may need a calibration, to produce printouts that are exactly true to scale.",
                       "Certaines imprimantes doivent être calibrées pour imprimer exactement à l'échelle."};
constexpr Text3 txHorizontal{"Horizontal (X):", "Horizontal (X):", "Horizontal (X) :"};
constexpr Text3 txVertical{"Vertikal (Y)", "Vertical (Y)", "Vertical (Y)"};
constexpr Text3 txOk{"&OK", "&OK", "&OK"};
constexpr Text3 txCancel{"&Abbrechen", "&Cancel", "&Annuler"};
constexpr Text3 txReset{"&Zurücksetzen", "&Reset", "&Réinitialiser"};

QString Five(double v) { return QString::number(v, 'f', 5); }
}  // namespace

TKorrekturDlg::TKorrekturDlg(QWidget* parent, TKorrektur current) : QDialog(parent), value_(current) {
  setWindowTitle(QTr(txCaption));
  setProperty("helpContext", int(hcDruckDlg));
  auto* info = new QLabel(QTr(txInfo), this);
  info->setWordWrap(true);
  HKorrektur = new QLineEdit(Five(current.X), this);
  HKorrektur->setObjectName("HKorrektur");
  VKorrektur = new QLineEdit(Five(current.Y), this);
  VKorrektur->setObjectName("VKorrektur");
  auto* form = new QFormLayout;
  form->addRow(QTr(txHorizontal), HKorrektur);
  form->addRow(QTr(txVertical), VKorrektur);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QTr(txOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(QTr(txCancel), QDialogButtonBox::RejectRole);
  QPushButton* reset = buttons->addButton(QTr(txReset), QDialogButtonBox::ResetRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TKorrekturDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(reset, &QPushButton::clicked, this, [this] {
    HKorrektur->setText(Five(1));
    VKorrektur->setText(Five(1));
  });
  auto* top = new QVBoxLayout(this);
  top->addWidget(info);
  top->addLayout(form);
  top->addWidget(buttons);
}

void TKorrekturDlg::accept() {
  const std::string refused = CheckKorrektur(HKorrektur->text().toStdString(), VKorrektur->text().toStdString(), value_);
  if (!refused.empty()) {
    AppPrompts().Message(Tr(txProgramCaption), refused, TPromptKind::Warning);
    return;  // stays open
  }
  QDialog::accept();
}
