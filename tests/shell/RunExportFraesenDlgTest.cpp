// SPDX-License-Identifier: GPL-3.0-or-later
// The HPGL machine export dialog maps its widgets to the export model: boxes
// enable and rebuild, the cutter follows the smallest hole, tree nodes select
// and modify objects of the panel copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "document/Frontplatte.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Rechteck.h"
#include "output/Fraesen.h"
#include "shell/ExportFraesenDlg.h"

namespace {

// One application object per process: reuse the one another test made.
void EnsureApp() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_shell";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

class ExportFraesenDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    saved_ = Sprache;
    Sprache = 1;
    TPlatine& p = model_.Panel();
    p.Breite = 5000;
    p.Hoehe = 5000;
    for (Extended d : {150.0L, 125.0L}) {
      auto h = std::make_unique<TBohrung>();
      h->Mittelpunkt = {1000 + d * 4, 1000};
      h->Durchmesser = d;
      p.Bauteile.push_back(std::move(h));
    }
    auto r = std::make_unique<TRechteck>();
    for (TWorldPoint q : {TWorldPoint{100, 100}, {900, 100}, {900, 600}, {100, 600}}) r->AddNode(q);
    r->SetStiftBreite(50);
    r->SetStiftTool(stFraeser);
    outline_ = r.get();
    p.Bauteile.push_back(std::move(r));
  }
  void TearDown() override { Sprache = saved_; }
  QStringList Roots(const TExportFraesenDlg& d) const {
    QStringList names;
    for (int i = 0; i < d.JobTree->topLevelItemCount(); ++i) names << d.JobTree->topLevelItem(i)->text(0);
    return names;
  }

  TFraesExport model_;
  TRechteck* outline_ = nullptr;
  int saved_ = 0;
};

TEST_F(ExportFraesenDlgTest, BoxesRebuildTheJobTree) {
  TExportFraesenDlg dlg(nullptr, model_, "/x/Demo.fpl");
  dlg.show();
  EXPECT_EQ(Roots(dlg), (QStringList{"Drilling 2.5mm", "Drilling 3mm", "Milling 1mm"}));
  EXPECT_EQ(dlg.JobTree->topLevelItem(1)->childCount(), 1);
  EXPECT_TRUE(dlg.cb_Fraesen->isEnabled());
  EXPECT_FALSE(dlg.cb_Gravieren->isEnabled());
  EXPECT_TRUE(dlg.cb_BohrungenFraesen->isEnabled());
  EXPECT_FALSE(dlg.seDiameter->isEnabled());
  EXPECT_TRUE(dlg.OkBtn->isEnabled());

  dlg.cb_Bohren->click();
  EXPECT_EQ(Roots(dlg), (QStringList{"Milling 1mm"}));
  EXPECT_FALSE(dlg.cb_BohrungenFraesen->isEnabled());
  dlg.cb_Fraesen->click();
  EXPECT_TRUE(Roots(dlg).isEmpty());
  EXPECT_FALSE(dlg.OkBtn->isEnabled());

  dlg.cb_Bohren->click();
  dlg.cb_Fraesen->click();
  dlg.cb_BohrungenFraesen->click();
  EXPECT_TRUE(dlg.seDiameter->isEnabled());
  dlg.seDiameter->setValue(5);  // more than the smallest hole
  EXPECT_DOUBLE_EQ(dlg.seDiameter->value(), 2.5);
  EXPECT_EQ(Roots(dlg), (QStringList{"Mill drillings with 2.50mm", "Milling 1mm"}));
}

TEST_F(ExportFraesenDlgTest, TreeNodesSelectAndModifyTheCopy) {
  TExportFraesenDlg dlg(nullptr, model_, "/x/Demo.fpl");
  dlg.show();
  QTreeWidgetItem* milling = dlg.JobTree->topLevelItem(2);
  dlg.JobTree->setCurrentItem(milling);
  EXPECT_TRUE(outline_->IsMarkiert());
  EXPECT_FALSE(model_.Panel().Bauteile[0]->IsMarkiert());

  dlg.ModifyCurrent("1,5");
  EXPECT_EQ(outline_->StiftBreite, 75);
  EXPECT_EQ(Roots(dlg).last(), "Milling 1.5mm");

  QTreeWidgetItem* hole = dlg.JobTree->topLevelItem(1)->child(0);  // the 3 mm hole
  dlg.JobTree->setCurrentItem(hole);
  dlg.ModifyCurrent("2.5");
  EXPECT_EQ(Roots(dlg), (QStringList{"Drilling 2.5mm", "Milling 1.5mm"}));
  EXPECT_EQ(dlg.JobTree->topLevelItem(0)->childCount(), 2);
  // The rebuilt tree has no selection, so the preview marks nothing either.
  for (auto& b : model_.Panel().Bauteile) EXPECT_FALSE(b->IsMarkiert());

  dlg.JobTree->setCurrentItem(dlg.JobTree->topLevelItem(1));
  ASSERT_TRUE(outline_->IsMarkiert());
  dlg.cb_Layer2->click();
  EXPECT_FALSE(outline_->IsMarkiert());
}

TEST_F(ExportFraesenDlgTest, ModifyAsksInTheDrillDialog) {
  TExportFraesenDlg dlg(nullptr, model_, "/x/Demo.fpl");
  dlg.show();
  dlg.JobTree->setCurrentItem(dlg.JobTree->topLevelItem(2));  // Milling 1mm
  struct Seen { QString title, field; QStringList labels; } seen;
  auto answer = [&seen](const char* entry, bool ok) {
    QTimer::singleShot(0, [&seen, entry, ok] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen.title = box->windowTitle();
      auto* edit = box->findChild<QLineEdit*>("DM_Edit");
      ASSERT_NE(edit, nullptr);
      seen.field = edit->text();
      seen.labels.clear();
      for (QLabel* l : box->findChildren<QLabel*>()) seen.labels << l->text();
      edit->setText(entry);
      ok ? box->accept() : box->reject();
    });
  };
  answer("0,44", false);
  dlg.ModifyClicked();
  EXPECT_EQ(seen.title, "Tool");
  EXPECT_EQ(seen.field, "1");
  EXPECT_EQ(seen.labels, (QStringList{"Diameter", "mm"}));
  EXPECT_EQ(outline_->StiftBreite, 50);  // cancelled

  answer("0,44", true);
  dlg.ModifyClicked();
  EXPECT_EQ(outline_->StiftBreite, 22);
  dlg.JobTree->setCurrentItem(dlg.JobTree->topLevelItem(2));
  answer("0.44", true);  // what the field shows comes back unchanged on OK
  dlg.ModifyClicked();
  EXPECT_EQ(seen.field, "0.44");
  EXPECT_EQ(outline_->StiftBreite, 22);
}

}  // namespace
