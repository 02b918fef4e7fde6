// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FuellDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "document/CurrentSets.h"
#include "document/Frontplatte.h"
#include "foundation/IniFile.h"
#include "shell/ColorPanel.h"
#include "shell/MainWindow.h"
#include "shell/QtText.h"
#include "shell/SetListPanel.h"
#include "shell/SidePanel.h"
#include "shell/SideBoxLink.h"
#include "shell/canvas/QtCanvas.h"

namespace fuelltx {
constexpr Text3 Caption{"F\xc3\xbcllungen", "Brushes", "Pinceaux"};
constexpr Text3 Colour{"Farbe:", "Colour:", "Couleur:"};
constexpr Text3 Gradient{"Verlauf:", "Gradient:", "D\xc3\xa9grad\xc3\xa9:"};
constexpr Text3 HintStyle{"F\xc3\xbcllart w\xc3\xa4hlen", "Select style", "S\xc3\xa9lectionnez un style"};
constexpr Text3 HintColour{"F\xc3\xbcllfarbe w\xc3\xa4hlen...", "Select brush color...",
                           "S\xc3\xa9lectionnez une couleur de pinceau..."};
constexpr Text3 HintGradient{"Verlaufsfarbe w\xc3\xa4hlen...", "Select gradient color...",
                             "S\xc3\xa9lectionnez une couleur de d\xc3\xa9grad\xc3\xa9..."};
constexpr Text3 HintAdd{"F\xc3\xbcllung in die Liste aufnehmen", "Add brush to list", "Ajouter pinceau \xc3\xa0 la liste"};
constexpr Text3 HintDel{"F\xc3\xbcllung aus der Liste l\xc3\xb6schen", "Delete brush from list",
                        "Effacer pinceau de la liste"};
constexpr Text3 HintSwap{"Farben tauschen", "Swap colours", "Echanger couleurs"};
constexpr Text3 DeleteQuestion{"F\xc3\xbcllung aus der Liste l\xc3\xb6schen?", "Delete brush from list?",
                               "Effacer pinceau de la liste ?"};
constexpr Text3 DeleteCaption{"F\xc3\xbcllung l\xc3\xb6schen", "Delete brush", "Effacer pinceau"};
constexpr Text3 Styles[kFuellStyleCount] = {
    {"Einfarbig", "Unicoloured", "Couleur unique"},
    {"Keine F\xc3\xbcllung", "No fill", "Non rempli"},
    {"Horizontal schraffiert", "Horizontal hatch", "Hachures Horizontales"},
    {"Vertikal schraffiert", "Vertical hatch", "Hachures Verticales"},
    {"Diagonal schraffiert 1", "Diagonal hatch 1", "Hachures Diagonales 1"},
    {"Diagonal schraffiert 2", "Diagonal hatch 2", "Hachures Diagonales 2"},
    {"Kreuzschraffur 1", "Crossed hatch 1", "Hachures crois\xc3\xa9\x65s 1"},
    {"Kreuzschraffur 2", "Crossed hatch 2", "Hachures crois\xc3\xa9\x65s 2"},
    {"Horizontaler Verlauf", "Horizontal gradient fill", "D\xc3\xa9grad\xc3\xa9 horizontal"},
    {"Vertikaler Verlauf", "Vertical gradient fill", "D\xc3\xa9grad\xc3\xa9 vertical"},
    {"Diagonaler Verlauf 1", "Diagonal gradient fill 1", "D\xc3\xa9grad\xc3\xa9 diagonal 1"},
    {"Diagonaler Verlauf 2", "Diagonal gradient fill 2", "D\xc3\xa9grad\xc3\xa9 diagonal 2"},
};
}  // namespace fuelltx

