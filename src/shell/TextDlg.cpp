// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TextDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/TextModel.h"

TTXT_Dlg::TTXT_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TXT_Dlg");
  setWindowTitle(QString::fromStdString(TextDlgCaption()));
  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::StyledPanel);
  Label3 = new QLabel(QString::fromStdString(TextDlgLabelCaption()), Bevel1);
  TextEdit = new QLineEdit(Bevel1);
  TextEdit->setObjectName("TextEdit");
  TextEdit->setMaxLength(int(TextEditLength));
  TextEdit->setMinimumWidth(320);
  Label3->setBuddy(TextEdit);
  auto* inner = new QVBoxLayout(Bevel1);
  inner->addWidget(Label3);
  inner->addWidget(TextEdit);

  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QString::fromStdString(TextDlgCancelCaption()), this);
  CancelBtn->setObjectName("CancelBtn");
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);

  auto* top = new QVBoxLayout(this);
  top->addWidget(Bevel1);
  top->addLayout(buttons);
}

void TTXT_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (TextEdit->isEnabled()) {
    TextEdit->setFocus();
    TextEdit->selectAll();
  }
}

bool RunTextDialog(QWidget* parent, std::string& text) {
  TTXT_Dlg dlg(parent);
  dlg.TextEdit->setText(QString::fromStdString(text));
  if (dlg.exec() != QDialog::Accepted) return false;
  text = dlg.TextEdit->text().toStdString();
  return true;
}

void InstallTextDialog(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  SetTextDialog([owner](std::string& text) { return RunTextDialog(owner.data(), text); });
}

bool EditTextLabel(QWidget* parent, TPlatine& p, TTextLabel& t) {
  std::string text = TextDialogEntry(t);
  if (!RunTextDialog(parent, text)) return false;
  ApplyTextDialog(p, t, text);
  return true;
}
