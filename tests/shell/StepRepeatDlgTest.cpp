// SPDX-License-Identifier: GPL-3.0-or-later
// Step-and-repeat dialog: millimetres in the fields, world units out; OK with
// settings the core refuses warns and keeps the dialog open.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>

#include "ShellTestApp.h"
#include "foundation/Prompts.h"
#include "shell/StepRepeatDlg.h"

TEST(StepRepeatDlg, FieldsInMillimetresAndOnlyTheChosenLayoutEnabled) {
  ShellTestApp();
  TStepRepeatDlg dlg;
  TStepRepeat s;
  s.Circular = true;
  s.Count = 8;
  s.Centre = {1250, -500};
  s.StepDeg = 45;
  dlg.SetSettings(s);
  EXPECT_DOUBLE_EQ(dlg.CentreXEdit->value(), 25);
  EXPECT_FALSE(dlg.RowsEdit->isEnabled());
  EXPECT_TRUE(dlg.AngleEdit->isEnabled());
  dlg.GridBtn->setChecked(true);
  dlg.PitchXEdit->setValue(12.5);
  EXPECT_TRUE(dlg.RowsEdit->isEnabled());
  EXPECT_FALSE(dlg.CountEdit->isEnabled());
  const TStepRepeat r = dlg.Settings();
  EXPECT_FALSE(r.Circular);
  EXPECT_NEAR(double(r.Pitch.X), 625, 1e-9);
  EXPECT_EQ(r.Count, 8);
  EXPECT_NEAR(double(r.Centre.Y), -500, 1e-9);
}

TEST(StepRepeatDlg, OkWithoutASecondPlaceWarnsAndStaysOpen) {
  ShellTestApp();
  ScriptedPrompts prompts;
  SetAppPrompts(&prompts);
  struct Case { bool circular; int rows, columns; double angle; bool accepted; } cases[] = {
      {false, 1, 1, 90, false}, {false, 1, 3, 90, true}, {true, 1, 1, 0, false}, {true, 1, 1, 30, true}};
  for (const Case& k : cases) {
    prompts.log.clear();
    TStepRepeatDlg dlg;
    (k.circular ? dlg.CircleBtn : dlg.GridBtn)->setChecked(true);
    dlg.RowsEdit->setValue(k.rows);
    dlg.ColumnsEdit->setValue(k.columns);
    dlg.AngleEdit->setValue(k.angle);
    dlg.accept();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, k.accepted) << k.circular << k.rows << k.columns;
    EXPECT_EQ(prompts.log.size(), k.accepted ? 0u : 1u);
  }
  SetAppPrompts(nullptr);
}
