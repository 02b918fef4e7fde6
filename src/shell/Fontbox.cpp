// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Fontbox.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/Commands.h"
#include "fonts/FontCatalogue.h"
#include "fonts/SHX_Fonts.h"
#include "foundation/IniFile.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Text.h"
#include "foundation/Paths.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/SetListPanel.h"
#include "shell/PanelView.h"
#include "shell/QtText.h"
#include "shell/SidePanel.h"
#include "shell/canvas/QtCanvas.h"

namespace fonttx {
constexpr Text3 Caption{"Schrift", "Font", "Fonte"};
constexpr Text3 HintFontCombo{"Schriftart w\xc3\xa4hlen", "Select font name", "S\xc3\xa9lectionnez le nom de la fonte"};
constexpr Text3 HintItalic{"Schriftstil KURSIV", "Font style ITALIC", "Fonte en style ITALIC"};
constexpr Text3 Italic{"Kursiv", "Italic", "Italic"};
constexpr Text3 HintBold{"Schriftstil FETT", "Font style BOLD", "Fonte en style GRAS"};
constexpr Text3 Bold{"Fett", "Bold", "Gras"};
constexpr Text3 HintAdd{"Schrift in die Liste aufnehmen", "Add font to list", "Ajouter fonte \xc3\xa0 la liste"};
constexpr Text3 HintDel{"Schrift aus der Liste l\xc3\xb6schen", "Delete font from list", "Effacer fonte de la liste"};
constexpr Text3 HintDown{"Eintrag nach unten", "Move entry downwards", "D\xc3\xa9placer s\xc3\xa9lection vers le bas"};
constexpr Text3 HintUp{"Eintrag nach oben", "Move entry upwards", "D\xc3\xa9placer s\xc3\xa9lection vers le haut"};
constexpr Text3 HintHelp{"Hilfe", "Help", "Aide"};
constexpr Text3 HintHoehe{"Schrifth\xc3\xb6he in mm", "Font height in mm", "Hauteur de fonte en mm"};
constexpr Text3 HintTtf{"TrueType-Schriften", "TrueType fonts", "Fontes TrueType"};
constexpr Text3 HintShx{"Einstrich-Schriften (SHX)", "Single-stroke shape fonts (SHX)",
                        "Fontes \xc3\xa0 trait simple (SHX)"};
constexpr Text3 InvalidHeight{"Die Eingabe der Fonth\xc3\xb6he ist ung\xc3\xbcltig!", "Invalid font height!",
                              "Hauteur de fonte non valide !"};
constexpr Text3 HeightCaption{"Fonth\xc3\xb6he", "Font height", "Hauteur de fonte"};
// A hex escape in C++ swallows every hex digit that follows it. The letter e after an accented
// character is therefore written as \x65, as a plain e would be read as part of the escape.
constexpr Text3 HeightCorrected{
    "Die Fonthoehe mu\xc3\x9f zwischen 0 und 60 cm betragen!\rDie Eingabe wurde korrigiert.",
    "Font height must not exceed 0..60 cm !\rValue was corrected.",
    "La hauteur de la fonte ne doit pas d\xc3\xa9passer 0..60 cm !\rLa valeur a \xc3\xa9t\xc3\xa9 corrig\xc3\xa9\x65."};
constexpr Text3 HeightCorrectedCaption{"Fonth\xc3\xb6he", "Font height", "Hauteur fonte"};
constexpr Text3 DeleteQuestion{"Schrift aus der Liste l\xc3\xb6schen?", "Delete font from list?",
                               "Effacer fonte de la liste ?"};
constexpr Text3 DeleteCaption{"Schrift l\xc3\xb6schen", "Delete font", "Effacer fonte"};
constexpr Text3 Utilized{"Verwendete Schriften:", "Utilized fonts:", "Fontes utilis\xc3\xa9\x65s:"};
constexpr Text3 Missing{"Fehlende (nicht installierte) Schriften:", "Missing (not installed) fonts:",
                        "Fontes manquantes (non install\xc3\xa9\x65s):"};
}  // namespace fonttx

