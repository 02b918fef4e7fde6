// SPDX-License-Identifier: GPL-3.0-or-later
// The pen box of the side panel: pen, milling and engraving tool, width,
// colour, pattern and the saved pen sets of the pressed tool. The rules are
// TStiftboxModel's; the widgets show its state and hand it what the user did.
#pragma once

#include <QWidget>

#include "document/StiftSets.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QToolButton;
class TColorPanel;
class TSetListPanel;

class TStiftbox : public QWidget {
  Q_OBJECT
 public:
  // The saved sets are shared by every pen box of the process.
  static TStiftSets& Stiftliste();

  explicit TStiftbox(QWidget* parent = nullptr);

  TStiftboxModel& Model() { return model_; }
  const TStiftParams& AktStift() const { return model_.AktStift; }
  // Shows `pen` without telling anyone (the selection changed).
  void SetAktStift(const TStiftParams& pen);
  // Every control from AktStift, without firing Zuweisen.
  void ShowStift();
  void LoadSets();
  bool SaveSets();
  // Add, as the button runs it: false when the width text is no number.
  bool AddSet();

  QToolButton *sb_Stift = nullptr, *sb_Fraesen = nullptr, *sb_Gravieren = nullptr;
  QLabel* Label1 = nullptr;  // the tool's name, in the pen colour
  QLabel* ColourLabel = nullptr;
  TColorPanel* ColorPanel = nullptr;
  QDoubleSpinBox* BreiteEdit = nullptr;
  QComboBox* StyleCombo = nullptr;
  TSetListPanel* Stiftliste_ = nullptr;

 signals:
  // The user changed AktStift; the Tag says what (1 colour, 2 width,
  // 3 pattern, 4 to 6 tool, 10 a saved set).
  void Zuweisen(int tag);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Changed(int tag);
  TStiftboxModel model_;
  bool showing_ = false;
  TStiftTool listTool_ = stStift;  // the tool whose sets the list widget shows
};

class MainWindow;
// Puts a pen box into the main window's side panel and ties it to the window:
// its changes go to the current sets and the current panel's selection, a new
// selection shows its object's pen. The saved sets are loaded now and written
// when the window closes.
TStiftbox* AttachStiftbox(MainWindow& window);
