// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Print_Dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTime>
#include <QVBoxLayout>

#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "shell/Kachel_Dlg.h"
#include "shell/KorrekturDlg.h"
#include "foundation/Help.h"
#include "shell/QtText.h"
#include "shell/canvas/QtPrint.h"

namespace {
namespace tx {
// Lets the user set up the print of the project's panels, see the resulting sheets and send them
// to a QPrinter. The settings live in the panel of the current tab: LoadControls copies them into
// the controls, and a changed control runs RefreshPreview, which stores the controls back,
// recomputes layout_ and repaints. The loading_ flag keeps programmatic changes from re-entering
// that path. After a tab change or a reset LoadControls must run before RefreshPreview, or stale
// controls overwrite the panel. Print passes the chosen range to RunPrint, and RunPrintCommand
// picks a printer that outlives the dialog.
constexpr Text3 Caption{"Druckvorschau", "Preview printout", "Vue préliminaire de l\xC2\xB4impression"};
constexpr Text3 Orientation{"Format", "Orientation", "Orientation"};
constexpr Text3 Portrait{"Hochformat", "Portrait", "Portrait"};
constexpr Text3 Landscape{"Querformat", "Landscape", "Paysage"};
constexpr Text3 Mirroring{"Spiegeln", "Mirroring", "Symétrie"};
constexpr Text3 Normal{"Normal", "Normal", "Normal"};
constexpr Text3 Mirror{"Gespiegelt", "Mirrored", "Miroir"};
constexpr Text3 Scale{"Maßstab", "Scale", "Échelle"};
constexpr Text3 Original{"Originalgröße", "True scale", "Taille réelle"};
constexpr Text3 Zoom{"Vergrößerung", "Magnification", "Agrandissement"};
constexpr Text3 What{"Drucken", "Print", "Imprimer"};
constexpr Text3 Background{"Hintergrund", "Background", "Fond"};
constexpr Text3 Frame{"Rahmen", "Frame", "Cadre"};
constexpr Text3 Rulers{"Lineale", "Rulers", "Règles"};
constexpr Text3 Objects{"Objekte", "Objects", "Objets"};
constexpr Text3 Dimensions{"Bemaßungen", "Dimensions", "Cotes"};
constexpr Text3 Drillings{"Bohrungen", "Drillings", "Perçages"};
constexpr Text3 Information{"Informationen", "Information", "Informations"};
constexpr Text3 CropMarks{"Schnittmarken", "Crop marks", "Traits de coupe"};
constexpr Text3 Position{"Position", "Position", "Position"};
constexpr Text3 Centre{"Mittig", "Centre", "Centrer"};
constexpr Text3 LeftMargin{"Linker Rand (mm):", "Left margin (mm):", "Marge gauche (mm) :"};
constexpr Text3 TopMargin{"Oberer Rand (mm):", "Top margin (mm):", "Marge haute (mm) :"};
constexpr Text3 OneSheet{"Nur ein Blatt", "Only one sheet", "Une seule page"};
constexpr Text3 Page{"Blatt", "Page", "Page"};
constexpr Text3 Copies{"Exemplare:", "Copies:", "Copies :"};
constexpr Text3 Selected{"Ausgewählte Frontplatte", "Selected front panel", "Face avant sélectionnée"};
constexpr Text3 All{"Alle Frontplatten", "All front panels", "Toutes les faces avant"};
// In the button texts the ampersand marks the letter that works as the Alt shortcut, so it has to
// be placed separately in each language.
constexpr Text3 PrintBtn{"&Drucken", "&Print", "&Imprimer"};
constexpr Text3 Cancel{"&Abbrechen", "&Cancel", "&Annuler"};
constexpr Text3 Reset{"&Zurücksetzen", "&Reset", "&Réinitialiser"};
constexpr Text3 Setup{"&Einrichten...", "&Setup...", "&Configuration..."};
constexpr Text3 Calibration{"K&alibrierung...", "C&alibration...", "C&alibration..."};
constexpr Text3 Tile{"Ka&cheln...", "Ti&le...", "Éti&quettes..."};
constexpr Text3 Adjust{"Ausdruck verschieben...", "Adjust printout...", "Ajuster l'impression..."};
constexpr Text3 StatusCaption{"Drucken", "Printing", "Impression"};
}  // namespace tx

// The print status window: stays on top; its Cancel ends the job at the next sheet.
class PrintStatusWindow : public QDialog, public TPrintStatus {
 public:
  // The Cancel button merely sets a flag; the window stays open until Print closes it, and the job
  // learns of the wish when it asks Cancelled().
  PrintStatusWindow(QWidget* parent, const QString& printer) : QDialog(parent, Qt::WindowStaysOnTopHint) {
    setWindowTitle(QTr(tx::StatusCaption));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(printer, this));
    panel_ = new QLabel(this);
    sheet_ = new QLabel(this);
    top->addWidget(panel_);
    top->addWidget(sheet_);
    auto* cancel = new QPushButton(QTr(tx::Cancel), this);
    top->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  }
  void ShowPanel(const std::string& name) override { panel_->setText(QString::fromStdString(name)); }
  void ShowSheet(const std::string& text) override {
    sheet_->setText(QString::fromStdString(text));
    // Printing runs in the GUI thread, so without this the new sheet text would not be painted and
    // a click on Cancel would stay in the queue.
    QCoreApplication::processEvents();
  }
  // Pending events are handled first so that a click made since the last sheet counts. Closing the
  // window by its title bar or Esc hides it without setting the flag, hence the test for
  // visibility; the window must therefore be shown before the job starts.
  bool Cancelled() override {
    QCoreApplication::processEvents();
    return cancelled_ || !isVisible();
  }