namespace {
// Width in pixels of the column at the right of each row, which holds the height and the tool
// mark.
constexpr int kRightBox = 40;
// Help topic shared by the help button of the box and the dialog of used fonts.
constexpr int kFontHelpContext = 2050;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The list draws every row through the box, which knows the sets behind the rows.
class SetDelegate : public QStyledItemDelegate {
 public:
  // The box is the parent and deletes the delegate, so the pointer kept here stays valid for the
  // delegate's life.
  SetDelegate(TFontbox* box) : QStyledItemDelegate(box), box_(box) {}
  // Every row has the same height, which the list relies on because it is told that its item sizes
  // are uniform.
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override {
    return {o.rect.width(), TFontbox::ItemHeight};
  }
  // Draws a font set as a sample of its own name in its own font, with height and tool mark to the
  // right. The list item supplies just the row number; the set itself comes from the model, so
  // both must have the same row order.
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    const int row = index.row();
    const TFontboxModel& m = box_->Model();
    // A row the model does not have is left undrawn, instead of reading past the end of its rows.
    if (row < 0 || row >= int(m.Rows().size())) return;
    const TFontParams& set = m.RowSet(row);
    const bool selected = o.state & QStyle::State_Selected;
    const QColor back = selected ? QColor(Qt::blue) : o.palette.color(QPalette::Base);
    p->save();
    p->fillRect(o.rect, back);
    // The row is split without a gap or overlap: in a row 160 pixels wide starting at 0, the
    // sample gets 4 to 119 and the right column 120 to 159.
    QRect text = o.rect.adjusted(4, 0, -kRightBox, 0);
    // The sample is as wide as its text needs, so a long name would run into the right column
    // without the clip.
    p->setClipRect(text);
    PaintFontSample(*p, text, set, set.Beschreibung, true, selected);
    p->setClipping(false);
    const QRect right(o.rect.right() - kRightBox + 1, o.rect.top(), kRightBox, o.rect.height());
    p->fillRect(right, back);
    p->setPen(selected ? Qt::white : Qt::black);
    QFont f("Arial");
    f.setPixelSize(12);
    p->setFont(f);
    // Heights are stored with 50 units to the millimetre, so 250 is shown as "5 mm". The text box
    // is 5 pixels narrower than the column, which leaves a margin at the right edge.
    p->drawText(QRect(right.left(), o.rect.top() + 4 - 2, kRightBox - 5, 14), Qt::AlignRight | Qt::AlignTop,
                QString("%1 mm").arg(set.FontHoehe / 50));
    // A star marks a set whose pen is a milling tool and a v one with an engraving tool. Other
    // tools get no mark.
    const char* mark = set.Stift.Tool == stFraeser ? "*" : set.Stift.Tool == stGravierer ? "v" : "";
    f.setPixelSize(16);
    p->setFont(f);
    p->drawText(QRect(right.left(), o.rect.top() + 14 - 2, kRightBox - 5, 18), Qt::AlignRight | Qt::AlignTop,
                mark);
    p->restore();
  }

 private:
  TFontbox* box_;
};

// The preview paint box.
class Vorschau : public QWidget {
 public:
  Vorschau(TFontbox* box) : QWidget(box), box_(box) { setFixedSize(81, 49); }

 protected:
  // Reads the current font on each paint, so an update() after a change is enough to keep the
  // sample right. The box is filled as it is, without fitting the frame to the width of the text.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    PaintFontSample(p, rect(), box_->AktFont(), "Abc", false, false);
  }

 private:
  TFontbox* box_;
};

// Whether a set's font is installed, by the program's catalogue and shape fonts.
std::function<bool(const TFontParams&)> InstalledRule() {
  // The font lists are asked for on each call and not captured, so a font installed after the rule
  // was made counts too.
  return [](const TFontParams& f) { return IsFontInstalled(f, AppFontCatalogue(), AppShxFonts()); };
}

QToolButton* Flat(QWidget* parent, const char* name, const QString& text, const Text3& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(QTr(hint));
  b->setAutoRaise(true);
  return b;
}
}  // namespace

