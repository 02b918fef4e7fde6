// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportFraesenDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "objects/Bt_Bohrung.h"
#include "output/Fraesen.h"
#include "shell/PanelView.h"
#include "shell/QtPrompts.h"
#include "shell/QtText.h"

namespace {
constexpr Text3 txBohren{"&Bohren", "&Drilling", "&Perçage"};
constexpr Text3 txFraesen{"&Fräsen", "&Milling", "&Fraisage"};
constexpr Text3 txGravieren{"&Gravieren", "En&graving", "&Gravure"};
constexpr Text3 txAussen{"&Aussenrechteck", "&Contour rectangle", "&Contour rectangle"};
constexpr Text3 txBohrFraesen{"Bohren->Fräsen &ersetzen:", "&Drilling->Milling substitution:",
                              "Perçage->Fraisage &substitution :"};
constexpr Text3 txUrsprung{"Gemeinsamer &Ursprung", "C&ommon origin", "&Origine commune"};
constexpr Text3 txLayer2{"Fräsungen/Bohrungen auf Ebene &2", "Millings/Drillings on layer &2",
                         "Fraisages/Perçages sur la couche &2"};
constexpr Text3 txJobs{"Aufträge", "Jobs", "Travaux"};
constexpr Text3 txOutput{"Ausgabeverzeichnis für HPGL-Maschinendateien:",
                         "Output directory for HPGL machine files:",
                         "Dossier de sortie des fichiers machine HPGL :"};
constexpr Text3 txBrowse{"&Durchsuchen...", "&Browse...", "&Parcourir..."};
constexpr Text3 txModify{"&Ändern...", "&Modify...", "&Modifier..."};
constexpr Text3 txOk{"&OK", "&OK", "&OK"};
constexpr Text3 txCancel{"&Abbrechen", "&Cancel", "&Annuler"};
constexpr Text3 txTool{"Werkzeug", "Tool", "Outil"};
constexpr Text3 txDiameter{"Durchmesser", "Diameter", "Diamètre"};
constexpr Text3 txChooseFolder{"Ausgabeverzeichnis wählen", "Choose the output directory",
                               "Choisir le dossier de sortie"};

// Each tree node carries the index of its job in the model's job list under this role. The index
// holds good just as long as the tree was filled from that same list.
constexpr int kJobRole = Qt::UserRole;
// Object nodes also carry the address of their object here. Job nodes leave the role unset, which
// reads back as 0, so a null pointer tells the handlers that a whole job is meant.
constexpr int kObjectRole = Qt::UserRole + 1;

QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Builds the widgets, connects them and sets up the preview, but does not build the jobs:
// showEvent does that once the sizes are known. The model is kept by reference and its panel copy
// must already exist, because the preview view is created on it here.
TExportFraesenDlg::TExportFraesenDlg(QWidget* parent, TFraesExport& model, const std::string& projectPath)
    : QDialog(parent), model_(model), projectPath_(projectPath) {
  setWindowTitle(QTr(txFraesExportCaption));
  setObjectName("ExportFraesenDlg");

  cb_Bohren = new QCheckBox(QTr(txBohren));
  cb_Fraesen = new QCheckBox(QTr(txFraesen));
  cb_Gravieren = new QCheckBox(QTr(txGravieren));
  cb_Aussen = new QCheckBox(QTr(txAussen));
  cb_BohrungenFraesen = new QCheckBox(QTr(txBohrFraesen));
  cb_Ursprung = new QCheckBox(QTr(txUrsprung));
  cb_Layer2 = new QCheckBox(QTr(txLayer2));
  seDiameter = new QDoubleSpinBox;
  seDiameter->setDecimals(2);
  seDiameter->setSingleStep(0.05);
  seDiameter->setRange(0.0, 10.0);
  seDiameter->setSuffix(" mm");

  auto* boxes = new QVBoxLayout;
  for (QCheckBox* cb : {cb_Bohren, cb_Fraesen, cb_Gravieren, cb_Aussen}) boxes->addWidget(cb);
  auto* subst = new QHBoxLayout;
  subst->addWidget(cb_BohrungenFraesen);
  subst->addWidget(seDiameter);
  boxes->addLayout(subst);
  boxes->addWidget(cb_Ursprung);
  boxes->addWidget(cb_Layer2);
  boxes->addStretch();

  JobTree = new QTreeWidget;
  JobTree->setHeaderLabel(QTr(txJobs));
  JobTree->setContextMenuPolicy(Qt::CustomContextMenu);
  JobTree->setMinimumWidth(220);

  VorschauScrollbox = new QScrollArea;
  VorschauScrollbox->setMinimumSize(360, 260);
  Vorschau = new PanelView(VorschauScrollbox);

  OutputPath = new QLineEdit;
  BrowseBtn = new QPushButton(QTr(txBrowse));
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(OutputPath, 1);
  pathRow->addWidget(BrowseBtn);

  auto* buttons = new QDialogButtonBox;
  OkBtn = buttons->addButton(QTr(txOk), QDialogButtonBox::AcceptRole);
  CancelBtn = buttons->addButton(QTr(txCancel), QDialogButtonBox::RejectRole);

  auto* top = new QHBoxLayout;
  top->addLayout(boxes);
  top->addWidget(JobTree);
  top->addWidget(VorschauScrollbox, 1);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top, 1);
  main->addWidget(new QLabel(QTr(txOutput)));
  main->addLayout(pathRow);
  main->addWidget(buttons);

