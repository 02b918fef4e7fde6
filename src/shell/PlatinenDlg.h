// Front panel -> Properties: name, size with units, colour and gradient.
#pragma once

#include <QDialog>

#include "shell/PlatinenModel.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class TPlatine;

class PlatinenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit PlatinenDlg(QWidget* parent = nullptr);
  void SetFields(const TPlatinenFields& f);
  TPlatinenFields Fields() const;

  QLineEdit* NameEdit = nullptr;
  QDoubleSpinBox* xAbmessung = nullptr;
  QDoubleSpinBox* yAbmessung = nullptr;
  QComboBox* xEinheit = nullptr;
  QComboBox* yEinheit = nullptr;
  QComboBox* cb_Farbstil = nullptr;
  QPushButton* FarbeBtn = nullptr;
  QPushButton* VerlaufFarbeBtn = nullptr;

 public slots:
  void accept() override;

 private:
  void UnitChanged(QDoubleSpinBox* edit, QComboBox* unit, TLaengenmass& current);
  void ShowColours();
  void PickColour(TColor& c);
  TLaengenmass xUnit_ = lmMM, yUnit_ = lmMM;
  TColor farbe_ = clSilver, verlauf_ = clSilver;
};

// Runs the dialog for the panel; OK writes it (with an undo snapshot when
// `snapshot`). Returns whether OK was chosen.
bool RunPlatinenDlg(QWidget* parent, TPlatine& p, bool snapshot);