// Draws by building a temporary text object with the set's font, pen and fill, giving it a frame
// and letting it paint itself. Samples therefore look like text on the panel. With fitWidth the
// frame is as wide as the measured text and may be wider than the box, so the caller has to clip;
// without it the frame is the box. An empty box draws nothing.
void PaintFontSample(QPainter& painter, const QRect& box, const TFontParams& set, const std::string& text,
                     bool fitWidth, bool white) {
  if (box.height() <= 0 || box.width() <= 0) return;
  TTextLabel label;
  label.Text = text;
  label.FontParams = set;
  TStiftParams pen = set.Stift;
  TFuellparams fill = set.Fuellung;
  // The pen width is taken in proportion to the box height, because the stored width belongs to
  // the real size of the lettering.
  pen.Breite = ScaledPenWidth(box.height(), set);
  // The look of the set, but never machined: the box shows the lettering, not a tool path.
  pen.Tool = stStift;
  // Replaces both pen and fill colour, as the set's own colours might not show on the blue of a
  // selected row.
  if (white) {
    pen.Farbe = clWhite;
    fill.Farbe = clWhite;
  }
  label.ApplyStiftParams(pen);
  label.ApplyFuellparams(fill);
  int h = box.height();
  int w = box.width();
  if (fitWidth) {
    if (set.FontSHX) {
      // Shape fonts are measured at three quarters of the box height, for example 18 in a box of
      // 24, while TrueType text is measured at the full height. The frame below spans the whole
      // box height in both cases.
      h = h * 3 / 4;
      label.FontParams.FontHoehe = h;
      TSHXFont* f = label.ShxFont();
      // Without its shape font the text cannot be measured, so no sample is drawn and the row
      // keeps its background.
      if (!f) return;
      f->SetHeight(h);
      w = f->TextWidth(text);
    } else {
      label.FontParams.FontHoehe = h;
      w = label.MeasureText(text);
    }
  } else {
    label.FontParams.FontHoehe = h;
  }
  // The right and bottom edges are position plus size. QRect's own right() and bottom() would be
  // one pixel less.
  const Extended l = box.left(), t = box.top(), r = box.left() + w, b = box.top() + box.height();
  // The corners run from top left over top right and bottom right to bottom left. The font height
  // is then derived from this frame and replaces the one used for measuring.
  label.Corners = {TWorldPoint{l, t}, TWorldPoint{r, t}, TWorldPoint{r, b}, TWorldPoint{l, b}};
  label.HeightFromFrame();
  QtCanvas canvas(painter);
  label.Paint(canvas);
}

// One list of font sets for the whole program, created at the first call. Every box works on it,
// and loading and saving go through it.
TFontSets& TFontbox::Fontliste() {
  static TFontSets sets;
  return sets;
}

