// SPDX-License-Identifier: GPL-3.0-or-later
// Panel properties: limits, what the dialog shows and what OK writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ShellTestApp.h"
#include "document/Frontplatte.h"
#include "shell/ColourButton.h"
#include "shell/PlatinenDlg.h"

namespace {

TEST(PlatinenModel, SizesMustLieWithinTenAndSixHundredMillimetres) {
  struct Case {
    double w, h;
    TLaengenmass wu, hu;
    bool ok;
  } cases[] = {
      {5, 300, lmMM, lmMM, false},     {10, 600, lmMM, lmMM, true},    {9.9, 100, lmMM, lmMM, false},
      {100, 600.1, lmMM, lmMM, false}, {0.39, 100, lmINCH, lmMM, false}, // 9.9 mm
      {23.6, 23.6, lmINCH, lmINCH, true},                                // 599.4 mm
      {23.7, 100, lmINCH, lmMM, false},                                  // 602 mm
  };
  for (const Case& k : cases) {
    TPlatinenFields f;
    f.Breite = k.w;
    f.Hoehe = k.h;
    f.BreiteEinheit = k.wu;
    f.HoeheEinheit = k.hu;
    EXPECT_EQ(PlatinenSizesValid(f), k.ok) << k.w << " x " << k.h;
  }
}

TEST(PlatinenModel, FieldsShowSizesInTheirUnitsAndOkWritesThemBack) {
  TPlatine p;
  p.SetPanelSize(7500, 5000);
  p.BreiteEinheit = lmINCH;
  p.Plattenname = "Front";
  TPlatinenFields f = PlatinenFieldsFromPanel(p);
  EXPECT_NEAR(f.Breite, 150 / 25.4, 1e-9);
  EXPECT_NEAR(f.Hoehe, 100, 1e-9);
  EXPECT_EQ(f.BreiteEinheit, lmINCH);
  EXPECT_EQ(f.HoeheEinheit, lmMM);

  f.Breite = 4;                      // inch
  f.Hoehe = 700;                     // beyond the limit: held to 600 mm
  f.Name = std::string(38, 'x') + "äöü";  // 41 characters
  f.VerlaufStil = 9;
  f.Farbe = RGB(1, 2, 3);
  ApplyPlatinenFields(p, f, false);
  EXPECT_TRUE(!p.CanUndo());
  EXPECT_NEAR(double(p.Breite), 4 * 25.4 * 50, 1e-6);
  EXPECT_NEAR(double(p.Hoehe), 600 * 50, 1e-6);
  // Einheit follows the width's unit; each field keeps its own.
  EXPECT_EQ(p.Einheit(), lmINCH);
  EXPECT_EQ(p.BreiteEinheit, lmINCH);
  EXPECT_EQ(p.HoeheEinheit, lmMM);
  EXPECT_EQ(p.Plattenname, std::string(38, 'x') + "äö");
  EXPECT_EQ(p.PlattenVerlaufStil, 4);
  EXPECT_EQ(p.StoredFrontplattenFarbe(), RGB(1, 2, 3));
  ApplyPlatinenFields(p, f, true);
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
}

TEST(PlatinenDlg, UnitChangeConvertsTheValueAndGradientColourFollowsTheStyle) {
  ShellTestApp();
  PlatinenDlg dlg;
  TPlatinenFields f;
  f.Name = "Front";
  f.Breite = 127;
  f.Hoehe = 100;
  dlg.SetFields(f);
  // The gradient colour and its label show only for a gradient.
  auto* form = qobject_cast<QFormLayout*>(dlg.VerlaufFarbeBtn->parentWidget()->layout());
  ASSERT_NE(form, nullptr);
  QWidget* label = form->labelForField(dlg.VerlaufFarbeBtn);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(dlg.VerlaufFarbeBtn->isHidden());
  EXPECT_TRUE(label->isHidden());
  dlg.xEinheit->setCurrentIndex(1);
  EXPECT_NEAR(dlg.xAbmessung->value(), 5.0, 1e-9);
  dlg.cb_Farbstil->setCurrentIndex(2);
  EXPECT_FALSE(dlg.VerlaufFarbeBtn->isHidden());
  EXPECT_FALSE(label->isHidden());
  TPlatinenFields back = dlg.Fields();
  EXPECT_EQ(back.BreiteEinheit, lmINCH);
  EXPECT_EQ(back.HoeheEinheit, lmMM);
  EXPECT_EQ(back.VerlaufStil, 2);
  EXPECT_EQ(back.Name, "Front");
  // Back to mm: the value returns (one decimal shown).
  dlg.xEinheit->setCurrentIndex(0);
  EXPECT_NEAR(dlg.xAbmessung->value(), 127, 1e-9);
}

TEST(PlatinenDlg, OkOnUntouchedSizesKeepsThemExactly) {
  ShellTestApp();
  // The fields show one decimal: 160 mm is "6.3" inch, 123.45 mm is "123.5".
  struct Case {
    Extended breite, hoehe;
    TLaengenmass unit;
  } cases[] = {{8000, 5000, lmINCH}, {6172.5, 3333, lmMM}};
  for (const Case& c : cases) {
    TPlatine p;
    p.SetPanelSize(c.breite, c.hoehe);
    p.BreiteEinheit = p.HoeheEinheit = c.unit;
    PlatinenDlg dlg;
    dlg.SetFields(PlatinenFieldsFromPanel(p));
    // A unit there and back is no edit either.
    dlg.yEinheit->setCurrentIndex(c.unit == lmINCH ? 0 : 1);
    dlg.yEinheit->setCurrentIndex(c.unit == lmINCH ? 1 : 0);
    ApplyPlatinenFields(p, dlg.Fields(), false);
    EXPECT_NEAR(double(p.Breite), double(c.breite), 1e-6);
    EXPECT_NEAR(double(p.Hoehe), double(c.hoehe), 1e-6);
  }
  // What the user types is what counts.
  TPlatine p;
  p.SetPanelSize(8000, 5000);
  p.BreiteEinheit = lmINCH;
  PlatinenDlg dlg;
  dlg.SetFields(PlatinenFieldsFromPanel(p));
  dlg.xAbmessung->setValue(6.5);
  ApplyPlatinenFields(p, dlg.Fields(), false);
  EXPECT_NEAR(double(p.Breite), 6.5 * 25.4 * 50, 1e-6);
}

}  // namespace
