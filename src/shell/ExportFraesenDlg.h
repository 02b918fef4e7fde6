// SPDX-License-Identifier: GPL-3.0-or-later
// The HPGL machine file export dialog: check boxes, cutter field, job tree,
// preview of the panel copy (a view of its own, filtered to what is machined)
// and the output folder. Every rule is the core's
// TFraesExport; this only maps widgets to it.
#pragma once

#include <memory>

#include <QDialog>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class PanelView;
class TFraesExport;
class TPanelView;
class TPlatine;

class TExportFraesenDlg : public QDialog {
  Q_OBJECT
 public:
  // `model` holds the panel copy and outlives the dialog.
  TExportFraesenDlg(QWidget* parent, TFraesExport& model, const std::string& projectPath);
  ~TExportFraesenDlg() override;

  void SetOutputPath(const std::string& path);
  std::string OutputPathText() const;

  // Runs the job rebuild from the widgets and shows its result.
  void RebuildJobs();
  // "&Modify..." on the current tree item with a given entry (mm).
  void ModifyCurrent(const std::string& entry);
  // "&Modify..." from the menu: asks for the entry in the drill dialog first.
  void ModifyClicked();

  QCheckBox *cb_Bohren, *cb_Fraesen, *cb_Gravieren, *cb_Aussen, *cb_BohrungenFraesen;
  QCheckBox *cb_Ursprung, *cb_Layer2;
  QDoubleSpinBox* seDiameter;
  QTreeWidget* JobTree;
  QScrollArea* VorschauScrollbox;
  PanelView* Vorschau;
  // The preview's view of the copy: holes and engravings only, no grid.
  TPanelView& PreviewView() { return *preview_; }
  QLineEdit* OutputPath;
  QPushButton *BrowseBtn, *OkBtn, *CancelBtn;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FillTree();
  void TreeSelectionChanged();
  void ClearMarks();
  void BrowseClicked();
  void StoreOptions();
  void ShowOptions();
  TFraesExport& model_;
  std::unique_ptr<TPanelView> preview_;
  std::string projectPath_;
  bool updating_ = false;
};

// File -> Export -> HPGL machine files: copies `panel`, shows the dialog and on
// OK writes the files (questions and errors as message boxes). The check
// boxes, cutter and contour width keep their values for the program's run.
// Returns true when files were written.
bool RunExportFraesenDialog(QWidget* parent, TPlatine& panel, const std::string& projectPath);
