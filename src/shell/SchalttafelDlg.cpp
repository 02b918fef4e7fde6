// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SchalttafelDlg.h"
#include "shell/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include "document/Frontplatte.h"
#include "document/Gruppieren.h"
#include "document/View.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "shell/canvas/QtCanvas.h"

namespace {
constexpr Text3 txNotWritten{"Die Datei konnte nicht geschrieben werden:", "The file could not be written:",
                             "Le fichier n'a pas pu être écrit :"};

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QDoubleSpinBox* MmSpin(QWidget* parent) {
  auto* s = new QDoubleSpinBox(parent);
  s->setDecimals(1);
  s->setSingleStep(0.1);
  s->setRange(0, 10);
  return s;
}

// The spin box text as the parameter files keep it ("3", "2.5").
std::string SpinText(const QDoubleSpinBox* s) {
  std::string t = FormatFixed(s->value(), 1);
  if (t.size() > 2 && t.ends_with(".0")) t.resize(t.size() - 2);
  return t;
}

void SetCombo(QComboBox* c, const std::string& text) {
  const int i = c->findText(Q(text));
  if (i >= 0) c->setCurrentIndex(i);
  else c->setCurrentIndex(0);  // the first DIN size when none matches
}
}  // namespace

// ---- preview ----

SchalttafelPreview::SchalttafelPreview(QWidget* parent) : QWidget(parent) {
  setMinimumSize(160, 160);
}

void SchalttafelPreview::SetCutout(std::unique_ptr<TSchalttafel> g) {
  cutout_ = std::move(g);
  if (cutout_) CentreInPreview(*cutout_);
  update();
}

void SchalttafelPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!cutout_) return;
  TWorldRect b = cutout_->GetBounds();
  NormalizeRect(b);
  // Fit the cut-out with a margin; isotropic so circles stay round.
  const int side = std::max(1, Round(std::max(b.Right - b.Left, b.Bottom - b.Top) * 1.1L));
  const TWorldPoint c = RectCenter(b);
  QtCanvas canvas(painter);
  canvas.SetMapMode(TMapMode::Isotropic);
  canvas.SetWindowExt(side, side);
  canvas.SetWindowOrg(Round(c.X) - side / 2, Round(c.Y) - side / 2);
  const int px = std::min(width(), height());
  canvas.SetViewportExt(px, px);
  canvas.SetViewportOrg((width() - px) / 2, (height() - px) / 2);
  cutout_->Paint(canvas);
}

// ---- dialog ----