 private:
  QLabel* panel_;
  QLabel* sheet_;
  // Not reset anywhere, which suits the one window that Print creates per job.
  bool cancelled_ = false;
};

QString OneDecimal(double v) { return QString::number(v, 'f', 1); }

// Date and time are read from the clock at the call, in the user's locale. The preview calls this
// for each sheet it paints, while Print calls it once for the whole job.
TSheetInfo SheetInfo(const TProjekt& pr, int number, bool draft) {
  const QLocale l;
  return {pr.FileName(), number, l.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString(),
          l.toString(QTime::currentTime(), QLocale::LongFormat).toStdString(), draft};
}

QCheckBox* Check(QWidget* parent, const Text3& t, QVBoxLayout* into) {
  auto* c = new QCheckBox(QTr(t), parent);
  into->addWidget(c);
  return c;
}

// Two radio buttons in a group box of their own.
QGroupBox* Pair(QWidget* parent, const Text3& title, const Text3& a, const Text3& b, QRadioButton*& ra,
                QRadioButton*& rb) {
  // The group box is the parent of both buttons, and Qt makes radio buttons with the same parent
  // exclusive. That keeps the orientation, mirroring and scale pairs independent of one another.
  auto* g = new QGroupBox(QTr(title), parent);
  auto* l = new QHBoxLayout(g);
  ra = new QRadioButton(QTr(a), g);
  rb = new QRadioButton(QTr(b), g);
  l->addWidget(ra);
  l->addWidget(rb);
  return g;
}
}  // namespace

// Static, so a calibration entered in one dialog still holds when the next one is opened.
// Calibrate sets it and Print copies it into the request.
TKorrektur TPrint_Dlg::Korrektur;

// ---- preview -------------------------------------------------------------------------------

TPrintPreview::TPrintPreview(TPrint_Dlg& dlg) : QWidget(&dlg), dlg_(dlg) {
  setMinimumSize(360, 360);
  setMouseTracking(false);
}

// Computed afresh from the present widget size at each call, so a resize needs no handling of its
// own. Without a panel the result is a default layout.
TPreviewLayout TPrintPreview::Layout() const {
  const TPlatine* p = dlg_.Panel();
  if (!p) return {};
  return PreviewLayout(*p, dlg_.Layout(), dlg_.Geometry(), width(), height());
}