// Each control passes the user's change to the model, whose setter returns a tag telling what
// changed; Changed then shows the new state and announces the tag. The handlers test showing_,
// because ShowFont and the fill methods set the same controls and would otherwise report their own
// updates as input.
TFontbox::TFontbox(QWidget* parent) : QWidget(parent), model_(Fontliste()) {
  setObjectName("Fontbox");
  setMinimumWidth(BoxWidth - 20);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);

  FontCombo = new QComboBox(this);
  FontCombo->setObjectName("FontCombo");
  FontCombo->setToolTip(QTr(fonttx::HintFontCombo));
  // Editable, so that the name of a font that is not installed can be shown and typed. NoInsert
  // keeps typed names out of the list.
  FontCombo->setEditable(true);
  FontCombo->setInsertPolicy(QComboBox::NoInsert);
  FontCombo->setMaxVisibleItems(20);
  for (const std::string& fam : AppFontCatalogue().TrueTypeFamilies()) {
    FontCombo->addItem(Q(fam));
    // Shows each family name in its own font.
    FontCombo->setItemData(FontCombo->count() - 1, QFont(Q(fam)), Qt::FontRole);
  }
  SHXCombo = new QComboBox(this);
  SHXCombo->setObjectName("SHXCombo");
  SHXCombo->setMaxVisibleItems(20);
  // The two combo boxes share one place: the kind shows one of them.
  auto* combos = new QWidget(this);
  auto* stackLayout = new QGridLayout(combos);
  stackLayout->setContentsMargins(0, 0, 0, 0);
  stackLayout->addWidget(FontCombo, 0, 0);
  stackLayout->addWidget(SHXCombo, 0, 0);
  grid->addWidget(combos, 0, 0, 1, 4);

  TTFBtn = Flat(this, "TTFBtn", "TTF", fonttx::HintTtf);
  SHXBtn = Flat(this, "SHXBtn", "SHX", fonttx::HintShx);
  for (QToolButton* b : {TTFBtn, SHXBtn}) {
    b->setCheckable(true);
    // Makes the two buttons a pair in which checking one releases the other. Italic and bold are
    // not part of it and switch independently.
    b->setAutoExclusive(true);
  }
  HoeheEdit = new QDoubleSpinBox(this);
  HoeheEdit->setObjectName("HoeheEdit");
  // The text of this field is handed to the model, so the decimal separator must be a point
  // whatever the system's language is.
  HoeheEdit->setLocale(QLocale::c());
  HoeheEdit->setRange(1, 600);
  HoeheEdit->setSingleStep(0.5);
  HoeheEdit->setDecimals(1);
  HoeheEdit->setToolTip(QTr(fonttx::HintHoehe));
  grid->addWidget(TTFBtn, 1, 0);
  grid->addWidget(SHXBtn, 1, 1);
  grid->addWidget(HoeheEdit, 1, 2, 1, 2);

  PB_Vorschau = new Vorschau(this);
  PB_Vorschau->setObjectName("PB_Vorschau");
  grid->addWidget(PB_Vorschau, 2, 0, 2, 2);
  ItalicBtn = Flat(this, "ItalicBtn", QTr(fonttx::Italic), fonttx::HintItalic);
  BoldBtn = Flat(this, "BoldBtn", QTr(fonttx::Bold), fonttx::HintBold);
  for (QToolButton* b : {ItalicBtn, BoldBtn}) b->setCheckable(true);
  grid->addWidget(ItalicBtn, 2, 2);
  grid->addWidget(BoldBtn, 2, 3);
  SHXLabel = new QLabel(this);
  SHXLabel->setObjectName("SHXLabel");
  QFont small = SHXLabel->font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  SHXLabel->setFont(small);
  SHXLabel->setWordWrap(true);
  grid->addWidget(SHXLabel, 3, 2, 1, 2);

  FontListbox = new QListWidget(this);
  FontListbox->setObjectName("FontListbox");
  FontListbox->setItemDelegate(new SetDelegate(this));
  FontListbox->setUniformItemSizes(true);
  grid->addWidget(FontListbox, 4, 0, 1, 4);
  grid->setRowStretch(4, 1);
  // A child of the viewport and not of the list, because the row rectangles used to place it are
  // in viewport coordinates.
  FontEdit = new QLineEdit(FontListbox->viewport());
  FontEdit->setObjectName("FontEdit");
  QFont bold("Arial");
  bold.setBold(true);
  FontEdit->setFont(bold);
  FontEdit->hide();
  FontEdit->installEventFilter(this);

  auto* panel1 = new QWidget(this);
  panel1->setObjectName("Panel1");
  auto* row = new QHBoxLayout(panel1);
  row->setContentsMargins(0, 0, 0, 0);
  addBtn = Flat(panel1, "addBtn", "+", fonttx::HintAdd);
  DelBtn = Flat(panel1, "DelBtn", QString::fromUtf8("\xe2\x9c\x95"), fonttx::HintDel);
  DownBtn = Flat(panel1, "DownBtn", QString::fromUtf8("\xe2\x96\xbc"), fonttx::HintDown);
  UpBtn = Flat(panel1, "UpBtn", QString::fromUtf8("\xe2\x96\xb2"), fonttx::HintUp);
  HelpBtn = Flat(panel1, "HelpBtn", "?", fonttx::HintHelp);
  for (QToolButton* b : {addBtn, DelBtn, DownBtn, UpBtn, HelpBtn}) row->addWidget(b);
  row->addStretch(1);
  grid->addWidget(panel1, 5, 0, 1, 4);

  connect(FontCombo, &QComboBox::textActivated, this, [this](const QString& t) {
    if (!showing_) Changed(model_.SetFontName(t.toStdString()));
  });
  // Also sent when the field just loses the focus. Comparing with the current name avoids
  // announcing a change when nothing was typed.
  connect(FontCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    const std::string t = FontCombo->currentText().toStdString();
    if (!showing_ && t != model_.AktFont.FontName) Changed(model_.SetFontName(t));
  });
  connect(HoeheEdit, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!showing_) Changed(model_.SetHeightText(HoeheEdit->cleanText().toStdString()));
  });
  HoeheEdit->installEventFilter(this);
  connect(ItalicBtn, &QToolButton::toggled, this, [this](bool on) {
    if (!showing_) Changed(model_.SetItalic(on));
  });
  connect(BoldBtn, &QToolButton::toggled, this, [this](bool on) {
    if (!showing_) Changed(model_.SetBold(on));
  });
  connect(TTFBtn, &QToolButton::clicked, this, [this] {
    if (!showing_) Changed(model_.SetSHX(false));
  });
  connect(SHXBtn, &QToolButton::clicked, this, [this] {
    if (!showing_) Changed(model_.SetSHX(true));
  });
  // An index of -1 means no entry, as after clearing the list, and is not a choice of font.
  connect(SHXCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!showing_ && i >= 0) Changed(model_.SetSHXFontname(SHXCombo->itemText(i).toStdString()));
  });
  // A click makes the row's set the current font. The change is announced just when the model
  // returns 0 for the row.
  connect(FontListbox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!showing_ && model_.SelectRow(FontListbox->row(item)) == 0) Changed(0);
  });
  connect(FontListbox, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { BeginRename(FontListbox->row(item)); });
  connect(addBtn, &QToolButton::clicked, this, &TFontbox::AddSet);
  connect(HelpBtn, &QToolButton::clicked, this, [] { ShowHelp(kFontHelpContext); });
  connect(DelBtn, &QToolButton::clicked, this, &TFontbox::DeleteSet);
  connect(UpBtn, &QToolButton::clicked, this, [this] { MoveSet(-1); });
  connect(DownBtn, &QToolButton::clicked, this, [this] { MoveSet(1); });

  // The lists are filled before the last ShowFont, which looks the current font up in them.
  FillShxList();
  FillSetList();
  ShowFont();
}

