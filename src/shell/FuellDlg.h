// SPDX-License-Identifier: GPL-3.0-or-later
// The fill box of the side panel: the style list (eight brush styles, four
// gradients), the fill and gradient colour swatches, their swap, and the saved
// fill sets. The rules are TFuellModel's; the widgets show its state and hand
// it what the user did.
#pragma once

#include <QWidget>

#include "document/FuellSets.h"

class QComboBox;
class QLabel;
class QToolButton;
class TColorPanel;
class TSetListPanel;

class TFuellDlg : public QWidget {
  Q_OBJECT
 public:
  // The saved sets are shared by every fill box of the process.
  static TFuellSets& Fuellliste();

  explicit TFuellDlg(QWidget* parent = nullptr);

  TFuellModel& Model() { return model_; }
  const TFuellparams& AktFuellung() const { return model_.AktFuellung; }
  // Shows `fill` without telling anyone (the selection changed).
  void SetAktFuellung(const TFuellparams& fill);
  // Every control from AktFuellung, without firing Zuweisen.
  void ShowFuellung();
  void LoadSets();
  bool SaveSets();

  QLabel *ColourLabel = nullptr, *GradientLabel = nullptr;
  TColorPanel* ColorPanel = nullptr;    // Tag 1
  TColorPanel* VerlaufPanel = nullptr;  // Tag 3
  QToolButton* SwapBtn = nullptr;
  QComboBox* StyleCombo = nullptr;      // Tag 2
  TSetListPanel* FuellungListe = nullptr;

 signals:
  // The user changed AktFuellung; the Tag says what (0 everything: a saved set
  // or the swap, 1 fill colour, 2 style, 3 gradient colour).
  void Zuweisen(int tag);

 private:
  void Changed(int tag);
  TFuellModel model_;
  bool showing_ = false;
};

class MainWindow;
// Puts a fill box into the main window's side panel and ties it to the window,
// as AttachStiftbox does for the pen box.
TFuellDlg* AttachFuellDlg(MainWindow& window);
