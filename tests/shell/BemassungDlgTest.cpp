// SPDX-License-Identifier: GPL-3.0-or-later
// The dimension dialogs: the length dialog moves the second point on OK as one
// undo step, the defaults dialog shows and takes the defaults, and the
// dimension mode asks for them first while the settings say so.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ShellTestApp.h"
#include "document/Commands.h"
#include "document/EditCommands.h"
#include "document/Editor.h"
#include "document/Frontplatte.h"
#include "document/ModeCommands.h"
#include "document/View.h"
#include "foundation/Paths.h"
#include "shell/BemassungDlg.h"
#include "objects/Bt_Text.h"
#include "shell/ColourButton.h"
#include "shell/ObjectDialogs.h"

namespace {

template <class Dlg>
void WhenShown(const std::function<void(Dlg&)>& act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<Dlg*>(w); dlg && dlg->isVisible()) return act(*dlg);
    ADD_FAILURE() << "no dialog shown";
  });
}

void Press(QDialog& dlg, const char* button) { dlg.findChild<QPushButton*>(button)->click(); }

class BemassungDlgTest : public ::testing::Test {
 protected:
  BemassungDlgTest() {
    ShellTestApp();
    SetUserDirForTests(dir.path().toStdString());
    saved = AppMassVorgaben();
  }
  ~BemassungDlgTest() override {
    AppMassVorgaben() = saved;
    SetUserDirForTests("");
  }
  QTemporaryDir dir;
  TMassVorgaben saved;
};

TEST_F(BemassungDlgTest, PropertiesOfADimensionAreItsLengthDialogAsOneUndoStep) {
  TPlatine p;
  TPanelView v{p};
  TEditor e{&v};
  e.EditProperties = [&p](TBauteil& b) { return EditObjectDialog(nullptr, &p, b); };
  auto owned = std::make_unique<TBemassung>();
  owned->Punkte = {{0, 0}, {5000, 0}, {2500, -1000}};
  owned->Update();
  auto* b = static_cast<TBemassung*>(p.AddObject(std::move(owned)));
  p.SetSelected(b, true);
  WhenShown<BemassungDlg>([](BemassungDlg& dlg) {
    EXPECT_EQ(dlg.Mass_Edit->text(), "100");
    EXPECT_EQ(dlg.EinheitLabel->text(), "mm");
    dlg.Mass_Edit->setText("0");
    Press(dlg, "OKBtn");
  });
  EXPECT_TRUE(EditSelectedProperties(e));
  EXPECT_NEAR(double(b->Punkte.Punkt2.X), 0.5, 1e-9);  // 0.01 mm at least
  EXPECT_EQ(b->MassText()->Text, "0.01");
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);

  WhenShown<BemassungDlg>([](BemassungDlg& dlg) {
    dlg.Mass_Edit->setText("50");
    Press(dlg, "CancelBtn");
  });
  EXPECT_FALSE(EditSelectedProperties(e));
  EXPECT_NEAR(double(b->Punkte.Punkt2.X), 0.5, 1e-9);
  EXPECT_EQ(p.UndoStack().UndoCount(), 1u);
}

TEST_F(BemassungDlgTest, DefaultsDialogShowsTakesAndStoresTheDefaults) {
  AppMassVorgaben() = TMassVorgaben{};
  AppMassVorgaben().MassFontHoehe = 2.5L;
  WhenShown<MassOptionenDlg>([](MassOptionenDlg& dlg) {
    EXPECT_DOUBLE_EQ(dlg.HoeheEdit->value(), 2.5);
    EXPECT_TRUE(dlg.cb_Auto->isChecked());
    EXPECT_FALSE(dlg.ColorPanel->isVisible());  // only for a colour of one's own
    dlg.cb_User->setChecked(true);
    EXPECT_TRUE(dlg.ColorPanel->isVisible());
    dlg.ColorPanel->SetColour(clRed);
    dlg.HoeheEdit->setValue(4.2);
    dlg.BreiteEdit->setValue(0.3);
    dlg.cb_Dialog->setChecked(false);
    Press(dlg, "OKBtn");
  });
  EXPECT_TRUE(RunMassOptionenDlg(nullptr));
  const TMassVorgaben& v = AppMassVorgaben();
  EXPECT_NEAR(double(v.MassFontHoehe), 4.2, 1e-9);
  EXPECT_FALSE(v.MassAutoFarbe);
  EXPECT_EQ(v.MassFarbe, clRed);
  EXPECT_NEAR(double(v.MassStiftBreite), 0.3, 1e-9);
  EXPECT_FALSE(v.MassDialogZeigen);
  // Written to the settings file: a fresh read finds them.
  TMassVorgaben read;
  read.Load(Settings());
  EXPECT_NEAR(double(read.MassFontHoehe), 4.2, 1e-9);
  EXPECT_EQ(read.MassFarbe, clRed);

  WhenShown<MassOptionenDlg>([](MassOptionenDlg& dlg) {
    dlg.HoeheEdit->setValue(9);
    Press(dlg, "CancelBtn");
  });
  EXPECT_FALSE(RunMassOptionenDlg(nullptr));
  EXPECT_NEAR(double(AppMassVorgaben().MassFontHoehe), 4.2, 1e-9);
}

TEST_F(BemassungDlgTest, DimensionModeAsksForTheDefaultsFirstWhileTheSettingsSaySo) {
  TPlatine p;
  TPanelView v{p};
  TEditor e{&v};
  TCommandTable t;
  AddModeCommands(t, [&e] { return &e; });
  AttachDimensions(nullptr, t, [&e] { return &e; });
  ASSERT_NE(t.Find("actVorgabenBemassung"), nullptr);

  AppMassVorgaben().MassDialogZeigen = true;
  WhenShown<MassOptionenDlg>([](MassOptionenDlg& dlg) { Press(dlg, "CancelBtn"); });
  t.Execute("actModeBemassung");
  EXPECT_EQ(e.EditMode(), emStandard);

  WhenShown<MassOptionenDlg>([](MassOptionenDlg& dlg) { Press(dlg, "OKBtn"); });
  t.Execute("actModeBemassung");
  EXPECT_EQ(e.EditMode(), emBemassung);

  e.SetEditMode(emStandard);
  AppMassVorgaben().MassDialogZeigen = false;
  t.Execute("actModeBemassung");  // no dialog this time
  EXPECT_EQ(e.EditMode(), emBemassung);
}

}  // namespace
