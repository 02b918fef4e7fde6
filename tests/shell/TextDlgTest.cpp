// SPDX-License-Identifier: GPL-3.0-or-later
// The text dialog as the core asks for it: what the user types reaches the
// caller on OK, nothing on Cancel; captions follow the language.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ShellTestApp.h"
#include "document/TextModel.h"
#include "foundation/Geometry.h"
#include "shell/TextDlg.h"

namespace {

// Acts on the dialog once it is shown.
void WhenShown(const std::function<void(TTXT_Dlg&)>& act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<TTXT_Dlg*>(w); dlg && dlg->isVisible()) return act(*dlg);
    ADD_FAILURE() << "no text dialog shown";
  });
}

TEST(TextDlg, TypedTextComesBackOnOkAndNothingOnCancel) {
  ShellTestApp();
  QWidget parent;
  InstallTextDialog(&parent);
  std::string text = "alt";
  WhenShown([](TTXT_Dlg& dlg) {
    EXPECT_EQ(dlg.TextEdit->text(), "alt");
    EXPECT_EQ(dlg.TextEdit->maxLength(), int(TextEditLength));
    dlg.TextEdit->setText(QString::fromUtf8("Lautstärke"));
    dlg.OKBtn->click();
  });
  EXPECT_TRUE(AskText(text));
  EXPECT_EQ(text, "Lautstärke");

  WhenShown([](TTXT_Dlg& dlg) {
    dlg.TextEdit->setText("verworfen");
    dlg.CancelBtn->click();
  });
  EXPECT_FALSE(AskText(text));
  EXPECT_EQ(text, "Lautstärke");
  SetTextDialog({});
}

TEST(TextDlg, CaptionsFollowTheLanguage) {
  ShellTestApp();
  const int saved = Sprache;
  Sprache = 2;
  TTXT_Dlg fr;
  EXPECT_EQ(fr.windowTitle(), QString::fromUtf8("Propriétés texte"));
  EXPECT_EQ(fr.CancelBtn->text(), "&Annuler");
  EXPECT_EQ(fr.Label3->text(), "Texte:");
  Sprache = 1;
  TTXT_Dlg en;
  EXPECT_EQ(en.windowTitle(), "Properties text");
  EXPECT_EQ(en.CancelBtn->text(), "&Cancel");
  Sprache = saved;
}

}  // namespace