// Works in two passes: first the white paper and the dotted printable area of the sheets, then
// their contents. In a single pass the paper of a later sheet could cover what was already drawn
// for an earlier one.
void TPrintPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
  TPlatine* p = dlg_.Panel();
  if (!p) return;
  const TPreviewLayout v = Layout();
  for (const TPreviewSheet& s : v.Sheets) {
    painter.fillRect(QRect(s.Paper.Left, s.Paper.Top, s.Paper.Right - s.Paper.Left, s.Paper.Bottom - s.Paper.Top),
                     Qt::white);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, hence
    // the -1. With Left 10 and Right 110 the width is 99 and the outline runs from pixel 10 to
    // 109, the last one inside.
    painter.drawRect(QRect(s.Printable.Left, s.Printable.Top, s.Printable.Right - s.Printable.Left - 1,
                           s.Printable.Bottom - s.Printable.Top - 1));
  }
  QtCanvas c(painter);
  // This is the layout of the last RefreshPreview. Code that changes print settings of the panel
  // has to go through that method, or the new settings are painted with the old layout.
  const TPrintLayout& l = dlg_.Layout();
  for (const TPreviewSheet& s : v.Sheets)
    PrintSheet(c, *p, l, PreviewDevice(v, s), SheetOrigin(*p, l, s.Pos.Column, s.Pos.Row),
               SheetInfo(dlg_.Projekt(), s.Pos.Number, Draft));
}

// A centred print has no free margins, so it cannot be dragged. Draft goes on here and stays on
// until the button is released, which keeps the redraws during the drag cheap.
void TPrintPreview::mousePressEvent(QMouseEvent* e) {
  TPlatine* p = dlg_.Panel();
  if (e->button() != Qt::LeftButton || !p || p->DruckMittig) return;
  dragging_ = true;
  last_ = e->position().toPoint();
  Draft = true;
}

void TPrintPreview::mouseMoveEvent(QMouseEvent* e) {
  TPlatine* p = dlg_.Panel();
  if (!dragging_ || !p) return;
  const QPoint at = e->position().toPoint();
  // Passes the step since the last event, not the distance from the press, because the panel has
  // already taken up the earlier steps. Going from x 100 to 104 and then to 109 gives steps of 4
  // and 5. The scale comes from the current preview layout.
  DragPrint(*p, at.x() - last_.x(), at.y() - last_.y(), Layout().PxPerMm);
  last_ = at;
  dlg_.RefreshPreview();
}

void TPrintPreview::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragging_ || e->button() != Qt::LeftButton) return;
  dragging_ = false;
  Draft = false;
  // Draft is already off here, so this redraw brings back the full drawing.
  dlg_.RefreshPreview();
}

// ---- dialog --------------------------------------------------------------------------------

