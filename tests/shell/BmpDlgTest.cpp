// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap dialog: a click on the picture picks the transparent colour and
// the preview leaves it out; OK gives the bitmap the new transparency, Cancel
// leaves it as it was.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "ShellTestApp.h"
#include "shell/BmpDlg.h"
#include "shell/canvas/QtCanvas.h"

namespace {

// Left half red, right half blue, 40 x 20 pixels.
std::unique_ptr<TBtmap> TwoColours() {
  TBitmap pic;
  pic.Width = 40;
  pic.Height = 20;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) pic.Pixels.push_back(x < 20 ? 0xFFFF0000u : 0xFF0000FFu);
  auto b = std::make_unique<TBtmap>();
  b->SetPicture(pic);
  return b;
}

void WhenShown(const std::function<void(TBMP_Dlg&)>& act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<TBMP_Dlg*>(w); dlg && dlg->isVisible()) return act(*dlg);
    ADD_FAILURE() << "no bitmap dialog shown";
  });
}

QPushButton* Button(TBMP_Dlg& d, QDialogButtonBox::StandardButton which) {
  return d.findChild<QDialogButtonBox*>()->button(which);
}

TEST(BmpDlg, ClickPicksTheTransparentColourAndOkAppliesIt) {
  ShellTestApp();
  auto b = TwoColours();
  EXPECT_FALSE(b->Transparent);
  WhenShown([](TBMP_Dlg& d) {
    EXPECT_FALSE(d.cb_Transparent->isChecked());
    d.PaintBox1->resize(240, 180);  // the picture fills 240 x 120 of it
    d.PickAt({10, 10});
    EXPECT_TRUE(d.cb_Transparent->isChecked());
    EXPECT_EQ(d.Model().TransparentColor, RGB(255, 0, 0));
    Button(d, QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(RunBmpDialog(nullptr, *b));
  EXPECT_TRUE(b->Transparent);
  EXPECT_EQ(b->TransparentColor, RGB(255, 0, 0));

  WhenShown([](TBMP_Dlg& d) {
    EXPECT_TRUE(d.cb_Transparent->isChecked());
    d.cb_Transparent->setChecked(false);
    Button(d, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(RunBmpDialog(nullptr, *b));
  EXPECT_TRUE(b->Transparent);
}

TEST(BmpDlg, PreviewLeavesTheTransparentColourOut) {
  ShellTestApp();
  auto b = TwoColours();
  TBMP_Dlg d(*b);
  d.PaintBox1->resize(240, 180);  // the picture fills 240 x 120 of it: red, then blue from x 120
  d.PickAt({180, 60});
  EXPECT_EQ(d.Model().TransparentColor, RGB(0, 0, 255));
  // Blue is left out now: a second click there finds the background.
  d.PickAt({200, 60});
  EXPECT_NE(d.Model().TransparentColor, RGB(0, 0, 255));
  d.PickAt({30, 30});
  EXPECT_EQ(d.Model().TransparentColor, RGB(255, 0, 0));
}

}  // namespace