TSchalttafelDlg::TSchalttafelDlg(QWidget* parent) : QDialog(parent) {
  const TSchalttafelTexts t = SchalttafelTexts();
  setWindowTitle(Q(t.Caption));

  auto* nameBox = new QGroupBox(Q(t.NameGruppe), this);
  ed_Name = new QLineEdit(nameBox);
  (new QHBoxLayout(nameBox))->addWidget(ed_Name);

  auto* frameBox = new QGroupBox(Q(t.RahmenGruppe), this);
  auto* fg = new QGridLayout(frameBox);
  cb_RahmenStyle = new QComboBox(frameBox);
  for (const auto& s : t.RahmenItems) cb_RahmenStyle->addItem(Q(s));
  cb_DIN = new QRadioButton(Q(t.Din), frameBox);
  cb_User = new QRadioButton(Q(t.User), frameBox);
  cb_DINBreite = new QComboBox(frameBox);
  cb_DINHoehe = new QComboBox(frameBox);
  for (const char* s : DinGroessen) {
    cb_DINBreite->addItem(s);
    cb_DINHoehe->addItem(s);
  }
  ed_UserBreite = new QLineEdit(frameBox);
  ed_UserHoehe = new QLineEdit(frameBox);
  lb_UserX = new QLabel("x", frameBox);
  fg->addWidget(cb_RahmenStyle, 0, 0, 1, 4);
  fg->addWidget(cb_DIN, 1, 0);
  fg->addWidget(cb_DINBreite, 1, 1);
  fg->addWidget(new QLabel("x", frameBox), 1, 2);
  fg->addWidget(cb_DINHoehe, 1, 3);
  fg->addWidget(cb_User, 2, 0);
  fg->addWidget(ed_UserBreite, 2, 1);
  fg->addWidget(lb_UserX, 2, 2);
  fg->addWidget(ed_UserHoehe, 2, 3);

  auto* cutBox = new QGroupBox(Q(t.AusschnittGruppe), this);
  auto* cg = new QGridLayout(cutBox);
  cb_AusschnittStyle = new QComboBox(cutBox);
  for (const auto& s : t.AusschnittItems) cb_AusschnittStyle->addItem(Q(s));
  ed_Ausschnittbreite = new QLineEdit(cutBox);
  ed_Ausschnitthoehe = new QLineEdit(cutBox);
  lb_AusschnittX = new QLabel("x", cutBox);
  FraeserSpin = MmSpin(cutBox);
  cg->addWidget(cb_AusschnittStyle, 0, 0, 1, 3);
  cg->addWidget(ed_Ausschnittbreite, 1, 0);
  cg->addWidget(lb_AusschnittX, 1, 1);
  cg->addWidget(ed_Ausschnitthoehe, 1, 2);
  cg->addWidget(new QLabel(Q(t.Fraeser), cutBox), 2, 0);
  cg->addWidget(FraeserSpin, 2, 1, 1, 2);

  auto* holeBox = new QGroupBox(Q(t.LochGruppe), this);
  auto* hg = new QGridLayout(holeBox);
  cb_ObenUnten = new QCheckBox(Q(t.Senkrecht), holeBox);
  cb_LinksRechts = new QCheckBox(Q(t.Waagerecht), holeBox);
  ed_AbstandSenkrecht = new QLineEdit(holeBox);
  ed_AbstandWaagerecht = new QLineEdit(holeBox);
  ed_DMSenkrecht = MmSpin(holeBox);
  ed_DMWaagerecht = MmSpin(holeBox);
  hg->addWidget(new QLabel(Q(t.Abstand), holeBox), 0, 1);
  hg->addWidget(new QLabel(Q(t.Durchmesser), holeBox), 0, 2);
  hg->addWidget(cb_ObenUnten, 1, 0);
  hg->addWidget(ed_AbstandSenkrecht, 1, 1);
  hg->addWidget(ed_DMSenkrecht, 1, 2);
  hg->addWidget(cb_LinksRechts, 2, 0);
  hg->addWidget(ed_AbstandWaagerecht, 2, 1);
  hg->addWidget(ed_DMWaagerecht, 2, 2);

  Preview = new SchalttafelPreview(this);
  FehlerLabel = new QLabel(this);
  FehlerLabel->setWordWrap(true);
  FehlerLabel->setStyleSheet("color: #a00000");

  auto* buttons = new QDialogButtonBox(this);
  OkBtn = buttons->addButton(Q(t.Ok), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(t.Cancel), QDialogButtonBox::RejectRole);
  OpenBtn = buttons->addButton(Q(t.Open), QDialogButtonBox::ActionRole);
  SaveBtn = buttons->addButton(Q(t.Save), QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TSchalttafelDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(OpenBtn, &QPushButton::clicked, this, &TSchalttafelDlg::OpenClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TSchalttafelDlg::SaveClick);

  auto* left = new QVBoxLayout;
  left->addWidget(nameBox);
  left->addWidget(frameBox);
  left->addWidget(cutBox);
  left->addWidget(holeBox);
  auto* right = new QVBoxLayout;
  right->addWidget(Preview, 1);
  right->addWidget(FehlerLabel);
  auto* row = new QHBoxLayout;
  row->addLayout(left);
  row->addLayout(right, 1);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(buttons);

  // Every field change runs the core's rules and rebuilds the preview.
  auto changed = [this] { Changed(); };
  for (QLineEdit* e : {ed_Name, ed_UserBreite, ed_UserHoehe, ed_Ausschnittbreite, ed_Ausschnitthoehe,
                       ed_AbstandSenkrecht, ed_AbstandWaagerecht})
    connect(e, &QLineEdit::textEdited, this, changed);
  for (QComboBox* c : {cb_DINBreite, cb_DINHoehe, cb_AusschnittStyle})
    connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, changed);
  for (QDoubleSpinBox* s : {FraeserSpin, ed_DMSenkrecht, ed_DMWaagerecht})
    connect(s, qOverload<double>(&QDoubleSpinBox::valueChanged), this, changed);
  for (QCheckBox* b : {cb_ObenUnten, cb_LinksRechts}) connect(b, &QCheckBox::toggled, this, changed);
  connect(cb_DIN, &QRadioButton::toggled, this, &TSchalttafelDlg::DinToggled);
  connect(cb_RahmenStyle, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &TSchalttafelDlg::RahmenStyleChosen);

  SetParams(SchalttafelDefaults());
}

