// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt message boxes behind the core's prompts: answers and line breaks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "ShellTestApp.h"
#include "shell/QtPrompts.h"

namespace {

// Presses `button` in the next message box and records what it showed.
struct BoxPresser {
  explicit BoxPresser(QMessageBox::StandardButton b) : button(b) {}
  QMessageBox::StandardButton button;
  QString text, title;
  int buttons = 0;
  void Arm() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      title = box->windowTitle();
      buttons = int(box->buttons().size());
      box->button(button)->click();
    });
  }
};

TEST(QtPrompts, QuestionsReturnTheButtonPressed) {
  ShellTestApp();
  QtPrompts prompts;
  struct Case {
    bool cancel;
    QMessageBox::StandardButton press;
    TAnswer answer;
    int buttons;
  } cases[] = {
      {false, QMessageBox::Yes, TAnswer::Yes, 2},
      {false, QMessageBox::No, TAnswer::No, 2},
      {true, QMessageBox::Cancel, TAnswer::Cancel, 3},
      {true, QMessageBox::No, TAnswer::No, 3},
  };
  for (const Case& k : cases) {
    BoxPresser press{k.press};
    press.Arm();
    EXPECT_EQ(prompts.Question("Caption", "Really?", k.cancel), k.answer);
    EXPECT_EQ(press.buttons, k.buttons);
    EXPECT_EQ(press.title, "Caption");
  }
}

TEST(QtPrompts, MessagesShowCoreLineBreaksAsLines) {
  ShellTestApp();
  QtPrompts prompts;
  BoxPresser press{QMessageBox::Ok};
  press.Arm();
  prompts.Message("Version", "Fiel created with version 3,115\r. Current version is 3,05.", TPromptKind::Warning);
  EXPECT_EQ(press.text, "Fiel created with version 3,115\n. Current version is 3,05.");
}

}  // namespace