TFontbox::~TFontbox() = default;

// Shows a font given from outside without sending Zuweisen. This lets the box follow a selection
// without writing the font back to the selected object.
void TFontbox::SetAktFont(const TFontParams& font) {
  model_.AktFont = font;
  ShowFont();
}

// The controls are brought up to date before the signal, so receivers find the model and the
// display already in agreement.
void TFontbox::Changed(int tag) {
  ShowFont();
  emit Zuweisen(tag);
}

// Brings all controls in line with the current font and leaves the model's font as it is. It ends
// by clearing showing_ outright, so code that has set the flag for itself must not call it half
// way.
void TFontbox::ShowFont() {
  showing_ = true;
  const TFontParams& f = model_.AktFont;
  // While the user types a height the field is left alone, or the text would be rewritten under
  // the cursor. The event filter calls ShowFont again when the focus leaves.
  if (!HoeheEdit->hasFocus()) HoeheEdit->setValue(double(f.FontHoehe) / 50);
  // The name is compared without regard to case. A font missing from the list is still shown as
  // text.
  const int i = FontCombo->findText(Q(f.FontName), Qt::MatchFixedString);
  if (i >= 0) FontCombo->setCurrentIndex(i);
  else FontCombo->setEditText(Q(f.FontName));
  ItalicBtn->setChecked(model_.ItalicDown());
  BoldBtn->setChecked(model_.BoldDown());
  ItalicBtn->setVisible(model_.StyleButtonsVisible());
  BoldBtn->setVisible(model_.StyleButtonsVisible());
  model_.SyncListKind();
  // The list holds sets of one kind, TrueType or shape fonts. The rows are rebuilt just when that
  // kind has changed, which spares the work on every other update.
  if (listShx_ != model_.RowsShowSHX()) RefreshRows();
  SHXBtn->setChecked(f.FontSHX);
  TTFBtn->setChecked(!f.FontSHX);
  // Stays -1 when the shape font is not in the list; the combo box then shows no entry instead of
  // a wrong one.
  int shx = -1;
  for (int k = 0; k < SHXCombo->count(); ++k)
    if (SHXCombo->itemText(k) == Q(f.SHXFontname)) shx = k;
  SHXCombo->setCurrentIndex(shx);
  SHXCombo->setVisible(f.FontSHX);
  FontCombo->setVisible(!f.FontSHX);
  SHXLabel->setVisible(f.FontSHX);
  SHXLabel->setText(Q(model_.ShxLabel(AppShxFonts())));
  SHXCombo->setToolTip(SHXLabel->text());
  UpdateListButtons();
  PB_Vorschau->update();
  showing_ = false;
}

// The model decides which sets form the rows, so it has to run before the widget rows are made
// from it.
void TFontbox::FillSetList() {
  model_.FillSetList();
  RefreshRows();
}

void TFontbox::RefreshRows() {
  // The old flag is put back at the end instead of being set to false: ShowFont calls this method
  // in the middle of its work and still sets controls afterwards.
  const bool was = showing_;
  showing_ = true;
  FontListbox->clear();
  for (int r = 0; r < int(model_.Rows().size()); ++r) FontListbox->addItem(Q(model_.RowSet(r).Beschreibung));
  FontListbox->setCurrentRow(model_.Selected());
  // Remembers which kind the rows were made for; ShowFont compares it with the model.
  listShx_ = model_.RowsShowSHX();
  showing_ = was;
  UpdateListButtons();
}

void TFontbox::UpdateListButtons() {
  addBtn->setEnabled(model_.CanAdd());
  DelBtn->setEnabled(model_.CanDelete());
  UpBtn->setEnabled(model_.CanMoveUp());
  DownBtn->setEnabled(model_.CanMoveDown());
}

