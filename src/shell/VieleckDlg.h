// The regular polygon dialog: maps its fields to the core's polygon command.
#pragma once

#include <QDialog>

#include "objects/AutoPolygon.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TPlatine;

class VieleckDlg : public QDialog {
  Q_OBJECT
 public:
  explicit VieleckDlg(QWidget* parent = nullptr);
  void SetFields(const TVieleckFields& f);
  TVieleckFields Fields() const;

  QSpinBox* SE_Ecken = nullptr;
  QLineEdit* Radius_Edit = nullptr;
  QLabel* EinheitLabel = nullptr;
  QRadioButton* cb_innen = nullptr;
  QRadioButton* cb_aussen = nullptr;
  QLineEdit* Winkel_Edit = nullptr;
};

// Opens the dialog for the panel; OK stores the settings and inserts the polygon.
// Returns the new polygon, or null when cancelled.
TBauteil* RunVieleckDlg(QWidget* parent, TPlatine& p);
