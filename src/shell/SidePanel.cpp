// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SidePanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/QtText.h"

namespace {

// Button captions; the buttons stand left to right in this order.
constexpr TSideBox kOrder[] = {TSideBox::Symbol, TSideBox::Stift, TSideBox::Fuell, TSideBox::Font,
                               TSideBox::Ansicht};

struct BoxTexts {
  const char* Name;  // object name of the button
  Text3 Caption;
  Text3 Title;  // what the box is, for the hint and the "not yet" note
};

const BoxTexts& TextsOf(TSideBox which) {
  static const BoxTexts t[] = {
      {"StiftBtn", {"Stift", "Pen", "Stylo"}, {"Stifte", "Pens", "Stylos"}},
      {"FuellBtn", {"Füllung", "Fill", "Remplir"}, {"Füllungen", "Fills", "Remplissages"}},
      {"SymbolBtn", {"Symbole", "Library", "Symb."}, {"Symbolbibliothek", "Symbol library", "Bibliothèque de symboles"}},
      {"AnsichtBtn", {"Ansicht", "View", "Vue"}, {"Ansichten", "Views", "Vues"}},
      {"FontBtn", {"Font", "Font", "Police"}, {"Schriften", "Fonts", "Polices"}},
  };
  return t[int(which) - 1];
}

constexpr Text3 kNotYet{"„%1“ ist in dieser Version noch nicht verfügbar.",
                        "The box \"%1\" is not available in this version yet.",
                        "La boîte « %1 » n'est pas encore disponible dans cette version."};

}  // namespace

SidePanel::SidePanel(QWidget* parent) : QWidget(parent) {
  setObjectName("Panel1");
  setMinimumWidth(PanelWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  stack_ = new QStackedWidget(this);
  for (TSideBox which : kOrder) {
    const BoxTexts& t = TextsOf(which);
    auto* b = new QToolButton(this);
    b->setObjectName(t.Name);
    b->setText(QTr(t.Caption));
    b->setToolTip(QTr(t.Title));
    b->setCheckable(true);
    b->setFixedHeight(25);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group_->addButton(b, int(which));
    row->addWidget(b);
    buttons_[Slot(which)] = b;
  }
  for (int i = 0; i < 5; ++i) {
    boxes_[i] = MakeNote(TSideBox(i + 1));
    stack_->addWidget(boxes_[i]);
  }
  layout->addLayout(row);
  layout->addWidget(stack_, 1);

  skipPanel_ = new QWidget(this);
  skipPanel_->setObjectName("SkipPanel");
  skipPanel_->setFixedHeight(16);
  auto* skip = new QHBoxLayout(skipPanel_);
  skip->setContentsMargins(0, 0, 0, 0);
  skip->setSpacing(0);
  libUp_ = new QToolButton(skipPanel_);
  libUp_->setObjectName("LibUpBtn");
  libUp_->setText("<<<");
  libDown_ = new QToolButton(skipPanel_);
  libDown_->setObjectName("LibDownBtn");
  libDown_->setText(">>>");
  for (QToolButton* b : {libUp_, libDown_}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFixedHeight(16);
    // Nothing to page through until there is a library.
    b->setEnabled(false);
    skip->addWidget(b);
  }
  layout->addWidget(skipPanel_);

  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { ShowBox(TSideBox(id)); });
  ShowBox(TSideBox::Symbol);
}

QLabel* SidePanel::MakeNote(TSideBox which) {
  auto* note = new QLabel(QTr(kNotYet).arg(QTr(TextsOf(which).Title)));
  note->setObjectName(QString("NotYet") + TextsOf(which).Name);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  note->setMargin(8);
  note->setEnabled(false);
  return note;
}

void SidePanel::SetBox(TSideBox which, QWidget* box) {
  const int i = Slot(which);
  QWidget* old = boxes_[i];
  stack_->insertWidget(i, box);
  stack_->removeWidget(old);
  delete old;
  boxes_[i] = box;
  real_[i] = true;
  if (which == TSideBox::Symbol)
    for (QToolButton* b : {libUp_, libDown_}) b->setEnabled(true);
  stack_->setCurrentIndex(Slot(current_));
}

QWidget* SidePanel::Box(TSideBox which) const { return boxes_[Slot(which)]; }
bool SidePanel::HasBox(TSideBox which) const { return real_[Slot(which)]; }
QToolButton* SidePanel::Button(TSideBox which) const { return buttons_[Slot(which)]; }

void SidePanel::ShowBox(TSideBox which) {
  current_ = which;
  buttons_[Slot(which)]->setChecked(true);
  stack_->setCurrentIndex(Slot(which));
  skipPanel_->setVisible(which == TSideBox::Symbol);
  emit BoxShown(which);
}
