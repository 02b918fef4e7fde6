// SPDX-License-Identifier: GPL-3.0-or-later
// The side panel: five grouped buttons, one box at a time, "not yet" notes in
// the places of boxes that are not built, and the library's page-skip row.
// The side panel inside the main window is tested with the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ShellTestApp.h"
#include "shell/SidePanel.h"

namespace {

constexpr TSideBox kAll[] = {TSideBox::Stift, TSideBox::Fuell, TSideBox::Symbol, TSideBox::Ansicht,
                             TSideBox::Font};

TEST(SidePanel, ButtonsShowOneBoxAndTheSkipRowOnlyWithTheLibrary) {
  ShellTestApp();
  SidePanel side;
  side.resize(SidePanel::PanelWidth, 400);
  side.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&side));
  QSignalSpy shown(&side, &SidePanel::BoxShown);
  for (TSideBox which : kAll) {
    QTest::mouseClick(side.Button(which), Qt::LeftButton);
    EXPECT_EQ(side.Current(), which);
    for (TSideBox other : kAll) {
      EXPECT_EQ(side.Box(other)->isVisible(), other == which) << int(which) << " " << int(other);
      EXPECT_EQ(side.Button(other)->isChecked(), other == which);
    }
    EXPECT_EQ(side.SkipPanel()->isVisible(), which == TSideBox::Symbol);
  }
  EXPECT_EQ(shown.count(), 5);
}

TEST(SidePanel, ABoxPutInLaterReplacesItsNote) {
  ShellTestApp();
  SidePanel side;
  side.show();
  // Nothing is built: every place says so, and the library's paging is off.
  for (TSideBox which : kAll) {
    EXPECT_FALSE(side.HasBox(which));
    auto* note = qobject_cast<QLabel*>(side.Box(which));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->text().isEmpty());
  }
  EXPECT_FALSE(side.LibUpBtn()->isEnabled());

  side.ShowBox(TSideBox::Font);
  QPointer<QWidget> note = side.Box(TSideBox::Font);
  auto* font = new QWidget;
  side.SetBox(TSideBox::Font, font);
  EXPECT_TRUE(note.isNull());
  EXPECT_TRUE(side.HasBox(TSideBox::Font));
  EXPECT_EQ(side.Box(TSideBox::Font), font);
  EXPECT_TRUE(side.isAncestorOf(font));
  // Still the shown box, now the real one.
  EXPECT_TRUE(font->isVisible());
  EXPECT_FALSE(side.Box(TSideBox::Stift)->isVisible());
  // The others keep their places.
  side.ShowBox(TSideBox::Stift);
  EXPECT_FALSE(font->isVisible());
  EXPECT_TRUE(side.Box(TSideBox::Stift)->isVisible());

  side.SetBox(TSideBox::Symbol, new QWidget);
  EXPECT_TRUE(side.LibUpBtn()->isEnabled());
  EXPECT_TRUE(side.LibDownBtn()->isEnabled());
}

}  // namespace
