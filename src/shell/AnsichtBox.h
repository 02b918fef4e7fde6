// SPDX-License-Identifier: GPL-3.0-or-later
// The view box: the project's list of saved views (zoom and scroll of one
// panel each) with add, delete, up and down; a click on a view restores it.
#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "document/Frontplatte.h"

class QListWidget;
class QListWidgetItem;
class QToolButton;

class AnsichtBox : public QWidget {
  Q_OBJECT
 public:
  // `views` is the project's list, owned by the main window.
  AnsichtBox(std::vector<TAnsicht>& views, QWidget* parent);
  // The list changed outside the box (project opened, panel deleted or moved).
  void Reload();

  // The current view of the current panel, to be added.
  std::function<TAnsicht()> CaptureView;
  // Show this view: select its tab and restore zoom and scroll.
  std::function<void(const TAnsicht&)> ApplyView;

  void AddView();
  void DeleteSelected();  // asks first
  void MoveSelected(int by);  // -1 up, +1 down
  void ApplyRow(int row);

  QListWidget* Ansichtliste = nullptr;
  QToolButton *addBtn = nullptr, *DelBtn = nullptr, *UpBtn = nullptr, *DownBtn = nullptr;

 private:
  void UpdateButtons();
  void Renamed(QListWidgetItem* item);
  std::vector<TAnsicht>& views_;
  bool loading_ = false;
};