TPrint_Dlg::TPrint_Dlg(QWidget* parent, TProjekt& projekt, QPrinter& printer)
    : QDialog(parent), projekt_(projekt), printer_(printer) {
  setWindowTitle(QTr(tx::Caption));
  setProperty("helpContext", int(hcDruckDlg));
  Tabs = new QTabBar(this);
  // The tabs follow the order of Panels(), and Panel() and SelectPanel rely on tab index and panel
  // index being the same. No signal is connected yet, so adding the first tab does not start a
  // refresh.
  for (TPlatine* p : projekt_.Panels()) Tabs->addTab(QString::fromStdString(" " + p->Plattenname + " "));
  Preview = new TPrintPreview(*this);

  auto* side = new QWidget(this);
  auto* col = new QVBoxLayout(side);
  col->addWidget(Pair(side, tx::Orientation, tx::Portrait, tx::Landscape, cb_Hochformat, cb_Querformat));
  col->addWidget(Pair(side, tx::Mirroring, tx::Normal, tx::Mirror, cb_Normal, cb_Spiegeln));
  QGroupBox* scale = Pair(side, tx::Scale, tx::Original, tx::Zoom, cb_Original, cb_Zoom);
  auto* scaleRow = new QHBoxLayout;
  S_Wert = new QSlider(Qt::Horizontal, scale);
  S_Wert->setRange(1, 300);
  ZoomLabel = new QLabel(scale);
  ZoomLabel->setMinimumWidth(40);
  scaleRow->addWidget(S_Wert);
  scaleRow->addWidget(ZoomLabel);
  // Pair gives its box a QHBoxLayout, which this cast depends on; another layout type there would
  // make it invalid.
  static_cast<QHBoxLayout*>(scale->layout())->addLayout(scaleRow);
  col->addWidget(scale);

  auto* what = new QGroupBox(QTr(tx::What), side);
  auto* whatCol = new QVBoxLayout(what);
  cb_Hintergrund = Check(what, tx::Background, whatCol);
  cb_Rahmen = Check(what, tx::Frame, whatCol);
  cb_Lineale = Check(what, tx::Rulers, whatCol);
  cb_Symbole = Check(what, tx::Objects, whatCol);
  cb_Bemassung = Check(what, tx::Dimensions, whatCol);
  cb_Bohren = Check(what, tx::Drillings, whatCol);
  cb_Daten = Check(what, tx::Information, whatCol);
  cb_Schnittmarken = Check(what, tx::CropMarks, whatCol);
  col->addWidget(what);

  auto* pos = new QGroupBox(QTr(tx::Position), side);
  auto* posForm = new QFormLayout(pos);
  cb_Mittig = new QCheckBox(QTr(tx::Centre), pos);
  ed_LinkerRand = new QLineEdit(pos);
  ed_ObererRand = new QLineEdit(pos);
  posForm->addRow(cb_Mittig);
  posForm->addRow(QTr(tx::LeftMargin), ed_LinkerRand);
  posForm->addRow(QTr(tx::TopMargin), ed_ObererRand);
  cb_NurEinBlatt = new QCheckBox(QTr(tx::OneSheet), pos);
  cb_BlattNr = new QSpinBox(pos);
  cb_BlattNr->setMinimum(1);
  BlattLabel = new QLabel(QTr(tx::Page), pos);
  posForm->addRow(cb_NurEinBlatt);
  posForm->addRow(BlattLabel, cb_BlattNr);
  CopySpin = new QSpinBox(pos);
  CopySpin->setRange(1, 999);
  posForm->addRow(QTr(tx::Copies), CopySpin);
  RangeCombo = new QComboBox(pos);
  RangeCombo->addItem(QTr(tx::Selected));
  // Range() recognises this entry by its index 1, so the order of the two items matters.
  RangeCombo->addItem(QTr(tx::All));
  posForm->addRow(RangeCombo);
  col->addWidget(pos);

  auto* buttons = new QGridLayout;
  PrintBtn = new QPushButton(QTr(tx::PrintBtn), side);
  auto* cancel = new QPushButton(QTr(tx::Cancel), side);
  ResetBtn = new QPushButton(QTr(tx::Reset), side);
  SetupBtn = new QPushButton(QTr(tx::Setup), side);
  CalibrationBtn = new QPushButton(QTr(tx::Calibration), side);
  TileBtn = new QPushButton(QTr(tx::Tile), side);
  buttons->addWidget(PrintBtn, 0, 0);
  buttons->addWidget(cancel, 0, 1);
  buttons->addWidget(SetupBtn, 1, 0);
  buttons->addWidget(CalibrationBtn, 1, 1);
  buttons->addWidget(TileBtn, 2, 0);
  buttons->addWidget(ResetBtn, 2, 1);
  col->addLayout(buttons);
  col->addStretch();

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  StatusPanel = new QLabel(status);
  StatusSheets = new QLabel(status);
  StatusToPrint = new QLabel(status);
  StatusPrinter = new QLabel(status);
  for (QLabel* l : {StatusPanel, StatusSheets, StatusToPrint, StatusPrinter}) status->addWidget(l, 1);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(Tabs);
  left->addWidget(Preview, 1);
  middle->addLayout(left, 1);
  middle->addWidget(side);
  auto* top = new QVBoxLayout(this);
  top->addLayout(middle, 1);
  top->addWidget(status);
  resize(1000, 720);

  // Every control stores and redraws at once; the slider draws frames until it rests a second.
  redraw_.setSingleShot(true);
  redraw_.setInterval(1000);
  // The slider restarts this timer with each step, so the full drawing comes back one second after
  // the last step.
  connect(&redraw_, &QTimer::timeout, this, [this] {
    Preview->Draft = false;
    Preview->update();
  });
  auto refresh = [this] { RefreshPreview(); };
  for (QRadioButton* r : {cb_Hochformat, cb_Querformat, cb_Normal, cb_Spiegeln, cb_Original, cb_Zoom})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // A switch within a pair toggles both buttons, one off and one on. Reacting to the one
      // turned on gives a single refresh, at a time when the pair is settled.
      if (on) RefreshPreview();
    });
  for (QCheckBox* c : {cb_Hintergrund, cb_Rahmen, cb_Lineale, cb_Symbole, cb_Bemassung, cb_Bohren, cb_Daten,
                       cb_Schnittmarken, cb_Mittig, cb_NurEinBlatt})
    connect(c, &QCheckBox::toggled, this, refresh);
  connect(S_Wert, &QSlider::valueChanged, this, [this] {
    // RefreshPreview has its own test of loading_, but without this one loading a panel's zoom
    // would still turn Draft on and start the timer.
    if (loading_) return;
    Preview->Draft = true;
    redraw_.start();
    RefreshPreview();
  });
  connect(cb_BlattNr, &QSpinBox::valueChanged, this, refresh);
  // Copies and range are not stored in the panel and do not alter its layout, so the status bar is
  // enough.
  connect(CopySpin, &QSpinBox::valueChanged, this, [this] { RefreshStatus(); });
  connect(RangeCombo, &QComboBox::currentIndexChanged, this, [this] { RefreshStatus(); });
  // editingFinished comes with Enter or loss of focus. Reacting to each keystroke would let
  // RefreshPreview rewrite the text while it is being typed.
  connect(ed_LinkerRand, &QLineEdit::editingFinished, this, [this] { MarginEntered(true); });
  connect(ed_ObererRand, &QLineEdit::editingFinished, this, [this] { MarginEntered(false); });
  connect(Tabs, &QTabBar::currentChanged, this, [this] {
    // The controls still show the previous tab's settings at this point. Refreshing first would
    // store them into the newly selected panel.
    LoadControls();
    RefreshPreview();
  });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { Print(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ResetBtn, &QPushButton::clicked, this, [this] { Reset(); });
  connect(SetupBtn, &QPushButton::clicked, this, [this] { Setup(); });
  connect(CalibrationBtn, &QPushButton::clicked, this, [this] { Calibrate(); });
  connect(TileBtn, &QPushButton::clicked, this, [this] { EditTiles(); });

  // A negative current index falls back to the first tab. If the index is already the current one,
  // no signal is sent, so the controls are loaded and the preview refreshed explicitly below.
  Tabs->setCurrentIndex(std::max(0, projekt_.CurrentIndex()));
  LoadControls();
  RefreshPreview();
}

