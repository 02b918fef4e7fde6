#include "shell/PlatinenDlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/Frontplatte.h"
#include "foundation/Prompts.h"
#include "shell/QtText.h"
#include "shell/canvas/QtCanvas.h"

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

// Limits and step of a size field in its unit.
void SetLimits(QDoubleSpinBox* e, TLaengenmass unit) {
  const double f = unit == lmINCH ? 1 / 25.4 : 1;
  e->setRange(MinPanelMm * f, MaxPanelMm * f);
  e->setSingleStep(unit == lmINCH ? 0.125 : 1);
}

QComboBox* UnitBox(QWidget* parent) {
  auto* b = new QComboBox(parent);
  b->addItem("mm");
  b->addItem("inch");
  return b;
}

void Swatch(QPushButton* b, TColor c) {
  b->setStyleSheet(QString("background-color: %1").arg(ToQColor(c).name()));
}
}  // namespace

PlatinenDlg::PlatinenDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QTr(txCaption));
  NameEdit = new QLineEdit(this);
  NameEdit->setMaxLength(NameEditLength);

  auto* dims = new QGroupBox(QTr(txDimensions), this);
  auto* dimForm = new QFormLayout(dims);
  xAbmessung = new QDoubleSpinBox(dims);
  yAbmessung = new QDoubleSpinBox(dims);
  xEinheit = UnitBox(dims);
  yEinheit = UnitBox(dims);
  for (auto [edit, unit, text] : {std::tuple{xAbmessung, xEinheit, &txHorizontal},
                                  std::tuple{yAbmessung, yEinheit, &txVertical}}) {
    edit->setDecimals(1);
    SetLimits(edit, lmMM);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(unit);
    dimForm->addRow(QTr(*text), row);
  }
  connect(xEinheit, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(xAbmessung, xEinheit, xUnit_); });
  connect(yEinheit, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(yAbmessung, yEinheit, yUnit_); });

  auto* colour = new QGroupBox(QTr(txColour), this);
  auto* colForm = new QFormLayout(colour);
  cb_Farbstil = new QComboBox(colour);
  for (const Text3& t : txStyles) cb_Farbstil->addItem(QTr(t));
  FarbeBtn = new QPushButton(colour);
  VerlaufFarbeBtn = new QPushButton(colour);
  colForm->addRow(cb_Farbstil);
  colForm->addRow(QTr(txPrimary), FarbeBtn);
  colForm->addRow(QTr(txGradient), VerlaufFarbeBtn);
  connect(cb_Farbstil, &QComboBox::currentIndexChanged, this, [this] { ShowColours(); });
  connect(FarbeBtn, &QPushButton::clicked, this, [this] { PickColour(farbe_); });
  connect(VerlaufFarbeBtn, &QPushButton::clicked, this, [this] { PickColour(verlauf_); });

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

void PlatinenDlg::UnitChanged(QDoubleSpinBox* edit, QComboBox* unit, TLaengenmass& current) {
  const TLaengenmass now = unit->currentIndex() == 1 ? lmINCH : lmMM;
  if (now == current) return;
  const double v = ConvertPanelLength(edit->value(), current, now);
  current = now;
  SetLimits(edit, now);
  edit->setValue(v);
}

void PlatinenDlg::ShowColours() {
  Swatch(FarbeBtn, farbe_);
  Swatch(VerlaufFarbeBtn, verlauf_);
  // The second colour matters only for a gradient.
  VerlaufFarbeBtn->setVisible(cb_Farbstil->currentIndex() != 0);
}

void PlatinenDlg::PickColour(TColor& c) {
  QColor chosen = QColorDialog::getColor(ToQColor(c), this);
  if (chosen.isValid()) c = FromQColor(chosen);
  ShowColours();
}

void PlatinenDlg::SetFields(const TPlatinenFields& f) {
  NameEdit->setText(QString::fromStdString(f.Name).left(NameEditLength));
  xUnit_ = f.BreiteEinheit;
  yUnit_ = f.HoeheEinheit;
  for (auto [edit, unit, u, v] : {std::tuple{xAbmessung, xEinheit, xUnit_, f.Breite},
                                  std::tuple{yAbmessung, yEinheit, yUnit_, f.Hoehe}}) {
    QSignalBlocker block(unit);
    unit->setCurrentIndex(u == lmINCH ? 1 : 0);
    SetLimits(edit, u);
    edit->setValue(v);
  }
  farbe_ = f.Farbe;
  verlauf_ = f.VerlaufFarbe;
  cb_Farbstil->setCurrentIndex(std::min<int>(f.VerlaufStil, 4));
  ShowColours();
}

TPlatinenFields PlatinenDlg::Fields() const {
  TPlatinenFields f;
  f.Name = NameEdit->text().toStdString();
  f.Breite = xAbmessung->value();
  f.Hoehe = yAbmessung->value();
  f.BreiteEinheit = xUnit_;
  f.HoeheEinheit = yUnit_;
  f.Farbe = farbe_;
  f.VerlaufFarbe = verlauf_;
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
  p.SetEditMode(emStandard);
  PlatinenDlg dlg(parent);
  dlg.SetFields(PlatinenFieldsFromPanel(p));
  if (dlg.exec() != QDialog::Accepted) return false;
  ApplyPlatinenFields(p, dlg.Fields(), snapshot);
  return true;
}