  // clicked is sent for the user's action but not for setChecked, so ShowOptions can set these
  // boxes without starting another rebuild.
  for (QCheckBox* cb : {cb_Bohren, cb_Fraesen, cb_Gravieren, cb_Layer2, cb_Aussen, cb_BohrungenFraesen})
    connect(cb, &QCheckBox::clicked, this, [this] { RebuildJobs(); });
  // Unlike clicked, valueChanged is also sent when ShowOptions sets the value. Without the flag a
  // rebuild would start a second one from inside itself.
  connect(seDiameter, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!updating_) RebuildJobs();
  });
  // The common origin is stored without rebuilding, so the tree and its selection stay as they
  // are.
  connect(cb_Ursprung, &QCheckBox::clicked, this, [this] { StoreOptions(); });
  connect(JobTree, &QTreeWidget::itemSelectionChanged, this, [this] { TreeSelectionChanged(); });
  connect(JobTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click on the empty part of the tree opens no menu.
    if (!JobTree->itemAt(at)) return;
    QMenu menu(this);
    QAction* modify = menu.addAction(QTr(txModify));
    if (menu.exec(JobTree->viewport()->mapToGlobal(at)) == modify) ModifyClicked();
  });
  connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseClicked(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The preview shows what is machined: holes and engravings on, the rest as
  // the filters give it. The filters are the preview's own view of the copy.
  TPlatine& p = model_.Panel();
  Vorschau->Editor().SetEditMode(emZoom);
  // The dialog owns this view and the preview widget is just handed its address, so the widget has
  // to let go of it before the view is destroyed.
  preview_ = std::make_unique<TPanelView>(p);
  TViewFilters f;
  f.MitBemassung = false;
  f.MitSymbolen = false;
  preview_->SetFilters(f);
  preview_->ShowGrid = false;
  Vorschau->SetView(preview_.get());
  ShowOptions();
}

// Members are destroyed before the base class deletes the child widgets. Without this call the
// preview widget would still hold the address of a deleted view while it is being torn down
// itself.
TExportFraesenDlg::~TExportFraesenDlg() { Vorschau->SetView(nullptr); }

void TExportFraesenDlg::SetOutputPath(const std::string& path) { OutputPath->setText(Q(path)); }
std::string TExportFraesenDlg::OutputPathText() const { return OutputPath->text().toStdString(); }

// The scroll area has its real size only once the dialog is shown, so the zoom is worked out here.
// The first job list is built here too, which also fills the tree and brings the enabled states up
// to date.
void TExportFraesenDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Fit the panel into the preview once the box has its size.
  TPlatine& p = model_.Panel();
  const QSize area = VorschauScrollbox->viewport()->size();
  // Panel sizes count 50 units to the millimetre, so the zoom is pixels per millimetre, with 8
  // pixels kept free. A panel of 10000 by 5000 units is 200 by 100 mm; in an area of 408 by 258
  // pixels the factors are 400/200 = 2 and 250/100 = 2.5, and the smaller one, 2, lets both sides
  // fit. The test on the panel size prevents a division by zero.
  if (p.Breite > 0 && p.Hoehe > 0 && area.width() > 10)
    preview_->SetZoom(
        std::min((area.width() - 8) / (double(p.Breite) / 50), (area.height() - 8) / (double(p.Hoehe) / 50)));
  Vorschau->UpdateParentSize();
  Vorschau->resize(preview_->ControlWidth(), preview_->ControlHeight());
  RebuildJobs();
}