// Reads the names of the loaded shape fonts afresh, sorted and each just once, even if two fonts
// share a base name. Clearing the list loses the selected entry, so ShowFont looks it up again
// unless the caller is itself updating the display.
void TFontbox::FillShxList() {
  const bool was = showing_;
  showing_ = true;
  QStringList names;
  for (const auto& f : AppShxFonts().Fonts) names << Q(f->BaseName());
  names.sort();
  names.removeDuplicates();
  SHXCombo->clear();
  SHXCombo->addItems(names);
  showing_ = was;
  if (!was) ShowFont();
}

// Loading changes the shared list behind the model, so rows and buttons must be rebuilt before the
// user can act on them.
void TFontbox::LoadFontSets() {
  IniFile ini(FontSetsFilePath());
  Fontliste().Load(ini);
  FillSetList();
  ShowFont();
}

bool TFontbox::SaveFontSets() {
  const QString path = Q(FontSetsFilePath());
  QDir().mkpath(QFileInfo(path).absolutePath());  // a first start has no settings folder yet
  IniFile ini(path.toStdString());
  return Fontliste().Save(ini);
}

// Turns the current entries into a new set and opens its name for editing. Pen and fill come from
// the callbacks when the window has set them, otherwise from the current font.
void TFontbox::AddSet() {
  if (!model_.CanAdd()) return;
  const TStiftParams pen = CurrentPen ? CurrentPen() : model_.AktFont.Stift;
  const TFuellparams fill = CurrentFill ? CurrentFill() : model_.AktFont.Fuellung;
  switch (model_.Add(HoeheEdit->cleanText().toStdString(), FontCombo->currentText().toStdString(), pen, fill)) {
    // An unusable height ends the action, and the focus returns to the field. That focus change
    // also clears the selection in the list, through the event filter.
    case TFontboxModel::TAddResult::InvalidHeight:
      AppPrompts().Message(Tr(fonttx::HeightCaption), Tr(fonttx::InvalidHeight), TPromptKind::Warning);
      HoeheEdit->setFocus();
      return;
    // A height out of range has been corrected by the model. The user is told and the set is kept,
    // so the steps after the switch still run.
    case TFontboxModel::TAddResult::Corrected:
      AppPrompts().Message(Tr(fonttx::HeightCorrectedCaption), Tr(fonttx::HeightCorrected), TPromptKind::Warning);
      break;
    case TFontboxModel::TAddResult::Added: break;
  }
  // The new row must exist in the widget before BeginRename, which rejects a row number beyond the
  // list.
  RefreshRows();
  ShowFont();
  BeginRename(model_.RenameRow());
}

void TFontbox::DeleteSet() {
  if (!model_.CanDelete()) return;
  // Any answer other than Yes leaves the set in the list.
  if (AppPrompts().Question(Tr(fonttx::DeleteCaption), Tr(fonttx::DeleteQuestion)) != TAnswer::Yes) return;
  model_.DeleteSelected();
  RefreshRows();
  ShowFont();
}

void TFontbox::MoveSet(int by) {
  // Just the sign of the argument counts; the move itself is the model's. The rows are rebuilt
  // when it reports that something moved, and not for a set already at the end.
  if (by < 0 ? model_.MoveUp() : model_.MoveDown()) RefreshRows();
}

// Opens the edit field over a row with the old name selected, so that typing replaces it.
// EndRename closes it again.
void TFontbox::BeginRename(int row) {
  if (row < 0 || row >= FontListbox->count()) return;
  // After AddSet the model may already be renaming the new row, and starting again would disturb
  // that state. A double click on some other row does start a rename in the model.
  if (!model_.Renaming() || model_.RenameRow() != row) model_.BeginRename(row);
  FontEdit->setText(Q(model_.RenameOldName()));
  PlaceFontEdit();
  FontEdit->show();
  FontEdit->setFocus();
  FontEdit->selectAll();
  UpdateListButtons();
}

// Lays the edit field over the renamed row, centred in height: with a row of 30 pixels and a field
// of 20 it begins 5 pixels below the top of the row. Outside a rename there is no row to place it
// on.
void TFontbox::PlaceFontEdit() {
  if (!model_.Renaming()) return;
  const QRect r = FontListbox->visualItemRect(FontListbox->item(model_.RenameRow()));
  FontEdit->setGeometry(r.left(), r.top() + (r.height() - FontEdit->sizeHint().height()) / 2, r.width(),
                        FontEdit->sizeHint().height());
}

