// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>

namespace {
// Shows the core's messages, questions and file choices in modal Qt dialogs above parent_, so a
// call returns after the user has answered. Texts pass through FromCore on the way in, and answers
// go back as TAnswer or std::string.
QMessageBox::Icon IconOf(TPromptKind kind) {
  switch (kind) {
    case TPromptKind::Information: return QMessageBox::Information;
    case TPromptKind::Warning: return QMessageBox::Warning;
    case TPromptKind::Error: return QMessageBox::Critical;
    case TPromptKind::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// The core separates lines with CR (as the stored texts do); Qt wants LF.
QString FromCore(const std::string& s) {
  QString q = QString::fromStdString(s);
  // The pairs must go first: replacing single CRs before them would turn "A\r\nB" into "A\n\nB",
  // with an empty line.
  q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return q;
}
}  // namespace

void QtPrompts::Message(const std::string& caption, const std::string& text, TPromptKind kind) {
  QMessageBox box(IconOf(kind), FromCore(caption), FromCore(text), QMessageBox::Ok, parent_);
  box.exec();
}

TAnswer QtPrompts::Question(const std::string& caption, const std::string& text, bool cancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (cancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, FromCore(caption), FromCore(text), buttons, parent_);
  switch (box.exec()) {
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::Cancel: return TAnswer::Cancel;
    // Closing the box without a button counts as Cancel where Cancel was offered, otherwise as No.
    default: return cancel && box.clickedButton() == nullptr ? TAnswer::Cancel : TAnswer::No;
  }
}

void QtPrompts::Beep() { QApplication::beep(); }

// Returns an empty string when the user cancels, as does OpenFileName.
std::string QtPrompts::SaveFileName(const std::string& proposed, const std::string& filter) {
  return QFileDialog::getSaveFileName(parent_, QString(), FromCore(proposed), FromCore(filter)).toStdString();
}

std::string QtPrompts::OpenFileName(const std::string& folder, const std::string& filter) {
  return QFileDialog::getOpenFileName(parent_, QString(), FromCore(folder), FromCore(filter)).toStdString();
}