TPrint_Dlg::~TPrint_Dlg() = default;

// Callers have to expect null, for instance when there is no tab.
TPlatine* TPrint_Dlg::Panel() const { return projekt_.PanelAt(Tabs->currentIndex()); }

// Works on a copy of the page layout, so the printer keeps its orientation. This lets
// RefreshStatus count the sheets of a landscape panel while a portrait one is selected.
TPrinterGeometry TPrint_Dlg::GeometryFor(bool landscape) const {
  QPageLayout l = printer_.pageLayout();
  l.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  return GeometryOf(l, printer_.logicalDpiX(), printer_.logicalDpiY());
}

TPrinterGeometry TPrint_Dlg::Geometry() const {
  const TPlatine* p = Panel();
  return GeometryFor(p && p->DruckQuerformat);
}

// Fills the controls from the panel with loading_ set; otherwise the first changed control would
// store a half-filled set of controls back into the panel.
void TPrint_Dlg::LoadControls() {
  TPlatine* p = Panel();
  if (!p) return;
  loading_ = true;
  const TPrintFields f = PrintFieldsFromPanel(*p);
  (f.Querformat ? cb_Querformat : cb_Hochformat)->setChecked(true);
  (f.Spiegeln ? cb_Spiegeln : cb_Normal)->setChecked(true);
  (f.Original ? cb_Original : cb_Zoom)->setChecked(true);
  S_Wert->setValue(f.Zoom);
  cb_Hintergrund->setChecked(f.Hintergrund);
  cb_Rahmen->setChecked(f.Rahmen);
  cb_Lineale->setChecked(f.Lineale);
  cb_Symbole->setChecked(f.Symbole);
  cb_Bemassung->setChecked(f.Bemassung);
  cb_Bohren->setChecked(f.Bohren);
  cb_Daten->setChecked(f.Daten);
  cb_Schnittmarken->setChecked(f.Schnittmarken);
  cb_Mittig->setChecked(f.Mittig);
  cb_NurEinBlatt->setChecked(f.NurEinBlatt);
  // A spin box cuts a value down to its maximum. If the previous panel left the maximum at 2 and
  // this one stores sheet 5, the maximum is raised to 5 first; RefreshPreview then sets it to the
  // real number of sheets.
  cb_BlattNr->setMaximum(std::max(cb_BlattNr->maximum(), f.BlattNr));
  cb_BlattNr->setValue(f.BlattNr);
  loading_ = false;
}