// Ends a rename by keeping or dropping the typed name. The first test makes a call without a
// running rename harmless, for instance when several events try to close the same field.
void TFontbox::EndRename(bool keep) {
  if (!model_.Renaming()) return;
  // Taken before the commit or cancel, after which the model need not know the row any more.
  const int row = model_.RenameRow();
  if (keep) model_.CommitRename(FontEdit->text().toStdString());
  else model_.CancelRename();
  FontEdit->hide();
  // The text is read back from the model, so the row shows the name it really holds: the old one
  // after a cancel, the accepted one after a commit.
  if (QListWidgetItem* item = FontListbox->item(row)) item->setText(Q(model_.RowSet(row).Beschreibung));
  UpdateListButtons();
}

bool TFontbox::eventFilter(QObject* o, QEvent* e) {
  if (o == FontEdit) {
    // Returning true swallows an event the rename has used up; others go on to the field as usual.
    if (FilterRenameEdit(FontEdit, e, [this](bool keep) { EndRename(keep); })) return true;
  } else if (o == HoeheEdit && e->type() == QEvent::FocusIn) {
    // Typing a height starts a new set, not an edit of the selected one.
    model_.ClearSelection();
    // The widget follows the model's cleared selection. This sends no itemClicked, so no set is
    // applied.
    FontListbox->setCurrentRow(-1);
    UpdateListButtons();
  } else if (o == HoeheEdit && e->type() == QEvent::FocusOut) {
    // Writes the model's height into the field, which ShowFont had left alone while it had the
    // focus.
    ShowFont();
  }
  return QWidget::eventFilter(o, e);
}

// The field lies outside the layout, so it has to be placed again when the rows change their
// width.
void TFontbox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PlaceFontEdit();
}

// ---------------------------------------------------------------------------

