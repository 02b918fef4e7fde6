// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PlatinenDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/Frontplatte.h"
#include "foundation/Prompts.h"
#include "shell/ColourButton.h"
#include "shell/QtText.h"
#include "shell/UnitField.h"

namespace {
constexpr Text3 txCaption{"Eigenschaften Frontplatte", "Properties front panel", "Propriétés face avant"};
constexpr Text3 txName{"Name", "Name", "Nom"};
constexpr Text3 txDimensions{"Abmessungen", "Dimensions", "Dimensions"};
constexpr Text3 txHorizontal{"Horizontal", "Horizontal", "Horizontale"};
constexpr Text3 txVertical{"Vertikal", "Vertical", "Verticale"};
constexpr Text3 txColour{"Farbe", "Colour", "Couleur"};
constexpr Text3 txPrimary{"Grundfarbe", "Primary colour", "Couleur principale"};
constexpr Text3 txGradient{"Verlaufsfarbe", "Gradient fill colour", "Couleur du dégradé"};
constexpr Text3 txStyles[] = {
    {"Einfarbig", "Unicoloured", "Unicolore"},
    {"Horizontaler Farbverlauf", "Horizontal gradient fill", "Dégradé horizontal"},
    {"Vertikaler Farbverlauf", "Vertical gradient fill", "Dégradé vertical"},
    {"Diagonaler Farbverlauf 1", "Diagonal gradient fill 1", "Dégradé diagonal 1"},
    {"Diagonaler Farbverlauf 2", "Diagonal gradient fill 2", "Dégradé diagonal 2"},
};
}  // namespace

PlatinenDlg::PlatinenDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QTr(txCaption));
  NameEdit = new QLineEdit(this);
  NameEdit->setMaxLength(NameEditLength);

  auto* dims = new QGroupBox(QTr(txDimensions), this);
  auto* dimForm = new QFormLayout(dims);
  // 10 ... 600 mm in steps of 1 mm or 1/8 inch.
  x_ = std::make_unique<UnitField>(dims, MinPanelMm, MaxPanelMm, 1, 0.125, 1);
  y_ = std::make_unique<UnitField>(dims, MinPanelMm, MaxPanelMm, 1, 0.125, 1);
  xAbmessung = x_->Edit;
  xEinheit = x_->Units;
  yAbmessung = y_->Edit;
  yEinheit = y_->Units;
  dimForm->addRow(QTr(txHorizontal), x_->Row());
  dimForm->addRow(QTr(txVertical), y_->Row());

  auto* colour = new QGroupBox(QTr(txColour), this);
  auto* colForm = new QFormLayout(colour);
  cb_Farbstil = new QComboBox(colour);
  for (const Text3& t : txStyles) cb_Farbstil->addItem(QTr(t));
  FarbeBtn = new ColourButton(colour);
  VerlaufFarbeBtn = new ColourButton(colour);
  colForm->addRow(cb_Farbstil);
  colForm->addRow(QTr(txPrimary), FarbeBtn);
  colForm->addRow(QTr(txGradient), VerlaufFarbeBtn);
  connect(cb_Farbstil, &QComboBox::currentIndexChanged, this, [this] { ShowColours(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &PlatinenDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  auto* nameForm = new QFormLayout;
  nameForm->addRow(QTr(txName), NameEdit);
  top->addLayout(nameForm);
  top->addWidget(dims);
  top->addWidget(colour);
  top->addWidget(buttons);
}

PlatinenDlg::~PlatinenDlg() = default;

void PlatinenDlg::ShowColours() {
  // The second colour matters only for a gradient; its label goes with it.
  const bool gradient = cb_Farbstil->currentIndex() != 0;
  VerlaufFarbeBtn->setVisible(gradient);
  if (auto* form = qobject_cast<QFormLayout*>(VerlaufFarbeBtn->parentWidget()->layout()))
    if (QWidget* label = form->labelForField(VerlaufFarbeBtn)) label->setVisible(gradient);
}

void PlatinenDlg::SetFields(const TPlatinenFields& f) {
  NameEdit->setText(QString::fromStdString(f.Name).left(NameEditLength));
  x_->Set(f.Breite, f.BreiteEinheit);
  y_->Set(f.Hoehe, f.HoeheEinheit);
  FarbeBtn->SetColour(f.Farbe);
  VerlaufFarbeBtn->SetColour(f.VerlaufFarbe);
  cb_Farbstil->setCurrentIndex(std::min<int>(f.VerlaufStil, 4));
  ShowColours();
}

TPlatinenFields PlatinenDlg::Fields() const {
  TPlatinenFields f;
  f.Name = NameEdit->text().toStdString();
  f.Breite = x_->Value();
  f.Hoehe = y_->Value();
  f.BreiteEinheit = x_->Unit();
  f.HoeheEinheit = y_->Unit();
  f.Farbe = FarbeBtn->Colour();
  f.VerlaufFarbe = VerlaufFarbeBtn->Colour();
  f.VerlaufStil = std::uint8_t(cb_Farbstil->currentIndex());
  return f;
}

void PlatinenDlg::accept() {
  // Sizes out of range keep the dialog open.
  if (!PlatinenSizesValid(Fields())) {
    AppPrompts().Message(PlatinenLimitsCaption(), PlatinenLimitsText(), TPromptKind::Warning);
    return;
  }
  QDialog::accept();
}

bool RunPlatinenDlg(QWidget* parent, TPlatine& p, bool snapshot) {
  PlatinenDlg dlg(parent);
  dlg.SetFields(PlatinenFieldsFromPanel(p));
  if (dlg.exec() != QDialog::Accepted) return false;
  ApplyPlatinenFields(p, dlg.Fields(), snapshot);
  return true;
}
