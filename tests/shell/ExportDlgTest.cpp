// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics export dialog: its size lines, what it enables, and when OK closes it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "ShellTestApp.h"
#include "document/Frontplatte.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Rechteck.h"
#include "shell/ExportDlg.h"

namespace {
class ExportDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShellTestApp();
    saved_ = Sprache, Sprache = 1;
    p_.SetPanelSize(5000, 2500);  // 100 x 50 mm
    auto r = std::make_unique<TRechteck>();
    for (TWorldPoint q : {TWorldPoint{500, 500}, {1770, 500}, {1770, 1135}, {500, 1135}}) r->AddNode(q);
    rect_ = p_.AddObject(std::move(r));
  }
  void TearDown() override { Sprache = saved_; }
  TPlatine p_;
  TBauteil* rect_ = nullptr;
  ScriptedPrompts prompts_;
  int saved_ = 0;
};
}  // namespace

TEST_F(ExportDlgTest, SizeLinesFollowFormatResolutionAndChoice) {
  TExportDlg dlg(nullptr, p_, prompts_);
  dlg.SetOptions({efBMP, 150, false, true});
  EXPECT_EQ(dlg.lb_Original->text(), "100.000 x 50.000 mm");
  EXPECT_EQ(dlg.lb_Pixels->text(), "591 x 295");
  EXPECT_EQ(dlg.lb_Memory->text(), "698 KByte");
  EXPECT_TRUE(dlg.cb_DPI->isEnabled());
  // Nothing selected: only all objects.
  EXPECT_FALSE(dlg.rb_Auswahl->isEnabled());
  EXPECT_TRUE(dlg.rb_alles->isChecked());

  dlg.cb_DPI->setCurrentIndex(dlg.cb_DPI->findText("600"));
  EXPECT_EQ(dlg.lb_Memory->text(), "11 MByte");
  EXPECT_NE(dlg.lb_Memory->styleSheet().indexOf("#800000"), -1);
  dlg.cb_Format->setCurrentIndex(efEMF);
  EXPECT_FALSE(dlg.cb_DPI->isEnabled());
  EXPECT_FALSE(dlg.lb_Memory->isEnabled());
  EXPECT_EQ(dlg.Options().Format, efEMF);
  EXPECT_EQ(dlg.Options().Dpi, 600);

  p_.SetSelected(rect_, true);
  TExportDlg sel(nullptr, p_, prompts_);
  sel.SetOptions({efBMP, 100, true, false});
  EXPECT_TRUE(sel.rb_Auswahl->isChecked());
  EXPECT_FALSE(sel.cb_Hintergrund->isChecked());
  EXPECT_EQ(sel.lb_Original->text(), QString::fromStdString(ExportInfo(p_, sel.Options()).Original));
  EXPECT_NE(sel.lb_Original->text(), "100.000 x 50.000 mm");
}

TEST_F(ExportDlgTest, OkRefusesANonNumberAndAsksForLargeBitmaps) {
  TExportDlg dlg(nullptr, p_, prompts_);
  dlg.SetOptions({efJPG, 150, false, true});
  dlg.cb_DPI->setEditText("abc");
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  ASSERT_EQ(prompts_.log.size(), 1u);
  EXPECT_EQ(prompts_.log[0].kind, TPromptKind::Error);
  EXPECT_EQ(dlg.cb_DPI->currentText(), "150");  // the previous resolution stays

  struct Case { TExportFormat format; int dpi; TAnswer answer; bool asks, closes; };
  for (const Case& c : {Case{efJPG, 600, TAnswer::No, true, false}, Case{efJPG, 600, TAnswer::Yes, true, true},
                        Case{efBMP, 300, TAnswer::No, false, true}, Case{efEMF, 600, TAnswer::No, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.dpi);
    ScriptedPrompts pr;
    pr.answers = {c.answer};
    TExportDlg d(nullptr, p_, pr);
    d.SetOptions({c.format, double(c.dpi), false, true});
    d.accept();
    EXPECT_EQ(pr.log.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(d.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
  }
}
