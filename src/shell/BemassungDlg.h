// SPDX-License-Identifier: GPL-3.0-or-later
// The two dialogs of dimensions: the length of one dimension (TBemassungDlg)
// and the defaults of new ones (TMassOptions_Dlg). Their rules are core
// functions (objects/Bt_Bemassung.h); the dialogs map fields to them.
#pragma once

#include <functional>

#include <QDialog>

#include "objects/Bt_Bemassung.h"

class ColourButton;
class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TCommandTable;
class TEditor;

class BemassungDlg : public QDialog {
  Q_OBJECT
 public:
  explicit BemassungDlg(QWidget* parent = nullptr);
  QLabel* Label2 = nullptr;
  QLineEdit* Mass_Edit = nullptr;
  QLabel* EinheitLabel = nullptr;
};

class MassOptionenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit MassOptionenDlg(QWidget* parent = nullptr);
  void SetFields(const TMassOptionenFelder& f);
  TMassOptionenFelder Fields() const;

  QFontComboBox* FontCombo = nullptr;
  QDoubleSpinBox* HoeheEdit = nullptr;
  QRadioButton* cb_Auto = nullptr;
  QRadioButton* cb_User = nullptr;
  ColourButton* ColorPanel = nullptr;
  QDoubleSpinBox* BreiteEdit = nullptr;
  QCheckBox* cb_Dialog = nullptr;
};

// The length dialog of a dimension (its EditProperties); false when cancelled.
bool RunBemassungDlg(QWidget* parent, TBemassung& b);
// The defaults dialog; OK takes the defaults and writes them to the settings file.
bool RunMassOptionenDlg(QWidget* parent);
// Reads the defaults from the settings file, adds the defaults command
// ("actVorgabenBemassung") and lets the dimension mode ask for the defaults
// first while "ShowDialogue" is set (cancelled: the select mode instead).
void AttachDimensions(QWidget* parent, TCommandTable& commands, std::function<TEditor*()> editor);
