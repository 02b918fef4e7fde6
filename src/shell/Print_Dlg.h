// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog: one tab per panel with that panel's print settings, a live
// preview of all sheets (dragged with the mouse while the print is not
// centred), the status bar, and printing through a QPrinter of the print
// system or its PDF output. Its rules are output/Print.h's; here the fields
// are mapped to them.
#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "output/Print.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabBar;
class TPrint_Dlg;

// The sheets as they come out of the printer.
class TPrintPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TPrintPreview(TPrint_Dlg& dlg);
  // Only a navy frame per tile while the slider moves or the print is dragged.
  bool Draft = false;
  TPreviewLayout Layout() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TPrint_Dlg& dlg_;
  QPoint last_;
  bool dragging_ = false;
};

class TPrint_Dlg : public QDialog {
  Q_OBJECT
 public:
  TPrint_Dlg(QWidget* parent, TProjekt& projekt, QPrinter& printer);
  ~TPrint_Dlg() override;

  // The panel of the selected tab.
  TPlatine* Panel() const;
  TPrinterGeometry Geometry() const;
  const TPrintLayout& Layout() const { return layout_; }
  const TProjekt& Projekt() const { return projekt_; }
  // Stores the controls into the panel, recomputes, updates the controls and the preview.
  void RefreshPreview();
  void RefreshStatus();
  // Prints the range; what came of it.
  TPrintOutcome Print();
  // The calibration of this run of the program.
  static TKorrektur Korrektur;

  QTabBar* Tabs = nullptr;
  TPrintPreview* Preview = nullptr;
  QRadioButton *cb_Hochformat = nullptr, *cb_Querformat = nullptr;
  QRadioButton *cb_Normal = nullptr, *cb_Spiegeln = nullptr;
  QRadioButton *cb_Original = nullptr, *cb_Zoom = nullptr;
  QSlider* S_Wert = nullptr;
  QLabel* ZoomLabel = nullptr;
  QCheckBox *cb_Hintergrund = nullptr, *cb_Rahmen = nullptr, *cb_Lineale = nullptr, *cb_Symbole = nullptr;
  QCheckBox *cb_Bemassung = nullptr, *cb_Bohren = nullptr, *cb_Daten = nullptr, *cb_Schnittmarken = nullptr;
  QCheckBox *cb_Mittig = nullptr, *cb_NurEinBlatt = nullptr;
  QLineEdit *ed_LinkerRand = nullptr, *ed_ObererRand = nullptr;
  QSpinBox* cb_BlattNr = nullptr;
  QLabel* BlattLabel = nullptr;
  QSpinBox* CopySpin = nullptr;
  QComboBox* RangeCombo = nullptr;
  QPushButton *PrintBtn = nullptr, *ResetBtn = nullptr, *SetupBtn = nullptr, *CalibrationBtn = nullptr,
              *TileBtn = nullptr;
  QLabel *StatusPanel = nullptr, *StatusSheets = nullptr, *StatusToPrint = nullptr, *StatusPrinter = nullptr;

 private:
  void LoadControls();
  TPrintFields ControlFields() const;
  void MarginEntered(bool left);
  void Reset();
  void Setup();
  void Calibrate();
  void EditTiles();
  void SelectPanel(TPlatine& p);
  std::vector<TPlatine*> Range() const;
  TPrinterGeometry GeometryFor(bool landscape) const;

  TProjekt& projekt_;
  QPrinter& printer_;
  TPrintLayout layout_;
  bool loading_ = false;
  bool printing_ = false;
  QTimer redraw_;  // the full preview a second after the slider or a resize
};

// File -> Print: marks the project modified, clears the selection, finds a
// printer (the system's default queue, else a PDF file beside the project)
// and shows the dialog. The printer and its set-up stay for the next print.
void RunPrintCommand(QWidget* parent, TProjekt& projekt);