namespace {
constexpr int kFillHelpContext = 2400;
constexpr int kRowHeight = 18;

// A fill sample from x + 4 to x + 25 over the row's height: a gradient inside
// a one-pixel margin, else a rectangle in the set's colour and brush style.
void PaintFillSample(QPainter& p, const QRect& row, const TFuellparams& set) {
  QtCanvas c(p);
  const int x = row.left(), y = row.top(), bottom = row.bottom();
  if (set.VerlaufStyle != fsEinfach) {
    p.setClipRect(QRect(QPoint(x + 5, y + 1), QPoint(x + 24, bottom - 1)));
    GradientFillRect(c, TRect{x + 5, y + 1, x + 24, bottom - 1}, set.Farbe,
                     TFarbStil(std::min<int>(set.VerlaufStyle, fsDiagonal2)), set.VerlaufFarbe);
    p.setClipping(false);
    return;
  }
  c.Pen.Color = clBlack;
  c.Brush.Color = set.Farbe;
  c.Brush.Style = TBrushStyle(std::min<int>(set.Style, bsDiagCross));
  c.Rectangle(x + 4, y + 1, x + 25, bottom);
}

class FillRowDelegate : public QStyledItemDelegate {
 public:
  FillRowDelegate(QObject* parent, TFuellModel& m) : QStyledItemDelegate(parent), m_(m) {}
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override {
    return {o.rect.width(), kRowHeight};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    const int row = index.row();
    if (row < 0 || row >= m_.List.Count()) return;
    const TFuellparams& set = m_.List.RowSet(row);
    const bool selected = o.state & QStyle::State_Selected;
    const QRect r = o.rect;
    p->save();
    p->fillRect(r, o.palette.color(QPalette::Base));
    if (selected) p->fillRect(QRect(r.left() + 30, r.top(), r.width() - 30, r.height()), Qt::blue);
    p->setPen(selected ? Qt::white : Qt::black);
    p->drawText(QRect(r.left() + 33, r.top(), r.width() - 33, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                QString::fromStdString(set.Name));
    PaintFillSample(*p, r, set);
    p->restore();
  }

 private:
  TFuellModel& m_;
};

// The style list draws each style as a sample of the box's current colours.
class StyleDelegate : public QStyledItemDelegate {
 public:
  StyleDelegate(QObject* parent, TFuellModel& m) : QStyledItemDelegate(parent), m_(m) {}
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    return {QStyledItemDelegate::sizeHint(o, i).width() + 30, kRowHeight};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    const bool selected = o.state & QStyle::State_Selected;
    const QRect r = o.rect;
    p->save();
    p->fillRect(r, selected ? o.palette.color(QPalette::Highlight) : o.palette.color(QPalette::Base));
    TFuellparams sample = m_.AktFuellung;
    SetFuellStyleIndex(sample, index.row());
    PaintFillSample(*p, r, sample);
    p->setPen(selected ? o.palette.color(QPalette::HighlightedText) : o.palette.color(QPalette::Text));
    p->drawText(QRect(r.left() + 30, r.top(), r.width() - 30, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                index.data().toString());
    p->restore();
  }

 private:
  TFuellModel& m_;
};
}  // namespace

TFuellSets& TFuellDlg::Fuellliste() {
  static TFuellSets sets;
  return sets;
}

TFuellDlg::TFuellDlg(QWidget* parent) : QWidget(parent), model_(Fuellliste()) {
  setObjectName("FuellDlg");
  setWindowTitle(QTr(fuelltx::Caption));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);

  StyleCombo = new QComboBox(this);
  StyleCombo->setObjectName("StyleCombo");
  StyleCombo->setToolTip(QTr(fuelltx::HintStyle));
  StyleCombo->setItemDelegate(new StyleDelegate(StyleCombo, model_));
  for (const Text3& t : fuelltx::Styles) StyleCombo->addItem(QTr(t));
  grid->addWidget(StyleCombo, 0, 0, 1, 3);

  ColourLabel = new QLabel(QTr(fuelltx::Colour), this);
  ColorPanel = new TColorPanel(this);
  ColorPanel->setObjectName("ColorPanel");
  ColorPanel->setToolTip(QTr(fuelltx::HintColour));
  ColorPanel->DialogTitle = QTr(fuelltx::HintColour);
  grid->addWidget(ColourLabel, 1, 0);
  grid->addWidget(ColorPanel, 1, 1);
  GradientLabel = new QLabel(QTr(fuelltx::Gradient), this);
  VerlaufPanel = new TColorPanel(this);
  VerlaufPanel->setObjectName("VerlaufPanel");
  VerlaufPanel->setToolTip(QTr(fuelltx::HintGradient));
  VerlaufPanel->DialogTitle = QTr(fuelltx::HintGradient);
  grid->addWidget(GradientLabel, 2, 0);
  grid->addWidget(VerlaufPanel, 2, 1);
  SwapBtn = new QToolButton(this);
  SwapBtn->setObjectName("SwapBtn");
  SwapBtn->setText(QString::fromUtf8("\xe2\x87\x85"));
  SwapBtn->setToolTip(QTr(fuelltx::HintSwap));
  SwapBtn->setAutoRaise(true);
  grid->addWidget(SwapBtn, 1, 2, 2, 1);

