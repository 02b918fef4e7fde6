// SPDX-License-Identifier: GPL-3.0-or-later
// Regular polygon dialog: OK with fields the polygon cannot take says why and
// keeps the dialog open; good fields close it.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "ShellTestApp.h"
#include "foundation/Prompts.h"
#include "shell/VieleckDlg.h"

TEST(VieleckDlg, OkWithARadiusItCannotTakeWarnsAndStaysOpen) {
  ShellTestApp();
  ScriptedPrompts prompts;
  SetAppPrompts(&prompts);
  struct Case {
    const char* radius;
    bool accepted;
  };
  for (const Case& c : {Case{"abc", false}, Case{"0", false}, Case{"5000", false}, Case{"25", true}}) {
    SCOPED_TRACE(c.radius);
    prompts.log.clear();
    VieleckDlg dlg;
    dlg.SetFields(VieleckFieldsFromSettings({}, lmMM));
    dlg.Radius_Edit->setText(c.radius);
    dlg.accept();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    ASSERT_EQ(prompts.log.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) { EXPECT_EQ(prompts.log[0].kind, TPromptKind::Warning); }
  }
  SetAppPrompts(nullptr);
}