// The reverse of LoadControls; a new setting has to be added to both. The margins are not read
// here, as MarginEntered writes them to the panel directly.
TPrintFields TPrint_Dlg::ControlFields() const {
  TPrintFields f;
  f.Querformat = cb_Querformat->isChecked();
  f.Spiegeln = cb_Spiegeln->isChecked();
  f.Original = cb_Original->isChecked();
  f.Zoom = S_Wert->value();
  f.Hintergrund = cb_Hintergrund->isChecked();
  f.Rahmen = cb_Rahmen->isChecked();
  f.Lineale = cb_Lineale->isChecked();
  f.Symbole = cb_Symbole->isChecked();
  f.Bemassung = cb_Bemassung->isChecked();
  f.Bohren = cb_Bohren->isChecked();
  f.Daten = cb_Daten->isChecked();
  f.Schnittmarken = cb_Schnittmarken->isChecked();
  f.Mittig = cb_Mittig->isChecked();
  f.NurEinBlatt = cb_NurEinBlatt->isChecked();
  f.BlattNr = cb_BlattNr->value();
  return f;
}

// The order matters: the controls go into the panel, the panel's orientation decides the geometry,
// the geometry the layout, and the layout the sheet number and which controls are enabled. Returns
// without effect while controls are being filled.
void TPrint_Dlg::RefreshPreview() {
  TPlatine* p = Panel();
  if (loading_ || !p) return;
  ApplyPrintFields(*p, ControlFields());
  // During a job the OnPanel callback changes tabs and so lands here. The printer is then in use
  // by the job, and its orientation is left alone.
  if (!printing_)
    printer_.setPageOrientation(p->DruckQuerformat ? QPageLayout::Landscape : QPageLayout::Portrait);
  const TPrinterGeometry g = Geometry();
  layout_ = UpdateLayout(*p, g);
  ClampSheetNumber(*p, layout_);

  // Setting the maximum or value of the spin box sends valueChanged, which would call this method
  // again from within.
  loading_ = true;
  ZoomLabel->setText(QString::number(S_Wert->value()) + " %");
  S_Wert->setEnabled(!p->DruckOriginal);
  ed_LinkerRand->setText(OneDecimal(LeftMarginMm(*p, g)));
  ed_ObererRand->setText(OneDecimal(TopMarginMm(*p, g)));
  ed_LinkerRand->setEnabled(!p->DruckMittig);
  ed_ObererRand->setEnabled(!p->DruckMittig);
  const bool several = SeveralSheets(layout_);
  cb_Schnittmarken->setEnabled(several);
  cb_NurEinBlatt->setEnabled(several);
  cb_BlattNr->setEnabled(several && p->DruckNurEinBlatt);
  BlattLabel->setEnabled(cb_BlattNr->isEnabled());
  // At least 1, matching the minimum of the spin box, even if the layout has no sheets.
  cb_BlattNr->setMaximum(std::max(1, layout_.Sheets()));
  cb_BlattNr->setValue(p->BlattNummer);
  loading_ = false;

  // Cursor and tooltip offer dragging under the same condition that mousePressEvent tests.
  Preview->setCursor(p->DruckMittig ? Qt::ArrowCursor : Qt::OpenHandCursor);
  Preview->setToolTip(p->DruckMittig ? QString() : QTr(tx::Adjust));
  Preview->update();
  RefreshStatus();
}

