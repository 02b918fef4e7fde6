// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Print_Dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QAction>

#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Rechteck.h"
#include "shell/Kachel_Dlg.h"
#include "shell/KorrekturDlg.h"
#include "shell/MainWindow.h"
#include "foundation/Paths.h"
#include "ShellTestApp.h"

namespace {

struct Fixture {
  struct AppFirst {
    AppFirst() { ShellTestApp(); }
  } app;  // a QPrinter needs the application
  QTemporaryDir dir;
  QPrinter printer{QPrinter::HighResolution};
  TProjekt projekt;
  int savedSprache = Sprache;
  Fixture() {
    Sprache = 1;
    projekt.Reset();
    projekt.Current()->Plattenname = "Front";
    projekt.Current()->SetPanelSize(5000, 5000);
    TPlatine* back = projekt.AddPanel();
    back->Plattenname = "Back";
    back->SetPanelSize(5000, 5000);
    back->DruckSpiegeln = true;
    back->DruckQuerformat = true;
    projekt.SetCurrent(0);
    projekt.SetFileName(dir.filePath("Box.fpl").toStdString());
    // A4 with 5 mm margins: 200 x 287 mm printable, 268 mm above the strip.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("Box.pdf"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                       QPageLayout::Millimeter));
  }
  ~Fixture() { Sprache = savedSprache; }
  TPlatine& Panel(int i) { return *projekt.PanelAt(i); }
};

int PdfPages(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray d = f.readAll();
  return int(d.count("/Type /Page\n") + d.count("/Type /Page ") + d.count("/Type /Page>"));
}

TEST(Print_Dlg, TabsLoadEachPanelAndControlsStoreIntoIt) {
  Fixture fx;
  TPrint_Dlg dlg(nullptr, fx.projekt, fx.printer);
  ASSERT_EQ(dlg.Tabs->count(), 2);
  EXPECT_EQ(dlg.Tabs->tabText(0), " Front ");
  EXPECT_EQ(dlg.Tabs->tabText(1), " Back ");
  EXPECT_TRUE(dlg.cb_Normal->isChecked());
  EXPECT_EQ(dlg.StatusSheets->text(), "1 page ");
  EXPECT_FALSE(dlg.cb_Schnittmarken->isEnabled());  // everything on one sheet
  EXPECT_FALSE(dlg.ed_LinkerRand->isEnabled());     // centred

  // 300 %: 2 x 2 sheets; crop marks and one-sheet printing become available.
  dlg.cb_Zoom->setChecked(true);
  dlg.S_Wert->setValue(300);
  EXPECT_DOUBLE_EQ(double(fx.Panel(0).DruckFaktor), 3.0);
  EXPECT_EQ(dlg.StatusSheets->text(), "4 pages");
  EXPECT_TRUE(dlg.cb_Schnittmarken->isEnabled());
  EXPECT_TRUE(dlg.cb_NurEinBlatt->isEnabled());
  EXPECT_FALSE(dlg.cb_BlattNr->isEnabled());
  dlg.cb_NurEinBlatt->setChecked(true);
  EXPECT_TRUE(dlg.cb_BlattNr->isEnabled());
  EXPECT_EQ(dlg.cb_BlattNr->maximum(), 4);
  EXPECT_EQ(dlg.StatusToPrint->text(), "1 page to print");
  dlg.CopySpin->setValue(3);
  dlg.RangeCombo->setCurrentIndex(1);  // the back panel adds its one sheet per copy
  EXPECT_EQ(dlg.StatusToPrint->text(), "6 pages to print");

  // The other tab shows the other panel's settings; the orientation goes to the printer.
  dlg.Tabs->setCurrentIndex(1);
  EXPECT_TRUE(dlg.cb_Spiegeln->isChecked());
  EXPECT_TRUE(dlg.cb_Querformat->isChecked());
  EXPECT_TRUE(dlg.cb_Original->isChecked());
  EXPECT_EQ(fx.printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_DOUBLE_EQ(double(fx.Panel(0).DruckFaktor), 3.0);  // the first panel keeps what it was given
}

TEST(Print_Dlg, MarginsMoveTheUncentredPrintAndResetRestores) {
  Fixture fx;
  TPrint_Dlg dlg(nullptr, fx.projekt, fx.printer);
  // Centred on 200 x 268 mm: 50 mm to the panel plus the 5 mm margin of the paper.
  EXPECT_EQ(dlg.ed_LinkerRand->text(), "55.0");
  dlg.cb_Mittig->setChecked(false);
  ASSERT_TRUE(dlg.ed_LinkerRand->isEnabled());
  dlg.ed_LinkerRand->setText("30");
  emit dlg.ed_LinkerRand->editingFinished();
  EXPECT_EQ(fx.Panel(0).DruckOffsetX, -1250);  // 25 mm into the printable area
  EXPECT_EQ(dlg.ed_LinkerRand->text(), "30.0");
  dlg.ResetBtn->click();
  EXPECT_TRUE(dlg.cb_Mittig->isChecked());
  EXPECT_EQ(dlg.ed_LinkerRand->text(), "55.0");
}

TEST(Print_Dlg, PrintsCopiesOfTheRangeIntoThePdf) {
  Fixture fx;
  TPrint_Dlg dlg(nullptr, fx.projekt, fx.printer);
  dlg.CopySpin->setValue(2);
  dlg.RangeCombo->setCurrentIndex(1);
  EXPECT_EQ(dlg.Print(), TPrintOutcome::Done);
  // Two copies of two panels, the second landscape: one PDF, four pages.
  EXPECT_EQ(PdfPages(fx.printer.outputFileName()), 4);
  EXPECT_EQ(dlg.Tabs->currentIndex(), 0);  // back on the tab it showed
}

TEST(Print_Dlg, TilesTurnTheRulersOff) {
  Fixture fx;
  TKachel_Dlg tiles(nullptr, KachelFieldsFromPanel(fx.Panel(0)));
  tiles.KachelX->setValue(3);
  tiles.AbstandXEdit->setText("2,5");
  ApplyKachelFields(fx.Panel(0), tiles.Fields());
  EXPECT_EQ(fx.Panel(0).KachelnX, 3);
  EXPECT_EQ(fx.Panel(0).KachelAbstand.X, 125);
  EXPECT_FALSE(fx.Panel(0).DruckLineale);
  TPrint_Dlg dlg(nullptr, fx.projekt, fx.printer);
  dlg.cb_Lineale->setChecked(true);
  EXPECT_FALSE(fx.Panel(0).DruckLineale);
  // 3 x 100 mm + 2 x 2.5 mm across 200 mm: two sheets.
  EXPECT_EQ(dlg.StatusSheets->text(), "2 pages");
}

TEST(Print_Dlg, CalibrationStaysOpenOutOfRange) {
  ShellTestApp();
  const int saved = Sprache;
  Sprache = 1;
  ScriptedPrompts prompts;
  SetAppPrompts(&prompts);
  TKorrekturDlg dlg(nullptr, {1.0, 1.0});
  EXPECT_EQ(dlg.HKorrektur->text(), "1.00000");
  dlg.HKorrektur->setText("1,3");
  dlg.open();
  dlg.accept();
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].text, "Please enter values from 0.8 to 1.2");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_DOUBLE_EQ(dlg.Value().X, 1.0);
  dlg.HKorrektur->setText("1,01");
  dlg.VKorrektur->setText("0.995");
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(dlg.Value().X, 1.01);
  EXPECT_DOUBLE_EQ(dlg.Value().Y, 0.995);
  SetAppPrompts(nullptr);
  Sprache = saved;
}

TEST(Print_Dlg, FilePrintMarksTheProjectModifiedAndOpensTheDialog) {
  ShellTestApp();
  QTemporaryDir dir;
  SetUserDirForTests(dir.path().toStdString());
  ScriptedPrompts prompts;
  SetAppPrompts(&prompts);
  {
    MainWindow w;
    QAction* print = w.Action("actPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
    TPlatine* p = w.CurrentPanel();
    p->AddObject(std::make_unique<TRechteck>());
    p->SelectAll();
    w.Projekt().SetModified(false);
    int tabs = -1;
    QTimer::singleShot(0, [&] {
      if (auto* dlg = qobject_cast<TPrint_Dlg*>(QApplication::activeModalWidget())) {
        tabs = dlg->Tabs->count();
        dlg->reject();
      }
    });
    print->trigger();
    EXPECT_EQ(tabs, 1);
    EXPECT_TRUE(w.Projekt().Modified());
    EXPECT_FALSE(p->HasSelection());
  }
  SetAppPrompts(nullptr);
  SetUserDirForTests("");
}

}  // namespace
