// SPDX-License-Identifier: GPL-3.0-or-later
// The text dialog: one edit field for the text of a label. What it shows and
// what OK writes are the core's rules (document/TextModel.h).
#pragma once

#include <string>

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TPlatine;
class TTextLabel;

class TTXT_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TTXT_Dlg(QWidget* parent = nullptr);
  QFrame* Bevel1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* TextEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

// Shows the dialog with `text`; true on OK, with the edited text in `text`.
bool RunTextDialog(QWidget* parent, std::string& text);
// Makes the dialog the one the core asks for texts (the text tool, the
// properties command), parented to `parent`.
void InstallTextDialog(QWidget* parent);
// The properties command of a text on the panel; true on OK.
bool EditTextLabel(QWidget* parent, TPlatine& p, TTextLabel& t);
