// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Stiftbox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "document/CurrentSets.h"
#include "document/Frontplatte.h"
#include "foundation/IniFile.h"
#include "foundation/Prompts.h"
#include "shell/ColorPanel.h"
#include "shell/MainWindow.h"
#include "shell/QtText.h"
#include "shell/SetListPanel.h"
#include "shell/SideBoxLink.h"
#include "shell/SidePanel.h"
#include "shell/canvas/QtCanvas.h"

namespace stifttx {
constexpr Text3 Caption{"Stifte", "Pens", "Styles"};
constexpr Text3 Colour{"Farbe:", "Colour:", "Couleur:"};
constexpr Text3 Width{"Breite:", "Width:", "Largeur:"};
constexpr Text3 HintStift{"Kontur mit Stift zeichnen", "Draw contour with pen", "Dessinez contour avec stylo"};
constexpr Text3 HintFraesen{"Kontur fr\xc3\xa4sen", "Mill contour", "contour fraisage"};
constexpr Text3 HintGravieren{"Kontur gravieren", "Engrave contour", "contour gravure"};
constexpr Text3 HintWidth{"Breite", "Width", "Largeur"};
constexpr Text3 HintColour{"Stiftfarbe w\xc3\xa4hlen", "Select pen color", "S\xc3\xa9lectionnez couleur stylo"};
constexpr Text3 HintStyle{"Linienart w\xc3\xa4hlen", "Select pen style", "S\xc3\xa9lectionnez style stylo"};
constexpr Text3 HintAdd{"Stift in die Liste aufnehmen", "Add pen to list", "Ajouter stylo \xc3\xa0 la liste"};
constexpr Text3 HintDel{"Stift aus der Liste l\xc3\xb6schen", "Delete pen from list", "Effacer stylo de la liste"};
constexpr Text3 DeleteQuestion{"Stift aus der Liste l\xc3\xb6schen?", "Delete pen from list?",
                               "Effacer stylo de la liste ?"};
constexpr Text3 DeleteCaption{"Stift l\xc3\xb6schen", "Delete pen", "Effacer stylo"};
constexpr Text3 ToolNames[3] = {{"Linie", "Line", "Ligne"},
                                {"Fr\xc3\xa4sen", "Milling", "Fraisage"},
                                {"Gravieren", "Engraving", "Gravure"}};
constexpr Text3 Patterns[5] = {{"Durchgezogen", "Solid", "Ligne"},
                               {"Punktiert", "Dot pen", "Pointill\xc3\xa9s"},
                               {"Gestrichelt", "Dash pen", "Tirets"},
                               {"Strich-Punkt", "Dash dot pen", "Pointill\xc3\xa9s/tirets"},
                               {"Unsichtbar", "Invisible pen", "Invisible"}};
constexpr Text3 InvalidWidth{"Die Eingabe der Breite ist ung\xc3\xbcltig!", "Invalid width!", "Largeur non valide !"};
constexpr Text3 WidthCaption{"Breite", "Width", "Largeur"};
// The limit is kMaxStiftBreite: 10 mm.
constexpr Text3 WidthCorrected{"Die Breite mu\xc3\x9f zwischen 0 und 10 mm betragen!\rDie Eingabe wurde korrigiert.",
                               "Width must not exceed 0..10 mm!\rValue has been corrected.",
                               "La largeur ne doit pas d\xc3\xa9passer 0..10 mm !\rLa valeur a \xc3\xa9t\xc3\xa9 "
                               "corrig\xc3\xa9\x65."};
}  // namespace stifttx

