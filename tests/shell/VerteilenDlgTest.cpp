// SPDX-License-Identifier: GPL-3.0-or-later
// Distribute dialog: the fields carry every choice both ways, and only the
// controls that count for the choices made can be used.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "ShellTestApp.h"
#include "shell/VerteilenDlg.h"

TEST(VerteilenDlg, FieldsCarryTheSettingsBothWays) {
  ShellTestApp();
  TVerteilenDlg dlg;
  TDistributeSettings s;
  s.H = {false, 2, 1, 1, "42,5", 1};
  s.V = {true, 0, 0, 2, "7", 0};
  dlg.SetSettings(s);
  const TDistributeSettings r = dlg.Settings();
  for (auto [a, b] : {std::pair{&r.H, &s.H}, std::pair{&r.V, &s.V}}) {
    EXPECT_EQ(a->On, b->On);
    EXPECT_EQ(a->Mode, b->Mode);
    EXPECT_EQ(a->Outline, b->Outline);
    EXPECT_EQ(a->Calc, b->Calc);
    EXPECT_EQ(a->Val, b->Val);
    EXPECT_EQ(a->Unit, b->Unit);
  }
  // The vertical group names its own edges.
  EXPECT_NE(dlg.H.Mode->itemText(1), dlg.V.Mode->itemText(1));
  EXPECT_EQ(dlg.property("helpContext").toInt(), 2600);
}

TEST(VerteilenDlg, ControlsFollowTheCheckBoxAndTheCalculation) {
  ShellTestApp();
  TVerteilenDlg dlg;
  struct Case { bool on; int calc; bool choices, value; } cases[] = {
      {true, 0, true, false}, {true, 1, true, true}, {true, 2, true, true}, {false, 2, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.on << "/" << k.calc);
    dlg.V.On->setChecked(k.on);
    dlg.V.Calc->setCurrentIndex(k.calc);
    EXPECT_EQ(dlg.V.Mode->isEnabled(), k.choices);
    EXPECT_EQ(dlg.V.Outline->isEnabled(), k.choices);
    EXPECT_EQ(dlg.V.Calc->isEnabled(), k.choices);
    EXPECT_EQ(dlg.V.Val->isEnabled(), k.value);
    EXPECT_EQ(dlg.V.Unit->isEnabled(), k.value);
    EXPECT_TRUE(dlg.H.Mode->isEnabled());  // the other group keeps its own state
  }
}