// Copies every option widget into the model, whether it is enabled or not. It has to run before
// Rebuild, which takes no arguments and works from these options.
void TExportFraesenDlg::StoreOptions() {
  TFraesOptionen& o = model_.Optionen;
  o.Bohren = cb_Bohren->isChecked();
  o.Fraesen = cb_Fraesen->isChecked();
  o.Gravieren = cb_Gravieren->isChecked();
  o.Aussen = cb_Aussen->isChecked();
  o.BohrungenFraesen = cb_BohrungenFraesen->isChecked();
  o.Diameter = seDiameter->value();
  o.Ursprung = cb_Ursprung->isChecked();
  o.Layer2 = cb_Layer2->isChecked();
}

// The reverse of StoreOptions: the model's options go back into the widgets, followed by the
// enabled states the model gives. The contour, origin and layer boxes get no enabled state here
// and stay usable.
void TExportFraesenDlg::ShowOptions() {
  // Holds back the valueChanged handler of the cutter field while its value is set below.
  updating_ = true;
  const TFraesOptionen& o = model_.Optionen;
  cb_Bohren->setChecked(o.Bohren);
  cb_Fraesen->setChecked(o.Fraesen);
  cb_Gravieren->setChecked(o.Gravieren);
  cb_Aussen->setChecked(o.Aussen);
  cb_BohrungenFraesen->setChecked(o.BohrungenFraesen);
  seDiameter->setValue(double(o.Diameter));
  cb_Ursprung->setChecked(o.Ursprung);
  cb_Layer2->setChecked(o.Layer2);
  const TFraesEnables& en = model_.Enables();
  cb_Bohren->setEnabled(en.Bohren);
  cb_Fraesen->setEnabled(en.Fraesen);
  cb_Gravieren->setEnabled(en.Gravieren);
  cb_BohrungenFraesen->setEnabled(en.BohrungenFraesen);
  seDiameter->setEnabled(en.Diameter);
  OkBtn->setEnabled(en.Ok);
  updating_ = false;
}

// The order matters: the widgets are stored first so that the model builds from the current
// choice, then its options are shown again because the rebuild may have changed them or their
// enabled states. The tree comes after Rebuild, since its nodes hold job indexes and object
// addresses taken from the job list.
void TExportFraesenDlg::RebuildJobs() {
  StoreOptions();
  model_.Rebuild();
  ShowOptions();
  FillTree();
  ClearMarks();  // the new tree has no selection
  Vorschau->update();
}

// Removes all marks from the panel copy, so that the preview highlights just what the tree handler
// marks afterwards. The user's own panel is not touched.
void TExportFraesenDlg::ClearMarks() {
  TPlatine& p = model_.Panel();
  p.DeselectAll();
  // Tree nodes mark objects directly, group members too.
  TBauteilList all;
  // Gathers the objects into one flat list first, so that members inside groups lose their mark as
  // well as the objects at the top level.
  for (auto& b : p.Bauteile) b->CollectAll(all);
  for (TBauteil* b : all) b->SetMarkiert(false);
}

// Makes one top node for each job with its objects below it. It must run after every change to the
// job list, because a node left from an older list could carry an index or address that no longer
// fits.
void TExportFraesenDlg::FillTree() {
  // Clearing the tree can report a changed selection. The flag makes TreeSelectionChanged return
  // before it reads a node or moves the marks while the tree is half built.
  updating_ = true;
  JobTree->clear();
  const auto& jobs = model_.Jobs();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    auto* root = new QTreeWidgetItem(JobTree, QStringList(Q(jobs[i]->JobName)));
    root->setData(0, kJobRole, int(i));
    for (TBauteil* b : jobs[i]->Objects) {
      auto* child = new QTreeWidgetItem(root, QStringList(Q(b->GetName())));
      child->setData(0, kJobRole, int(i));
      // The address travels as an integer inside the QVariant. The node does not own the object;
      // it belongs to the panel copy in the model.
      child->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(b)));
    }
  }
  JobTree->expandAll();
  updating_ = false;
}

// Shows the current node in the preview: an object node marks that object, a job node marks all
// objects of the job. Without a current node the old marks are still removed and nothing is
// marked.
void TExportFraesenDlg::TreeSelectionChanged() {
  if (updating_) return;
  ClearMarks();
  QTreeWidgetItem* item = JobTree->currentItem();
  if (item) {
    const auto& jobs = model_.Jobs();
    const int job = item->data(0, kJobRole).toInt();
    auto* obj = reinterpret_cast<TBauteil*>(item->data(0, kObjectRole).value<quintptr>());
    if (obj) obj->SetMarkiert(true);
    else if (job >= 0 && std::size_t(job) < jobs.size())
      for (TBauteil* b : jobs[std::size_t(job)]->Objects) b->SetMarkiert(true);
  }
  Vorschau->update();
}