namespace {
constexpr int kPenHelpContext = 2400;
constexpr int kRowHeight = 18;

// A pattern sample from (x0, y) to (x1, y), as the object paints it.
void PaintPatternSample(QPainter& p, int x0, int x1, int y, TColor colour, int width, int pattern) {
  QtCanvas c(p);
  c.Pen.Color = colour;
  c.Pen.Width = width;
  c.Pen.Style = pattern == ptClear ? TPenStyle::Clear : TPenStyle::Solid;
  c.MoveTo(x0, y);
  TBauteil::PatternLineTo(c, x1, y, 5, TStiftPattern(std::min<int>(pattern, ptClear)));
}

// The saved list: a blue bar with white text for the selected row, a sample
// line of the set in front of the name.
class PenRowDelegate : public QStyledItemDelegate {
 public:
  PenRowDelegate(QObject* parent, TStiftboxModel& m) : QStyledItemDelegate(parent), m_(m) {}
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override {
    return {o.rect.width(), kRowHeight};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    const int row = index.row();
    if (row < 0 || row >= m_.List.Count()) return;
    const TStiftParams& set = m_.List.RowSet(row);
    const bool selected = o.state & QStyle::State_Selected;
    const QRect r = o.rect;
    p->save();
    p->fillRect(r, o.palette.color(QPalette::Base));
    if (selected) p->fillRect(QRect(r.left() + 30, r.top(), r.width() - 30, r.height()), Qt::blue);
    p->setPen(selected ? Qt::white : Qt::black);
    p->drawText(QRect(r.left() + 33, r.top(), r.width() - 33, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                QString::fromStdString(set.Name));
    PaintPatternSample(*p, r.left() + 5, r.left() + 25, r.top() + 8, StiftSampleColour(set), StiftSampleWidth(set),
                       set.Pattern);
    p->restore();
  }

 private:
  TStiftboxModel& m_;
};

// The pattern list draws a black sample before each name.
class PatternDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    const bool selected = o.state & QStyle::State_Selected;
    const QRect r = o.rect;
    p->save();
    p->fillRect(r, selected ? o.palette.color(QPalette::Highlight) : o.palette.color(QPalette::Base));
    PaintPatternSample(*p, r.left() + 5, r.left() + 24, r.center().y(), clBlack, 0, index.row());
    p->setPen(selected ? o.palette.color(QPalette::HighlightedText) : o.palette.color(QPalette::Text));
    p->drawText(QRect(r.left() + 30, r.top(), r.width() - 30, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                index.data().toString());
    p->restore();
  }
};

QToolButton* ToolButton(QWidget* parent, const char* name, const Text3& text, const Text3& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(QTr(text));
  b->setToolTip(QTr(hint));
  b->setCheckable(true);
  b->setAutoExclusive(true);
  b->setAutoRaise(true);
  return b;
}
}  // namespace

TStiftSets& TStiftbox::Stiftliste() {
  static TStiftSets sets;
  return sets;
}

TStiftbox::TStiftbox(QWidget* parent) : QWidget(parent), model_(Stiftliste()) {
  setObjectName("Stiftbox");
  setWindowTitle(QTr(stifttx::Caption));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);

  sb_Stift = ToolButton(this, "sb_Stift", stifttx::ToolNames[0], stifttx::HintStift);
  sb_Fraesen = ToolButton(this, "sb_Fraesen", stifttx::ToolNames[1], stifttx::HintFraesen);
  sb_Gravieren = ToolButton(this, "sb_Gravieren", stifttx::ToolNames[2], stifttx::HintGravieren);
  auto* tools = new QHBoxLayout;
  tools->setSpacing(1);
  for (QToolButton* b : {sb_Stift, sb_Fraesen, sb_Gravieren}) tools->addWidget(b);
  tools->addStretch(1);
  grid->addLayout(tools, 0, 0, 1, 2);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  grid->addWidget(Label1, 1, 0, 1, 2);

  ColourLabel = new QLabel(QTr(stifttx::Colour), this);
  ColorPanel = new TColorPanel(this);
  ColorPanel->setObjectName("ColorPanel");
  ColorPanel->setToolTip(QTr(stifttx::HintColour));
  ColorPanel->DialogTitle = QTr(stifttx::HintColour);
  grid->addWidget(ColourLabel, 2, 0);
  grid->addWidget(ColorPanel, 2, 1);

  auto* widthLabel = new QLabel(QTr(stifttx::Width), this);
  BreiteEdit = new QDoubleSpinBox(this);
  BreiteEdit->setObjectName("BreiteEdit");
  BreiteEdit->setLocale(QLocale::c());
  BreiteEdit->setDecimals(2);
  BreiteEdit->setSingleStep(0.1);
  BreiteEdit->setRange(0, double(kMaxStiftBreite) / 50);
  BreiteEdit->setSuffix(" mm");
  BreiteEdit->setToolTip(QTr(stifttx::HintWidth));
  BreiteEdit->installEventFilter(this);
  grid->addWidget(widthLabel, 3, 0);
  grid->addWidget(BreiteEdit, 3, 1);

  StyleCombo = new QComboBox(this);
  StyleCombo->setObjectName("StyleCombo");
  StyleCombo->setToolTip(QTr(stifttx::HintStyle));
  StyleCombo->setItemDelegate(new PatternDelegate(StyleCombo));
  for (const Text3& t : stifttx::Patterns) StyleCombo->addItem(QTr(t));
  grid->addWidget(StyleCombo, 4, 0, 1, 2);

  Stiftliste_ = new TSetListPanel(
      this, model_.List,
      {stifttx::HintAdd, stifttx::HintDel, stifttx::DeleteQuestion, stifttx::DeleteCaption, kPenHelpContext});
  Stiftliste_->setObjectName("Stiftliste");
  Stiftliste_->List->setItemDelegate(new PenRowDelegate(Stiftliste_->List, model_));
  grid->addWidget(Stiftliste_, 5, 0, 1, 2);
  grid->setRowStretch(5, 1);

  for (auto [b, tool] : {std::pair{sb_Stift, stStift}, {sb_Fraesen, stFraeser}, {sb_Gravieren, stGravierer}})
    connect(b, &QToolButton::clicked, this, [this, tool] {
      if (!showing_) Changed(model_.ChooseTool(tool));
    });
  connect(ColorPanel, &TColorPanel::OnChange, this, [this](TColor c) {
    if (!showing_) Changed(model_.SetColour(c));
  });
  connect(BreiteEdit, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!showing_) Changed(model_.SetWidthText(BreiteEdit->cleanText().toStdString()));
  });
  connect(StyleCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!showing_ && i >= 0) Changed(model_.SetPattern(i));
  });
  Stiftliste_->OnRowClicked = [this](int row) {
    if (model_.SelectRow(row) == 10) Changed(10);
  };
  Stiftliste_->OnAdd = [this] { return AddSet(); };
  Stiftliste_->OnListChanged = [this] { ShowStift(); };

  Stiftliste_->Refresh();
  ShowStift();
}

