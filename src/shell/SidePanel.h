// SPDX-License-Identifier: GPL-3.0-or-later
// The side panel at the main window's right edge: a row of five grouped
// buttons above one box at a time (pen, fill, library, views, font), and the
// library's page-skip row at the bottom, shown only with the library. A box
// that is not built yet shows a plain "not available yet" note in its place;
// SetBox() puts the real widget there.
#pragma once

#include <array>

#include <QWidget>

#include "document/SideBox.h"

class QButtonGroup;
class QLabel;
class QStackedWidget;
class QToolButton;

class SidePanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int PanelWidth = 183;

  explicit SidePanel(QWidget* parent = nullptr);

  // Puts `box` (reparented, owned from now on) in the place of that box; the
  // note or the widget there before is deleted.
  void SetBox(TSideBox which, QWidget* box);
  // The widget in the box's place: the real box, or its "not yet" note.
  QWidget* Box(TSideBox which) const;
  // Whether a real box was put in that place.
  bool HasBox(TSideBox which) const;

  // Shows that box (and presses its button); the others are hidden.
  void ShowBox(TSideBox which);
  TSideBox Current() const { return current_; }

  QToolButton* Button(TSideBox which) const;
  QWidget* SkipPanel() const { return skipPanel_; }
  QToolButton* LibUpBtn() const { return libUp_; }
  QToolButton* LibDownBtn() const { return libDown_; }

 signals:
  // A box was shown, by a button or by ShowBox().
  void BoxShown(TSideBox which);

 private:
  static int Slot(TSideBox which) { return int(which) - 1; }
  QLabel* MakeNote(TSideBox which);

  QButtonGroup* group_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  std::array<QToolButton*, 5> buttons_{};
  std::array<QWidget*, 5> boxes_{};
  std::array<bool, 5> real_{};
  QWidget* skipPanel_ = nullptr;
  QToolButton* libUp_ = nullptr;
  QToolButton* libDown_ = nullptr;
  TSideBox current_ = TSideBox::Symbol;
};
