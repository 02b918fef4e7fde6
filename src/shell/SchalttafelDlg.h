// SPDX-License-Identifier: GPL-3.0-or-later
// The cut-out dialog: maps its fields to the core's cut-out parameters, shows
// the cut-out built from them in a live preview, loads and saves *.CUT files.
// The rules (control states, DIN sizes, what OK builds) are the core's.
#pragma once

#include <QDialog>
#include <QWidget>

#include <memory>
#include <string>

#include "objects/Bt_Schalttafel.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPanelView;
class TPlatine;

// Paints one cut-out fitted into the widget.
class SchalttafelPreview : public QWidget {
  Q_OBJECT
 public:
  explicit SchalttafelPreview(QWidget* parent = nullptr);
  void SetCutout(std::unique_ptr<TSchalttafel> g);
  TSchalttafel* Cutout() const { return cutout_.get(); }
  QSize sizeHint() const override { return {240, 240}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::unique_ptr<TSchalttafel> cutout_;
};

class TSchalttafelDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSchalttafelDlg(QWidget* parent = nullptr);

  void SetParams(const TSchalttafelParams& p);
  TSchalttafelParams Params() const;
  // Folder of the open and save dialogs; they remember where they went.
  std::string CutDir;
  // Loads "Settings/Default.cut" when it exists (done when the dialog is run).
  void LoadDefaults(const std::string& defaultCutPath);

  QLineEdit* ed_Name = nullptr;
  QComboBox* cb_RahmenStyle = nullptr;
  QRadioButton* cb_DIN = nullptr;
  QRadioButton* cb_User = nullptr;
  QComboBox* cb_DINBreite = nullptr;
  QComboBox* cb_DINHoehe = nullptr;
  QLineEdit* ed_UserBreite = nullptr;
  QLineEdit* ed_UserHoehe = nullptr;
  QLabel* lb_UserX = nullptr;
  QComboBox* cb_AusschnittStyle = nullptr;
  QLineEdit* ed_Ausschnittbreite = nullptr;
  QLineEdit* ed_Ausschnitthoehe = nullptr;
  QLabel* lb_AusschnittX = nullptr;
  QDoubleSpinBox* FraeserSpin = nullptr;
  QCheckBox* cb_ObenUnten = nullptr;
  QLineEdit* ed_AbstandSenkrecht = nullptr;
  QDoubleSpinBox* ed_DMSenkrecht = nullptr;
  QCheckBox* cb_LinksRechts = nullptr;
  QLineEdit* ed_AbstandWaagerecht = nullptr;
  QDoubleSpinBox* ed_DMWaagerecht = nullptr;
  QPushButton* OpenBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  SchalttafelPreview* Preview = nullptr;
  QLabel* FehlerLabel = nullptr;

 public slots:
  void accept() override;

 private:
  // After every change: core rules applied, states shown, preview rebuilt.
  void Changed();
  void DinToggled(bool on);
  void RahmenStyleChosen(int index);
  void OpenClick();
  void SaveClick();
  void ShowStates();
  bool updating_ = false;
};

// Options -> "Panel cut...": runs the dialog for the panel; on OK the cut-out
// lands at the top-left corner of the visible area, selected, and the
// parameters go to "Settings/Default.cut". Returns the new group or null.
TBauteil* RunSchalttafelDialog(QWidget* parent, TPanelView& view);