// Opens a small dialog preset with the size of the current object, or of the whole job when a job
// node is current. On OK the text goes to ModifyCurrent, which does the conversion and the change;
// on Cancel the model stays as it was.
void TExportFraesenDlg::ModifyClicked() {
  QTreeWidgetItem* item = JobTree->currentItem();
  if (!item) return;
  const auto& jobs = model_.Jobs();
  const int job = item->data(0, kJobRole).toInt();
  auto* obj = reinterpret_cast<TBauteil*>(item->data(0, kObjectRole).value<quintptr>());
  if (job < 0 || std::size_t(job) >= jobs.size()) return;
  const Extended value = obj ? TFraesExport::ModifyValue(*obj) : TFraesExport::ModifyValue(*jobs[std::size_t(job)]);
  // The drill dialog's field: the size in mm, edited as text so that a size
  // with more decimals than a spin box shows is kept when only OK is pressed.
  QDialog ask(this);
  ask.setWindowTitle(QTr(txTool));
  auto* edit = new QLineEdit(Q(BohrDmEditText(value)));
  edit->setObjectName("DM_Edit");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QTr(txDiameter)));
  row->addWidget(edit, 1);
  row->addWidget(new QLabel("mm"));
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QTr(txOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(QTr(txCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  auto* layout = new QVBoxLayout(&ask);
  layout->addLayout(row);
  layout->addWidget(buttons);
  if (ask.exec() == QDialog::Accepted) ModifyCurrent(edit->text().toStdString());
}

// Applies the entry to one object or to the whole job, depending on the current node. It looks the
// node up again for itself, so it can also be called without the dialog. With no current node, or
// a job index outside the list, nothing changes.
void TExportFraesenDlg::ModifyCurrent(const std::string& entry) {
  QTreeWidgetItem* item = JobTree->currentItem();
  if (!item) return;
  const auto& jobs = model_.Jobs();
  const int job = item->data(0, kJobRole).toInt();
  auto* obj = reinterpret_cast<TBauteil*>(item->data(0, kObjectRole).value<quintptr>());
  if (job < 0 || std::size_t(job) >= jobs.size()) return;
  // Millimetres become panel units: "3.2" gives 3.2 * 50 = 160. The clamp comes before the
  // rounding so that an absurdly large entry stays within a billion units either way.
  const Extended v = Round(std::clamp<Extended>(ParseNumber(entry) * 50, -1e9L, 1e9L));
  if (obj) model_.Modify(*obj, v);
  else model_.Modify(*jobs[std::size_t(job)], v);
  // The change may affect the options as well as the jobs, so both are shown again. The refilled
  // tree has lost its selection, hence the marks go too.
  ShowOptions();
  FillTree();
  ClearMarks();
  Vorschau->update();
}

void TExportFraesenDlg::BrowseClicked() {
  const QString dir = QFileDialog::getExistingDirectory(this, QTr(txChooseFolder), OutputPath->text());
  // An empty name means that the folder choice was cancelled, and the path in the field stays.
  // Otherwise the chosen folder is first adapted to the project path.
  if (!dir.isEmpty()) SetOutputPath(BrowsedOutputPath(dir.toStdString(), projectPath_));
}

// Copies the panel, runs the dialog on the copy and exports from the model after OK. Marks and
// sizes changed in the dialog therefore act on the copy and not on the panel passed in.
bool RunExportFraesenDialog(QWidget* parent, TPlatine& panel, const std::string& projectPath) {
  // One model for the run: boxes, cutter and contour width keep their values.
  static TFraesExport model;
  QtPrompts prompts(parent);
  // The copy must be made before the dialog, whose preview is built on it. An error text is shown
  // as a warning and the dialog opens all the same.
  const std::string copyError = model.CopyPanel(panel);
  if (!copyError.empty()) prompts.Message(txProgramCaption.Get(), copyError, TPromptKind::Warning);
  TExportFraesenDlg dlg(parent, model, projectPath);
  dlg.SetOutputPath(ProposeOutputPath(projectPath, ProgramDir()));
  if (dlg.exec() != QDialog::Accepted) return false;
  TExportResult result;
  const std::string path = dlg.OutputPathText();
  const bool ok = RunMachiningExport(model, path, prompts, &result);
  // Depends on the files written and not on the overall result, so the folder also opens when the
  // export stopped after some files. The offscreen platform has no desktop to show it on.
  if (!result.Written.empty() && QGuiApplication::platformName() != "offscreen")
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  return ok;
}
