// SPDX-License-Identifier: GPL-3.0-or-later
// The cut-out dialog under the offscreen platform: its fields map to the core
// parameters both ways and every change reaches the preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "shell/SchalttafelDlg.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_shell";
  static char* argv[] = {name, nullptr};
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static QApplication app(argc, argv);
  return app;
}

class SchalttafelDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    saved_ = Sprache;
    Sprache = 1;
  }
  void TearDown() override { Sprache = saved_; }
  int saved_ = 0;
};

TEST_F(SchalttafelDlgTest, DefaultsShowTheFirstDinSizeAndItsPreview) {
  TSchalttafelDlg dlg;
  EXPECT_EQ(dlg.ed_Name->text(), "Panel cut");
  EXPECT_TRUE(dlg.cb_DIN->isChecked());
  EXPECT_EQ(dlg.ed_Ausschnittbreite->text(), "22.20");
  EXPECT_FALSE(dlg.ed_Ausschnittbreite->isEnabled());
  ASSERT_NE(dlg.Preview->Cutout(), nullptr);
  dlg.cb_DINBreite->setCurrentText("96");
  EXPECT_EQ(dlg.ed_Ausschnittbreite->text(), "92.00");
  EXPECT_EQ(dlg.ed_UserBreite->text(), "96");
  // The preview sits centred on its 30000 x 30000 panel.
  const TWorldRect b = dlg.Preview->Cutout()->GetBounds();
  EXPECT_NEAR(double((b.Left + b.Right) / 2), 15000, 1);
}

TEST_F(SchalttafelDlgTest, FieldsMapToParametersBothWays) {
  TSchalttafelParams p = SchalttafelDefaults();
  p.Name = "Meter";
  p.DIN = false;
  p.RahmenStyle = 1;
  p.UserBreite = "40,5";
  p.UserHoehe = "30";
  p.AusschnittStyle = 0;
  p.AusschnittBreite = "20";
  p.AusschnittHoehe = "10";
  p.Fraeser = "2.5";
  p.ObenUnten = true;
  p.AbstandSenkrecht = "25";
  p.DMSenkrecht = "3.2";
  p.LinksRechts = false;
  p.DMWaagerecht = "3";
  TSchalttafelDlg dlg;
  dlg.SetParams(p);
  const TSchalttafelParams q = dlg.Params();
  EXPECT_EQ(q.Name, p.Name);
  EXPECT_FALSE(q.DIN);
  EXPECT_EQ(q.UserBreite, "40,5");
  EXPECT_EQ(q.AusschnittHoehe, "10");
  EXPECT_EQ(q.Fraeser, "2.5");
  EXPECT_EQ(q.DMSenkrecht, "3.2");
  EXPECT_EQ(q.DMWaagerecht, "3");
  EXPECT_TRUE(q.ObenUnten);
  EXPECT_TRUE(dlg.ed_AbstandSenkrecht->isEnabled());
  EXPECT_FALSE(dlg.ed_AbstandWaagerecht->isEnabled());
  EXPECT_EQ(dlg.Preview->Cutout()->MemberCount(), 4u);  // cut, frame, two holes
}

TEST_F(SchalttafelDlgTest, ChoicesFollowTheCoreRules) {
  TSchalttafelDlg dlg;
  dlg.cb_RahmenStyle->setCurrentIndex(2);  // a round frame leaves DIN
  EXPECT_FALSE(dlg.cb_DIN->isChecked());
  EXPECT_TRUE(dlg.ed_UserHoehe->isHidden());
  dlg.cb_RahmenStyle->setCurrentIndex(1);
  dlg.cb_LinksRechts->setChecked(true);
  dlg.cb_AusschnittStyle->setCurrentIndex(1);
  EXPECT_TRUE(dlg.ed_Ausschnitthoehe->isHidden());
  dlg.cb_DIN->setChecked(true);  // DIN: rectangle, no holes
  EXPECT_EQ(dlg.cb_AusschnittStyle->currentIndex(), 0);
  EXPECT_FALSE(dlg.cb_LinksRechts->isChecked());

  // A tool too wide for the opening: no preview, the reason shown.
  dlg.cb_User->setChecked(true);
  dlg.ed_Ausschnittbreite->setText("2");
  emit dlg.ed_Ausschnittbreite->textEdited("2");
  dlg.FraeserSpin->setValue(3);
  EXPECT_EQ(dlg.Preview->Cutout(), nullptr);
  EXPECT_TRUE(dlg.FehlerLabel->text().contains("cannot cut"));
  dlg.FraeserSpin->setValue(1);
  EXPECT_NE(dlg.Preview->Cutout(), nullptr);
  EXPECT_TRUE(dlg.FehlerLabel->text().isEmpty());
}

TEST_F(SchalttafelDlgTest, DefaultFileIsLoadedWhenPresent) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Default.cut").toStdString();
  TSchalttafelDlg dlg;
  dlg.LoadDefaults(path);  // missing: the form stays
  EXPECT_TRUE(dlg.cb_DIN->isChecked());
  TSchalttafelParams p = SchalttafelDefaults();
  p.DIN = false;
  p.Name = "Saved";
  p.UserBreite = "50";
  ASSERT_TRUE(SaveCutFile(path, p));
  dlg.LoadDefaults(path);
  EXPECT_EQ(dlg.ed_Name->text(), "Saved");
  EXPECT_EQ(dlg.ed_UserBreite->text(), "50");
  EXPECT_TRUE(dlg.cb_User->isChecked());
}

}  // namespace
