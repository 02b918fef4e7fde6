// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "document/Frontplatte.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "foundation/Texts.h"
#include "shell/QtPrompts.h"
#include "shell/QtText.h"
#include "shell/canvas/PictureWriter.h"

namespace {
constexpr Text3 txCaption{"Export", "Export", "Export"};
constexpr Text3 txFormat{"&Format", "&Format", "&Format"};
constexpr Text3 txDpi{"&Auflösung (dpi)", "&Resolution (dpi)", "&Résolution (dpi)"};
constexpr Text3 txAuswahl{"Nur &markierte Objekte", "&Selected objects only", "Objets &sélectionnés seulement"};
constexpr Text3 txAlles{"&Alle Objekte", "&All objects", "&Tous les objets"};
constexpr Text3 txHintergrund{"mit &Hintergrund", "with &background", "avec &fond"};
constexpr Text3 txSize{"Größe", "Size", "Taille"};
constexpr Text3 txOriginal{"Original", "Original", "Original"};
constexpr Text3 txResolution{"Auflösung (dpi)", "Resolution (dpi)", "Résolution (dpi)"};
constexpr Text3 txPixels{"Größe (Pixel)", "Size (pixels)", "Taille (pixels)"};
constexpr Text3 txMemory{"Speicher", "Memory", "Mémoire"};
constexpr Text3 txNoNumber{"ist kein gültiger ganzzahliger Wert.", "is not a valid integer value.",
                           "n'est pas une valeur entière correcte."};
}  // namespace

TExportDlg::TExportDlg(QWidget* parent, const TPlatine& panel, Prompts& prompts)
    : QDialog(parent), panel_(panel), prompts_(prompts) {
  setWindowTitle(QTr(txCaption));
  setObjectName("TExportDlg");
  auto* top = new QFormLayout;
  cb_Format = new QComboBox(this);
  cb_Format->setObjectName("cb_Format");
  for (int f = 0; f < kExportFormats; ++f) cb_Format->addItem(QString::fromStdString(ExportExtension(TExportFormat(f))));
  top->addRow(QTr(txFormat), cb_Format);
  cb_DPI = new QComboBox(this);
  cb_DPI->setObjectName("cb_DPI");
  cb_DPI->setEditable(true);
  for (int d : kExportDpiList) cb_DPI->addItem(QString::number(d));
  lb_ResolutionCaption = new QLabel(QTr(txDpi), this);
  lb_ResolutionCaption->setBuddy(cb_DPI);
  top->addRow(lb_ResolutionCaption, cb_DPI);

  rb_Auswahl = new QRadioButton(QTr(txAuswahl), this);
  rb_Auswahl->setObjectName("rb_Auswahl");
  rb_alles = new QRadioButton(QTr(txAlles), this);
  rb_alles->setObjectName("rb_alles");
  cb_Hintergrund = new QCheckBox(QTr(txHintergrund), this);
  cb_Hintergrund->setObjectName("cb_Hintergrund");

  auto* size = new QGroupBox(QTr(txSize), this);
  auto* info = new QFormLayout(size);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  lb_Original = label("lb_Original");
  lb_Resolution = label("lb_Resolution");
  lb_Pixels = label("lb_Pixels");
  lb_Memory = label("lb_Memory");
  lb_PixelsCaption = new QLabel(QTr(txPixels), this);
  lb_MemoryCaption = new QLabel(QTr(txMemory), this);
  info->addRow(QTr(txOriginal), lb_Original);
  info->addRow(QTr(txResolution), lb_Resolution);
  info->addRow(lb_PixelsCaption, lb_Pixels);
  info->addRow(lb_MemoryCaption, lb_Memory);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TExportDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TExportDlg::reject);

  auto* v = new QVBoxLayout(this);
  v->addLayout(top);
  v->addWidget(rb_Auswahl);
  v->addWidget(rb_alles);
  v->addWidget(cb_Hintergrund);
  v->addWidget(size);
  v->addWidget(buttons);

  // "Selected objects only" needs a selection; without one all objects are exported.
  const bool selection = !panel_.Markierte.empty();
  rb_Auswahl->setEnabled(selection);
  rb_alles->setChecked(true);
  cb_Hintergrund->setChecked(true);

  connect(cb_Format, &QComboBox::currentIndexChanged, this, [this] { RefreshInfo(); });
  connect(cb_DPI, &QComboBox::currentIndexChanged, this, [this] {
    if (ReadDpi()) RefreshInfo();
  });
  connect(cb_DPI->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (ReadDpi()) RefreshInfo();
  });
  connect(rb_Auswahl, &QRadioButton::toggled, this, [this] { RefreshInfo(); });
  SetOptions({});
}

void TExportDlg::SetOptions(const TExportOptions& o) {
  dpi_ = o.Dpi > 0 ? o.Dpi : 150;
  cb_Format->setCurrentIndex(std::clamp<int>(o.Format, 0, kExportFormats - 1));
  cb_DPI->setEditText(QString::number(dpi_));
  (o.OnlySelected && rb_Auswahl->isEnabled() ? rb_Auswahl : rb_alles)->setChecked(true);
  cb_Hintergrund->setChecked(o.Background);
  RefreshInfo();
}

TExportOptions TExportDlg::Options() const {
  TExportOptions o;
  o.Format = TExportFormat(cb_Format->currentIndex());
  o.Dpi = dpi_;
  o.OnlySelected = rb_Auswahl->isChecked();
  o.Background = cb_Hintergrund->isChecked();
  return o;
}

bool TExportDlg::ReadDpi() {
  bool ok = false;
  const QString text = cb_DPI->currentText().trimmed();
  const int v = text.toInt(&ok);
  if (ok && v > 0) {
    dpi_ = v;
    return true;
  }
  prompts_.Message(txProgramCaption.Get(), "'" + text.toStdString() + "' " + txNoNumber.Get(), TPromptKind::Error);
  cb_DPI->setEditText(QString::number(dpi_));
  return false;
}

void TExportDlg::RefreshInfo() {
  const TExportInfo i = ExportInfo(panel_, Options());
  lb_Original->setText(QString::fromStdString(i.Original));
  lb_Resolution->setText(QString::fromStdString(i.Resolution));
  lb_Pixels->setText(QString::fromStdString(i.Pixels));
  lb_Memory->setText(QString::fromStdString(i.Memory));
  lb_Memory->setStyleSheet(i.MemoryMaroon ? "color: #800000" : "color: black");
  for (QWidget* w : std::initializer_list<QWidget*>{cb_DPI, lb_ResolutionCaption, lb_Resolution, lb_PixelsCaption,
                                                    lb_Pixels, lb_MemoryCaption, lb_Memory})
    w->setEnabled(i.ResolutionEnabled);
}

void TExportDlg::accept() {
  if (cb_DPI->currentText().trimmed() != QString::number(dpi_) && !ReadDpi()) return;
  RefreshInfo();
  const TExportOptions o = Options();
  if (!ConfirmExportSize(ExportInfo(panel_, o), o, prompts_)) return;
  QDialog::accept();
}

std::string RunExportDialog(QWidget* parent, TPlatine& panel, const std::string& projectPath) {
  QtPrompts prompts(parent);
  TExportDlg dlg(parent, panel, prompts);
  dlg.SetOptions(LoadExportOptions(Settings()));
  if (dlg.exec() != QDialog::Accepted) return {};
  return RunExportCommand(
      dlg.Options(), Settings(), prompts, projectPath, ProgramDir(),
      [&panel](const TExportOptions& o, const std::string& file) { return WritePicture(panel, o, file); },
      [](const std::string& dir) { QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(dir))); });
}