  FuellungListe = new TSetListPanel(
      this, model_.List,
      {fuelltx::HintAdd, fuelltx::HintDel, fuelltx::DeleteQuestion, fuelltx::DeleteCaption, kFillHelpContext});
  FuellungListe->setObjectName("FuellungListe");
  FuellungListe->List->setItemDelegate(new FillRowDelegate(FuellungListe->List, model_));
  grid->addWidget(FuellungListe, 3, 0, 1, 3);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(1, 1);

  connect(StyleCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!showing_ && i >= 0) Changed(model_.SetStyle(i));
  });
  connect(ColorPanel, &TColorPanel::OnChange, this, [this](TColor c) {
    if (!showing_) Changed(model_.SetColour(c));
  });
  connect(VerlaufPanel, &TColorPanel::OnChange, this, [this](TColor c) {
    if (!showing_) Changed(model_.SetGradientColour(c));
  });
  connect(SwapBtn, &QToolButton::clicked, this, [this] { Changed(model_.SwapColours()); });
  FuellungListe->OnRowClicked = [this](int row) {
    if (model_.SelectRow(row) == 0) Changed(0);
  };
  FuellungListe->OnAdd = [this] {
    model_.Add();
    return true;
  };
  FuellungListe->OnListChanged = [this] { ShowFuellung(); };

  FuellungListe->Refresh();
  ShowFuellung();
}

void TFuellDlg::SetAktFuellung(const TFuellparams& fill) {
  model_.AktFuellung = fill;
  ShowFuellung();
}

void TFuellDlg::Changed(int tag) {
  ShowFuellung();
  emit Zuweisen(tag);
}

void TFuellDlg::ShowFuellung() {
  showing_ = true;
  const TFuellparams& f = model_.AktFuellung;
  VerlaufPanel->SetFarbe(f.VerlaufFarbe, false);
  ColorPanel->SetFarbe(f.Farbe, false);
  ColourLabel->setVisible(model_.ColourVisible());
  ColorPanel->setVisible(model_.ColourVisible());
  for (QWidget* w : std::initializer_list<QWidget*>{GradientLabel, VerlaufPanel, SwapBtn})
    w->setVisible(model_.GradientVisible());
  StyleCombo->setCurrentIndex(model_.StyleIndex());
  StyleCombo->update();
  FuellungListe->UpdateButtons();
  FuellungListe->List->viewport()->update();
  showing_ = false;
}

void TFuellDlg::LoadSets() {
  Fuellliste().Load(IniFile(FuellSetsFilePath()));
  model_.List.Fill();
  FuellungListe->Refresh();
  ShowFuellung();
}

bool TFuellDlg::SaveSets() {
  MakeSettingsFolder(FuellSetsFilePath());
  IniFile ini(FuellSetsFilePath());
  return Fuellliste().Save(ini);
}

// ---------------------------------------------------------------------------

TFuellDlg* AttachFuellDlg(MainWindow& w) {
  auto* box = new TFuellDlg(w.Side());
  w.Side()->SetBox(TSideBox::Fuell, box);
  box->LoadSets();
  w.AddCloseWriter([box] { box->SaveSets(); });
  LinkSideBox(
      w, box, [&w, box] { box->SetAktFuellung(w.CurrentSets().Fuellung); },
      [](const TBauteil& b, TCurrentSets& sets) {
        sets.Fuellung = b.GetFuellparams();
        sets.Font.Fuellung = sets.Fuellung;
      });
  QObject::connect(box, &TFuellDlg::Zuweisen, &w, [&w, box](int tag) {
    AssignBoxChange(
        w, [&](TCurrentSets& sets, TPlatine& p) { ApplyFuellChange(sets, p, box->AktFuellung(), tag); },
        [&](TCurrentSets& sets) { sets.Fuellung = box->AktFuellung(); });
  });
  return box;
}