void TSchalttafelDlg::SetParams(const TSchalttafelParams& p) {
  updating_ = true;
  ed_Name->setText(Q(p.Name));
  cb_RahmenStyle->setCurrentIndex(p.RahmenStyle);
  cb_DIN->setChecked(p.DIN);
  cb_User->setChecked(!p.DIN);
  SetCombo(cb_DINBreite, p.DINBreite);
  SetCombo(cb_DINHoehe, p.DINHoehe);
  ed_UserBreite->setText(Q(p.UserBreite));
  ed_UserHoehe->setText(Q(p.UserHoehe));
  cb_AusschnittStyle->setCurrentIndex(p.AusschnittStyle);
  ed_Ausschnittbreite->setText(Q(p.AusschnittBreite));
  ed_Ausschnitthoehe->setText(Q(p.AusschnittHoehe));
  FraeserSpin->setValue(double(ParseNumber(p.Fraeser)));
  cb_ObenUnten->setChecked(p.ObenUnten);
  ed_AbstandSenkrecht->setText(Q(p.AbstandSenkrecht));
  ed_DMSenkrecht->setValue(double(ParseNumber(p.DMSenkrecht)));
  cb_LinksRechts->setChecked(p.LinksRechts);
  ed_AbstandWaagerecht->setText(Q(p.AbstandWaagerecht));
  ed_DMWaagerecht->setValue(double(ParseNumber(p.DMWaagerecht)));
  updating_ = false;
  Changed();
}

TSchalttafelParams TSchalttafelDlg::Params() const {
  TSchalttafelParams p;
  p.Name = S(ed_Name->text());
  p.RahmenStyle = cb_RahmenStyle->currentIndex();
  p.DIN = cb_DIN->isChecked();
  p.DINBreite = S(cb_DINBreite->currentText());
  p.DINHoehe = S(cb_DINHoehe->currentText());
  p.UserBreite = S(ed_UserBreite->text());
  p.UserHoehe = S(ed_UserHoehe->text());
  p.AusschnittStyle = cb_AusschnittStyle->currentIndex();
  p.AusschnittBreite = S(ed_Ausschnittbreite->text());
  p.AusschnittHoehe = S(ed_Ausschnitthoehe->text());
  p.Fraeser = SpinText(FraeserSpin);
  p.ObenUnten = cb_ObenUnten->isChecked();
  p.AbstandSenkrecht = S(ed_AbstandSenkrecht->text());
  p.DMSenkrecht = SpinText(ed_DMSenkrecht);
  p.LinksRechts = cb_LinksRechts->isChecked();
  p.AbstandWaagerecht = S(ed_AbstandWaagerecht->text());
  p.DMWaagerecht = SpinText(ed_DMWaagerecht);
  return p;
}

void TSchalttafelDlg::DinToggled(bool on) {
  if (updating_) return;
  TSchalttafelParams p = Params();
  SchalttafelSetDIN(p, on);
  SetParams(p);
}

void TSchalttafelDlg::RahmenStyleChosen(int index) {
  if (updating_) return;
  TSchalttafelParams p = Params();
  SchalttafelSetRahmenStyle(p, index);
  SetParams(p);
}

void TSchalttafelDlg::Changed() {
  if (updating_) return;
  TSchalttafelParams p = Params();
  if (p.DIN) {
    // The DIN sizes show in the typed fields.
    SchalttafelShowDin(p);
    updating_ = true;
    ed_Ausschnittbreite->setText(Q(p.AusschnittBreite));
    ed_Ausschnitthoehe->setText(Q(p.AusschnittHoehe));
    ed_UserBreite->setText(Q(p.UserBreite));
    ed_UserHoehe->setText(Q(p.UserHoehe));
    updating_ = false;
  }
  ShowStates();
  TCutoutResult res = BuildCutout(p);
  FehlerLabel->setText(Q(res.Fehler));
  Preview->SetCutout(std::move(res.Gruppe));
}