std::vector<TPlatine*> TPrint_Dlg::Range() const {
  if (RangeCombo->currentIndex() == 1) return projekt_.Panels();
  if (TPlatine* p = Panel()) return {p};
  return {};
}

// Adds up the sheets of the range and multiplies by the copies: panels with 2 and 3 sheets and 2
// copies give 10. The selected panel uses the layout at hand, the others get one computed for
// their own orientation.
void TPrint_Dlg::RefreshStatus() {
  TPlatine* p = Panel();
  if (!p) return;
  int toPrint = 0;
  for (TPlatine* q : Range())
    toPrint += q == p ? SheetsPrinted(*p, layout_) : SheetsPrinted(*q, ComputeLayout(*q, GeometryFor(q->DruckQuerformat)));
  StatusPanel->setText(QString::fromStdString(p->Plattenname));
  StatusSheets->setText(QString::fromStdString(SheetsText(layout_.Sheets())));
  StatusToPrint->setText(QString::fromStdString(SheetsToPrintText(toPrint * CopySpin->value())));
  StatusPrinter->setText(printer_.outputFormat() == QPrinter::PdfFormat
                             ? "PDF: " + QFileInfo(printer_.outputFileName()).fileName()
                             : printer_.printerName());
}

// The text is converted to a number of millimetres and stored in the panel using the current
// geometry. The refresh then shows the stored margin again with one decimal.
void TPrint_Dlg::MarginEntered(bool left) {
  TPlatine* p = Panel();
  if (loading_ || !p || p->DruckMittig) return;
  const double mm = double(ParseNumber((left ? ed_LinkerRand : ed_ObererRand)->text().toStdString()));
  (left ? SetLeftMargin : SetTopMargin)(*p, Geometry(), mm);
  RefreshPreview();
}

void TPrint_Dlg::Reset() {
  TPlatine* p = Panel();
  if (!p) return;
  ResetPrintSettings(*p);
  // Changing range and copies reaches RefreshStatus alone, so the old controls are not written
  // over the reset panel before LoadControls has replaced them.
  RangeCombo->setCurrentIndex(0);
  CopySpin->setValue(1);
  LoadControls();
  RefreshPreview();
}

// The system dialog changes printer_ itself. Its orientation has to be carried into the radio
// buttons, because RefreshPreview sets the printer from them and would otherwise undo the choice.
// With loading_ set, the switch does not refresh until the end.
void TPrint_Dlg::Setup() {
  QPrintDialog dlg(&printer_, this);
  if (dlg.exec() != QDialog::Accepted) return;
  // The orientation follows what the printer now says.
  loading_ = true;
  (printer_.pageLayout().orientation() == QPageLayout::Landscape ? cb_Querformat : cb_Hochformat)->setChecked(true);
  loading_ = false;
  RefreshPreview();
}

void TPrint_Dlg::Calibrate() {
  TKorrekturDlg dlg(this, Korrektur);
  // No redraw follows, since the preview does not use the calibration.
  if (dlg.exec() == QDialog::Accepted) Korrektur = dlg.Value();
}

void TPrint_Dlg::EditTiles() {
  TPlatine* p = Panel();
  if (!p) return;
  // The tile dialog edits a copy of the fields, so Cancel leaves the panel as it was.
  TKachel_Dlg dlg(this, KachelFieldsFromPanel(*p));
  if (dlg.exec() != QDialog::Accepted) return;
  ApplyKachelFields(*p, dlg.Fields());
  RefreshPreview();
}

