// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AnsichtBox.h"

#include <utility>

#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/Prompts.h"
#include "shell/QtText.h"

namespace {
constexpr Text3 txNewView{"neue Ansicht", "new view", "nouvelle vue"};
constexpr Text3 txDeleteCaption{"Ansicht löschen", "Delete view", "Effacer la vue"};
constexpr Text3 txDeleteText{"Ansicht aus der Liste löschen?", "Delete view from list?",
                             "Effacer la vue depuis la liste ?"};
constexpr Text3 txAdd{"Aktuelle Ansicht hinzufügen", "Add the current view", "Ajouter la vue actuelle"};
constexpr Text3 txUp{"Nach oben", "Up", "Vers le haut"};
constexpr Text3 txDown{"Nach unten", "Down", "Vers le bas"};
}  // namespace

AnsichtBox::AnsichtBox(std::vector<TAnsicht>& views, QWidget* parent) : QWidget(parent), views_(views) {
  Ansichtliste = new QListWidget(this);
  Ansichtliste->setObjectName("Ansichtliste");
  auto button = [this](const char* text, const Text3& tip) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QTr(tip));
    return b;
  };
  addBtn = button("+", txAdd);
  DelBtn = button("−", txDeleteCaption);
  UpBtn = button("▲", txUp);
  DownBtn = button("▼", txDown);
  auto* row = new QHBoxLayout;
  for (QToolButton* b : {addBtn, DelBtn, UpBtn, DownBtn}) row->addWidget(b);
  row->addStretch(1);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(2, 2, 2, 2);
  top->addWidget(Ansichtliste, 1);
  top->addLayout(row);

  connect(addBtn, &QToolButton::clicked, this, &AnsichtBox::AddView);
  connect(DelBtn, &QToolButton::clicked, this, &AnsichtBox::DeleteSelected);
  connect(UpBtn, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
  connect(DownBtn, &QToolButton::clicked, this, [this] { MoveSelected(1); });
  connect(Ansichtliste, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { ApplyRow(Ansichtliste->row(it)); });
  connect(Ansichtliste, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(Ansichtliste, &QListWidget::itemChanged, this, &AnsichtBox::Renamed);
  Reload();
}

void AnsichtBox::Reload() {
  loading_ = true;
  Ansichtliste->clear();
  for (const TAnsicht& v : views_) {
    auto* it = new QListWidgetItem(QString::fromStdString(v.Name), Ansichtliste);
    it->setFlags(it->flags() | Qt::ItemIsEditable);
  }
  loading_ = false;
  UpdateButtons();
}

void AnsichtBox::UpdateButtons() {
  const int row = Ansichtliste->currentRow();
  DelBtn->setEnabled(row >= 0);
  UpBtn->setEnabled(row > 0);
  DownBtn->setEnabled(row >= 0 && row + 1 < int(views_.size()));
}

void AnsichtBox::Renamed(QListWidgetItem* item) {
  const int row = Ansichtliste->row(item);
  if (loading_ || row < 0 || row >= int(views_.size())) return;
  views_[std::size_t(row)].Name = item->text().toStdString();
}

void AnsichtBox::AddView() {
  if (!CaptureView) return;
  TAnsicht v = CaptureView();
  v.Name = Tr(txNewView);
  // New views go on top; the name is open for typing at once.
  views_.insert(views_.begin(), v);
  Reload();
  Ansichtliste->setCurrentRow(0);
  Ansichtliste->editItem(Ansichtliste->item(0));
}

void AnsichtBox::DeleteSelected() {
  const int row = Ansichtliste->currentRow();
  if (row < 0 || row >= int(views_.size())) return;
  if (AppPrompts().Question(Tr(txDeleteCaption), Tr(txDeleteText)) != TAnswer::Yes) return;
  views_.erase(views_.begin() + row);
  Reload();
}

void AnsichtBox::MoveSelected(int by) {
  const int row = Ansichtliste->currentRow(), to = row + by;
  if (row < 0 || to < 0 || to >= int(views_.size())) return;
  std::swap(views_[std::size_t(row)], views_[std::size_t(to)]);
  Reload();
  Ansichtliste->setCurrentRow(to);
}

void AnsichtBox::ApplyRow(int row) {
  if (row < 0 || row >= int(views_.size()) || !ApplyView) return;
  ApplyView(views_[std::size_t(row)]);
}