TVerwendeteFontsDlg::TVerwendeteFontsDlg(QWidget* parent, const std::vector<TPlatine*>& panels,
                                         const std::string& projectFile)
    : QDialog(parent) {
  setObjectName("VerwendeteFontsDlg");
  setProperty("helpContext", kFontHelpContext);
  setWindowTitle(Q(UsedFontsCaption(projectFile)));
  // The report is made once, here. Fonts installed while the dialog is open do not alter its text.
  const TFontReport report = UsedFontsReport(panels, InstalledRule());
  auto* layout = new QVBoxLayout(this);
  auto* label1 = new QLabel(QTr(fonttx::Utilized), this);
  label1->setObjectName("Label1");
  FontMemo = new QPlainTextEdit(Q(report.Used), this);
  FontMemo->setObjectName("FontMemo");
  auto* label2 = new QLabel(QTr(fonttx::Missing), this);
  label2->setObjectName("Label2");
  MissingMemo = new QPlainTextEdit(Q(report.Missing), this);
  MissingMemo->setObjectName("MissingMemo");
  QPalette maroon = MissingMemo->palette();
  maroon.setColor(QPalette::Text, QColor(0x80, 0, 0));
  MissingMemo->setPalette(maroon);
  for (QPlainTextEdit* m : {FontMemo, MissingMemo}) {
    m->setReadOnly(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(label1);
  layout->addWidget(FontMemo, 1);
  layout->addWidget(label2);
  layout->addWidget(MissingMemo, 1);
  layout->addWidget(buttons);
  resize(360, 420);
}

// ---------------------------------------------------------------------------

namespace fonttx {
constexpr Text3 InstallShx{"SHX-Schrift &installieren...", "&Install SHX font...", "&Installer fonte SHX..."};
constexpr Text3 InstallTitle{"AutoCAD-Schrift installieren...", "Install AutoCAD font...",
                             "Installer fonte AutoCAD..."};
constexpr Text3 InstallFilter{
    "AutoCAD-Schrift (*.SHX *.shx);;AutoCAD-Schrift (*.SHP *.shp);;Alle Dateien (*)",
    "AutoCAD font (*.SHX *.shx);;AutoCAD font (*.SHP *.shp);;All files (*)",
    "Fonte AutoCAD (*.SHX *.shx);;Fonte AutoCAD (*.SHP *.shp);;Tous les fichiers (*)"};
constexpr Text3 FontInfo{"&Schrift-Information...", "&Font information...", "&Information fontes..."};
}  // namespace fonttx

namespace {
// What ties a font box to the window: the current panel's selection event.
class FontboxLink : public QObject {
 public:
  // The box is the parent and deletes this link with itself. The subscription reports later panel
  // changes, so Follow is called once for the panel that is current already.
  FontboxLink(MainWindow& w, TFontbox* box) : QObject(box), w_(w), box_(box) {
    projekt_ = w.Projekt().CurrentChanged.Subscribe([this](int) { Follow(); });
    Follow();
  }

 private:
  // Moves the selection subscription to the panel that is current now. The new connection takes
  // the place of the old one, and with no panel an empty one is stored.
  void Follow() {
    TPlatine* p = w_.CurrentPanel();
    selection_ = p ? p->OnBtMarkieren.Subscribe([this](TPlatine& sender) { SelectionChanged(sender); })
                   : TConnection();
  }
  // The current object shows its font; the panel's font for new text follows.
  void SelectionChanged(TPlatine& p) {
    // Starts from the font in the box, so with no current object that font stays and is still
    // passed to the panel. An object writes its own font over it.
    TFontParams f = box_->AktFont();
    if (p.AktBauteil) p.AktBauteil->StoreFontParams(f);
    // New text takes this font; the pen and fill of new objects stay the pen and fill boxes'.
    w_.CurrentSets().Font = f;
    w_.CurrentSets().CopyTo(p);
    // Does not send Zuweisen, so following a selection changes no object.
    box_->SetAktFont(f);
  }
  MainWindow& w_;
  TFontbox* box_;
  TConnection projekt_, selection_;
};
}  // namespace

// Opens the dialog when at least one panel lacks a font and returns null otherwise, also when
// there are no panels. The call does not wait for the dialog, which deletes itself on closing, so
// the caller must not use the pointer beyond that.
TVerwendeteFontsDlg* ShowMissingFonts(MainWindow& w) {
  const auto installed = InstalledRule();
  const std::vector<TPlatine*> panels = w.Projekt().Panels();
  if (std::all_of(panels.begin(), panels.end(), [&](TPlatine* p) { return p->MissingFonts(installed).empty(); }))
    return nullptr;
  auto* dlg = new TVerwendeteFontsDlg(&w, panels, w.Projekt().FileName());
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->open();
  return dlg;
}

// Creates the box in the side panel, loads its sets and connects it to the window in both
// directions: the link brings fonts from the selection into the box, and Zuweisen carries changes
// from the box to the current panel. It also adds the two font commands.
TFontbox* AttachFontbox(MainWindow& w, TCommandTable& commands) {
  auto* box = new TFontbox(w.Side());
  w.Side()->SetBox(TSideBox::Font, box);
  box->LoadFontSets();
  // Registers the saving of the sets with the window's close writers. The result is not passed on.
  w.AddCloseWriter([box] { box->SaveFontSets(); });
  // These are asked at the moment a set is added, so it gets the pen and fill that are current
  // then, not those from start-up.
  box->CurrentPen = [&w] { return w.CurrentSets().Stift; };
  box->CurrentFill = [&w] { return w.CurrentSets().Fuellung; };
  new FontboxLink(w, box);
  // The tag says which part of the font was changed and goes on to ApplyFontboxChange together
  // with the whole font. Without a current panel the change stays in the box.
  QObject::connect(box, &TFontbox::Zuweisen, &w, [&w, box](int tag) {
    TPlatine* p = w.CurrentPanel();
    if (!p) return;
    ApplyFontboxChange(w.CurrentSets(), *p, box->AktFont(), tag);
    w.View()->Refresh();
    w.UpdateCommands();
  });

  TCommand install;
  install.Name = "actInstallShx";
  install.Caption = fonttx::InstallShx;
  install.Run = [&w, box] {
    const QString path = QFileDialog::getOpenFileName(&w, QTr(fonttx::InstallTitle), Q(ProgramDir()),
                                                      QTr(fonttx::InstallFilter));
    // An empty path means that the file choice was cancelled.
    if (path.isEmpty()) return;
    AppShxFonts().InstallFont(path.toStdString());
    // The list in the box was read before the installation and has to be read again for the new
    // font to be on offer.
    box->FillShxList();
  };
  commands.Add(std::move(install));
  TCommand info;
  info.Name = "actFontInfo";
  info.Caption = fonttx::FontInfo;
  // The dialog on request runs modally and appears even if no font is missing, unlike
  // ShowMissingFonts.
  info.Run = [&w] {
    TVerwendeteFontsDlg dlg(&w, w.Projekt().Panels(), w.Projekt().FileName());
    dlg.exec();
  };
  commands.Add(std::move(info));
  return box;
}
