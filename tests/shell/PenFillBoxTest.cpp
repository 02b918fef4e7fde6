// SPDX-License-Identifier: GPL-3.0-or-later
// The pen and fill boxes as the user drives them in the main window: tool
// buttons and the saved list, changes reaching the selection as one undo
// step, and the saved sets' file written on close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "ShellTestApp.h"
#include "document/Projekt.h"
#include "foundation/CustomColours.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Rechteck.h"
#include "shell/ColorPanel.h"
#include "shell/Fontbox.h"
#include "shell/FuellDlg.h"
#include "shell/MainWindow.h"
#include "shell/SetListPanel.h"
#include "shell/SidePanel.h"
#include "shell/Stiftbox.h"

namespace {

TStiftParams Pen(const std::string& name, TStiftTool tool, std::int32_t breite) {
  TStiftParams p;
  p.Name = name;
  p.Tool = tool;
  p.Breite = breite;
  return p;
}

class PenFillBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShellTestApp();
    SetUserDirForTests(dir.path().toStdString());
    SetAppPrompts(&prompts);
    TStiftbox::Stiftliste().Sets.clear();
    ASSERT_TRUE(QDir(dir.path()).mkpath("Settings"));
    IniFile ini(StiftSetsFilePath());
    TStiftSets sets;
    sets.Sets = {Pen("fine", stStift, 5), Pen("cutter 2", stFraeser, 100), Pen("cutter 3", stFraeser, 150)};
    ASSERT_TRUE(sets.Save(ini));
  }
  void TearDown() override {
    TStiftbox::Stiftliste().Sets.clear();
    SetAppPrompts(nullptr);
    SetUserDirForTests("");
  }
  // A window with one selected rectangle and one that is not selected.
  void OpenWithRectangles() {
    w = std::make_unique<MainWindow>();
    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    p = w->CurrentPanel();
    sel = p->AddObject(std::make_unique<TRechteck>());
    other = p->AddObject(std::make_unique<TRechteck>());
    p->SelectWhere([&](TBauteil& b) { return &b == sel; }, false);
    w->Side()->ShowBox(TSideBox::Stift);
  }
  QTemporaryDir dir;
  ScriptedPrompts prompts;
  std::unique_ptr<MainWindow> w;
  TPlatine* p = nullptr;
  TBauteil *sel = nullptr, *other = nullptr;
};

TEST_F(PenFillBoxTest, MillingButtonMillsTheSelectionAndShowsOnlyMillingSets) {
  OpenWithRectangles();
  auto* box = qobject_cast<TStiftbox*>(w->Side()->Box(TSideBox::Stift));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Stiftliste_->List->count(), 1);  // the pen sets only
  EXPECT_TRUE(box->ColorPanel->isVisible());
  EXPECT_FALSE(p->CanUndo());

  QTest::mouseClick(box->sb_Fraesen, Qt::LeftButton);
  EXPECT_TRUE(sel->Fraesen);
  EXPECT_FALSE(other->Fraesen);
  EXPECT_EQ(w->CurrentSets().Stift.Farbe, clGray);
  EXPECT_EQ(w->CurrentSets().Stift.Pattern, ptDurchgezogen);
  EXPECT_EQ(p->StiftParams.Tool, stFraeser);
  EXPECT_EQ(box->Stiftliste_->List->count(), 2);
  EXPECT_FALSE(box->ColorPanel->isVisible());
  EXPECT_FALSE(box->StyleCombo->isVisible());
  // The font box hands the cutter on, not the pen it showed before.
  auto* font = qobject_cast<TFontbox*>(w->Side()->Box(TSideBox::Font));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->AktFont().Stift.Tool, stFraeser);

  // A saved set applies all four pen attributes.
  QListWidget* list = box->Stiftliste_->List;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(box->AktStift().Name, "cutter 3");
  EXPECT_DOUBLE_EQ(box->BreiteEdit->value(), 3.0);
  EXPECT_EQ(sel->GetStiftParams().Breite, 150);
  p->Undo();
  p->Undo();
  EXPECT_FALSE(p->CanUndo());
  EXPECT_FALSE(p->Bauteile[0]->Fraesen);
}

TEST_F(PenFillBoxTest, WidthFieldStopsAtTheLimitAndSetsAreWrittenOnClose) {
  OpenWithRectangles();
  auto* box = qobject_cast<TStiftbox*>(w->Side()->Box(TSideBox::Stift));
  ASSERT_NE(box, nullptr);
  EXPECT_DOUBLE_EQ(box->BreiteEdit->maximum(), double(kMaxStiftBreite) / 50);
  box->BreiteEdit->setValue(1.5);
  EXPECT_EQ(sel->GetStiftParams().Breite, 75);
  EXPECT_EQ(p->StiftParams.Breite, 75);

  QTest::mouseClick(box->Stiftliste_->addBtn, Qt::LeftButton);
  QLineEdit* edit = box->Stiftliste_->Edit;
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->text().toStdString(), TStiftbox::Stiftliste().Sets[0].Name);
  edit->setText("my pen");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(edit->isVisible());
  // Deleting the last row leaves the new last row selected.
  QListWidget* list = box->Stiftliste_->List;
  ASSERT_EQ(list->count(), 2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  prompts.answers.push_back(TAnswer::Yes);
  QTest::mouseClick(box->Stiftliste_->DelBtn, Qt::LeftButton);
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(box->Stiftliste_->DelBtn->isEnabled());

  w->close();
  w.reset();
  IniFile ini(StiftSetsFilePath());
  EXPECT_EQ(ini.ReadInteger("Stifte", "Anzahl", -1), 3);
  EXPECT_EQ(ini.ReadString("Stift0", "Name", ""), "my pen");
  EXPECT_EQ(ini.ReadInteger("Stift0", "Breite", -1), 75);
  EXPECT_FALSE(ini.SectionExists("Stift3"));
}