void TSchalttafelDlg::ShowStates() {
  const TSchalttafelStates s = SchalttafelStates(Params());
  cb_DINBreite->setEnabled(s.DINListen);
  cb_DINHoehe->setEnabled(s.DINListen);
  cb_DIN->setEnabled(s.DINKnopf);
  cb_User->setEnabled(s.UserKnopf);
  ed_UserBreite->setEnabled(s.UserBreite);
  ed_UserHoehe->setEnabled(s.UserHoehe);
  ed_UserHoehe->setVisible(s.UserHoeheSichtbar);
  lb_UserX->setVisible(s.UserHoeheSichtbar);
  ed_Ausschnitthoehe->setVisible(s.AusschnittHoeheSichtbar);
  lb_AusschnittX->setVisible(s.AusschnittHoeheSichtbar);
  for (QWidget* w : std::initializer_list<QWidget*>{ed_Ausschnittbreite, ed_Ausschnitthoehe,
                                                    cb_AusschnittStyle, cb_ObenUnten, cb_LinksRechts})
    w->setEnabled(s.AusschnittFelder);
  ed_AbstandSenkrecht->setEnabled(s.SenkrechtFelder);
  ed_DMSenkrecht->setEnabled(s.SenkrechtFelder);
  ed_AbstandWaagerecht->setEnabled(s.WaagerechtFelder);
  ed_DMWaagerecht->setEnabled(s.WaagerechtFelder);
}

void TSchalttafelDlg::LoadDefaults(const std::string& defaultCutPath) {
  if (!std::filesystem::exists(defaultCutPath)) return;
  TSchalttafelParams p = Params();
  LoadCutFile(defaultCutPath, p);
  SetParams(p);
}

void TSchalttafelDlg::accept() {
  TCutoutResult res = BuildCutout(Params());
  if (!res.Gruppe) {
    QMessageBox::warning(this, QTr(txProgramCaption), Q(res.Fehler));
    return;
  }
  QDialog::accept();
}

void TSchalttafelDlg::OpenClick() {
  const TSchalttafelTexts t = SchalttafelTexts();
  const QString file = QFileDialog::getOpenFileName(this, Q(t.LoadTitle), Q(CutDir), Q(t.FileFilter));
  if (file.isEmpty()) return;
  CutDir = S(QFileInfo(file).absolutePath()) + "/";
  TSchalttafelParams p = Params();
  LoadCutFile(S(file), p);
  SetParams(p);
}

void TSchalttafelDlg::SaveClick() {
  const TSchalttafelTexts t = SchalttafelTexts();
  QFileDialog dlg(this, Q(t.SaveTitle), Q(CutDir), Q(t.FileFilter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setDefaultSuffix(CutFileExtension);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  const QString file = dlg.selectedFiles().front();
  CutDir = S(QFileInfo(file).absolutePath()) + "/";
  if (!SaveCutFile(S(file), Params()))
    QMessageBox::warning(this, QTr(txProgramCaption),
                         QTr(txNotWritten) + "\n" + file);
}

TBauteil* RunSchalttafelDialog(QWidget* parent, TPanelView& view) {
  TPlatine& p = view.Panel();
  IniFile& settings = Settings();
  TSchalttafelDlg dlg(parent);
  dlg.CutDir = settings.ReadString(CutDirSection, CutDirKey, ProgramDir() + "CUT/");
  const std::string defaults = UserFilePath(DefaultCutFile);
  dlg.LoadDefaults(defaults);
  TBauteil* made = nullptr;
  if (dlg.exec() == QDialog::Accepted) {
    const TSchalttafelParams params = dlg.Params();
    TCutoutResult res = BuildCutout(params);
    if (res.Gruppe) {
      made = InsertCutout(p, std::move(res.Gruppe), VisibleTopLeft(view));
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(defaults).parent_path(), ec);
      SaveCutFile(defaults, params);
    }
  }
  settings.WriteString(CutDirSection, CutDirKey, dlg.CutDir);
  return made;
}