void TPrint_Dlg::SelectPanel(TPlatine& p) {
  const int i = projekt_.IndexOf(&p);
  // An unknown panel gives a negative index and is ignored. The current tab needs no change
  // either, so callers wanting a redraw in that case must ask for it.
  if (i < 0 || i == Tabs->currentIndex()) return;
  Tabs->setCurrentIndex(i);  // loads its settings and redraws
}

TPrintOutcome TPrint_Dlg::Print() {
  TPlatine* current = Panel();
  if (!current) return TPrintOutcome::Failed;
  // Stores the controls and sets the printer's orientation before the job begins; once printing_
  // is set, that no longer happens.
  RefreshPreview();
  PrintStatusWindow status(this, StatusPrinter->text());
  status.show();
  TPrintRequest r;
  r.Panels = Range();
  r.Copies = CopySpin->value();
  r.Korrektur = Korrektur;
  r.ProjectFile = projekt_.FileName();
  // Taken once, so the sheets of a long job carry the same date and time.
  const TSheetInfo now = SheetInfo(projekt_, 1, false);
  r.Date = now.Date;
  r.Time = now.Time;
  r.OnPanel = [this](TPlatine& p) { SelectPanel(p); };
  printing_ = true;
  TPrintOutcome res;
  {
    // The port lives in its own block so that it is gone before printing_ is cleared and the
    // refresh below may touch the printer's orientation again.
    QtPrinterPort port(printer_);
    res = RunPrint(r, port, status);
  }
  printing_ = false;
  status.close();
  // The dialog shows the tab it showed before.
  SelectPanel(*current);
  // Needed even if SelectPanel found the tab unchanged: the printer's orientation may still be
  // that of the last panel printed.
  RefreshPreview();
  return res;
}

// ---- the command ---------------------------------------------------------------------------

namespace {
// The printer of the window, kept with its set-up for the whole run.
class PrinterHolder : public QObject {
 public:
  explicit PrinterHolder(QObject* parent) : QObject(parent), Printer(QPrinter::HighResolution) {
    // WindowPrinter finds the holder by this name, so the two strings must match.
    setObjectName("tafelPrinter");
  }
  QPrinter Printer;
};

// The holder is a child of the parent window, or of the application if there is none. It is
// created at the first call and found again later; the returned reference is valid as long as that
// owner exists.
QPrinter& WindowPrinter(QWidget* parent) {
  QObject* owner = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
  if (auto* h = owner->findChild<PrinterHolder*>("tafelPrinter", Qt::FindDirectChildrenOnly)) return h->Printer;
  return (new PrinterHolder(owner))->Printer;
}
}  // namespace

void RunPrintCommand(QWidget* parent, TProjekt& projekt) {
  BeginPrintCommand(projekt);
  QPrinter& printer = WindowPrinter(parent);
  std::vector<std::string> installed;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) installed.push_back(n.toStdString());
  // Applies to a printer without a name, so a queue chosen in an earlier set-up is kept. The
  // system default comes first, then the first installed queue.
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty() && !installed.empty())
    printer.setPrinterName(QPrinterInfo::defaultPrinterName().isEmpty() ? QString::fromStdString(installed.front())
                                                                       : QPrinterInfo::defaultPrinterName());
  // No queue of the print system: "Print to PDF", beside the project.
  if (installed.empty() || printer.outputFormat() == QPrinter::PdfFormat) {
    if (printer.outputFileName().isEmpty()) {
      const QFileInfo f(QString::fromStdString(projekt.FileName()));
      // completeBaseName drops just the last suffix, so a project "panel.v2.abc" gives
      // "panel.v2.pdf" in the same folder. A file name that is already set stays.
      printer.setOutputFileName(f.dir().filePath(f.completeBaseName() + ".pdf"));
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
  }
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  if (!PrinterUsable(installed, printer.printerName().toStdString(), toFile)) return;
  TPrint_Dlg dlg(parent, projekt, printer);
  dlg.exec();
}