TEST_F(PenFillBoxTest, FillStylesShowTheirSwatchesAndSwapAppliesTheWholeFill) {
  OpenWithRectangles();
  auto* box = qobject_cast<TFuellDlg*>(w->Side()->Box(TSideBox::Fuell));
  ASSERT_NE(box, nullptr);
  w->Side()->ShowBox(TSideBox::Fuell);
  // The box shows the selected rectangle's fill: none.
  ASSERT_EQ(sel->GetFuellparams().Style, bsClear);
  EXPECT_EQ(box->StyleCombo->currentIndex(), 1);
  EXPECT_FALSE(box->ColorPanel->isVisible());
  box->StyleCombo->setCurrentIndex(0);
  EXPECT_EQ(sel->GetFuellparams().Style, bsSolid);
  EXPECT_TRUE(box->ColorPanel->isVisible());
  EXPECT_FALSE(box->VerlaufPanel->isVisible());

  box->StyleCombo->setCurrentIndex(1);  // "No fill"
  EXPECT_FALSE(box->ColorPanel->isVisible());
  EXPECT_EQ(sel->GetFuellparams().Style, bsClear);
  EXPECT_EQ(w->CurrentSets().Fuellung.Style, bsClear);

  box->StyleCombo->setCurrentIndex(8);  // horizontal gradient
  EXPECT_TRUE(box->ColorPanel->isVisible());
  EXPECT_TRUE(box->VerlaufPanel->isVisible());
  EXPECT_TRUE(box->SwapBtn->isVisible());
  box->ColorPanel->SetFarbe(clRed);
  box->VerlaufPanel->SetFarbe(clBlue);
  // The selected rectangle's fill is changed behind the box's back: the swap sets all four.
  TFuellparams other;
  other.Style = bsCross;
  sel->ApplyFuellparams(other);
  QTest::mouseClick(box->SwapBtn, Qt::LeftButton);
  const TFuellparams f = sel->GetFuellparams();
  EXPECT_EQ(f.Farbe, clBlue);
  EXPECT_EQ(f.VerlaufFarbe, clRed);
  EXPECT_EQ(f.Style, bsSolid);
  EXPECT_EQ(f.VerlaufStyle, fsHVerlauf);
  EXPECT_EQ(box->ColorPanel->Farbe(), clBlue);
  EXPECT_EQ(p->FuellParams.VerlaufFarbe, clRed);
  // The font box hands the new fill on with its next change.
  auto* font = qobject_cast<TFontbox*>(w->Side()->Box(TSideBox::Font));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->AktFont().Fuellung.Farbe, clBlue);
  int steps = 0;
  while (p->Undo()) ++steps;
  EXPECT_EQ(steps, 6);  // three styles, two colours, the swap
}

TEST_F(PenFillBoxTest, SelectingAnObjectShowsItsPenAndFill) {
  OpenWithRectangles();
  auto* pen = qobject_cast<TStiftbox*>(w->Side()->Box(TSideBox::Stift));
  auto* fill = qobject_cast<TFuellDlg*>(w->Side()->Box(TSideBox::Fuell));
  ASSERT_TRUE(pen && fill);
  TStiftParams s = Pen("", stGravierer, 20);
  other->ApplyStiftParams(s);
  TFuellparams f;
  f.Style = bsVertical;
  f.Farbe = clRed;
  other->ApplyFuellparams(f);
  p->SelectWhere([&](TBauteil& b) { return &b == other; }, false);
  EXPECT_EQ(pen->AktStift().Tool, stGravierer);
  EXPECT_TRUE(pen->sb_Gravieren->isChecked());
  EXPECT_DOUBLE_EQ(pen->BreiteEdit->value(), 0.4);
  EXPECT_EQ(fill->StyleCombo->currentIndex(), int(bsVertical));
  EXPECT_EQ(fill->ColorPanel->Farbe(), clRed);
  EXPECT_EQ(p->FuellParams.Style, bsVertical);  // new objects take it
  EXPECT_FALSE(p->CanUndo());
}

TEST_F(PenFillBoxTest, ColourDialogReadsAndWritesTheCustomColours) {
  std::ofstream(ColorsFilePath()) << "ColorC=FF0000\n";
  QColor seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    poll.stop();
    seen = QColorDialog::customColor(2);
    QColorDialog::setCustomColor(5, QColor(0, 0, 255));
    d->setCurrentColor(QColor(0, 255, 0));
    d->accept();
  });
  poll.start(10);
  const auto chosen = ChooseColour(nullptr, clBlack);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, TColor(0x00FF00));
  EXPECT_EQ(seen, QColor(255, 0, 0));
  const TCustomColours file = LoadCustomColours(ColorsFilePath());
  EXPECT_EQ(file[2], clRed);
  EXPECT_EQ(file[5], clBlue);
}

}  // namespace