void TStiftbox::SetAktStift(const TStiftParams& pen) {
  model_.AktStift = pen;
  ShowStift();
}

void TStiftbox::Changed(int tag) {
  ShowStift();
  emit Zuweisen(tag);
}

void TStiftbox::ShowStift() {
  showing_ = true;
  const TStiftParams& s = model_.AktStift;
  ColorPanel->SetFarbe(s.Farbe, false);
  StyleCombo->setCurrentIndex(std::min<int>(s.Pattern, ptClear));
  if (!BreiteEdit->hasFocus()) BreiteEdit->setValue(double(s.Breite) / 50);
  const TStiftTool tool = model_.Tool();
  (tool == stFraeser ? sb_Fraesen : tool == stGravierer ? sb_Gravieren : sb_Stift)->setChecked(true);
  Label1->setText(QTr(stifttx::ToolNames[tool]));
  QPalette pal = Label1->palette();
  pal.setColor(QPalette::WindowText, ToQColor(StiftSampleColour(s) == clWhite ? clGray : s.Farbe));
  Label1->setPalette(pal);
  model_.SyncListTool();
  if (listTool_ != model_.RowsTool()) {
    listTool_ = model_.RowsTool();
    Stiftliste_->Refresh();
  }
  const bool editorClosed = !model_.List.Renaming();
  for (QToolButton* b : {sb_Stift, sb_Fraesen, sb_Gravieren}) b->setEnabled(editorClosed);
  for (QWidget* w : std::initializer_list<QWidget*>{ColourLabel, ColorPanel, StyleCombo})
    w->setVisible(model_.ColourVisible());
  Stiftliste_->UpdateButtons();
  Stiftliste_->List->viewport()->update();
  showing_ = false;
}

void TStiftbox::LoadSets() {
  Stiftliste().Load(IniFile(StiftSetsFilePath()));
  model_.List.Fill();
  Stiftliste_->Refresh();
  ShowStift();
}

bool TStiftbox::SaveSets() {
  MakeSettingsFolder(StiftSetsFilePath());
  IniFile ini(StiftSetsFilePath());
  return Stiftliste().Save(ini);
}

bool TStiftbox::AddSet() {
  switch (model_.Add(BreiteEdit->cleanText().toStdString())) {
    case TStiftboxModel::TAddResult::InvalidWidth:
      AppPrompts().Message(Tr(stifttx::WidthCaption), Tr(stifttx::InvalidWidth), TPromptKind::Warning);
      BreiteEdit->setFocus();
      return false;
    case TStiftboxModel::TAddResult::Corrected:
      AppPrompts().Message(Tr(stifttx::WidthCaption), Tr(stifttx::WidthCorrected), TPromptKind::Warning);
      break;
    case TStiftboxModel::TAddResult::Added: break;
  }
  ShowStift();
  return true;
}

bool TStiftbox::eventFilter(QObject* o, QEvent* e) {
  if (o == BreiteEdit && e->type() == QEvent::FocusIn) {
    // Typing a width starts a new pen, not an edit of the selected set.
    model_.List.ClearSelection();
    Stiftliste_->UpdateButtons();
  } else if (o == BreiteEdit && e->type() == QEvent::FocusOut) {
    ShowStift();
  }
  return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------------------

TStiftbox* AttachStiftbox(MainWindow& w) {
  auto* box = new TStiftbox(w.Side());
  w.Side()->SetBox(TSideBox::Stift, box);
  box->LoadSets();
  w.AddCloseWriter([box] { box->SaveSets(); });
  LinkSideBox(
      w, box, [&w, box] { box->SetAktStift(w.CurrentSets().Stift); },
      [](const TBauteil& b, TCurrentSets& sets) {
        sets.Stift = b.GetStiftParams();
        sets.Font.Stift = sets.Stift;
      });
  QObject::connect(box, &TStiftbox::Zuweisen, &w, [&w, box](int tag) {
    AssignBoxChange(
        w, [&](TCurrentSets& sets, TPlatine& p) { ApplyStiftboxChange(sets, p, box->AktStift(), tag); },
        [&](TCurrentSets& sets) { sets.Stift = box->AktStift(); });
  });
  return box;
}
