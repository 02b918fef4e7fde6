// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BmpDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/Texts.h"
#include "shell/ColourButton.h"
#include "shell/QtText.h"
#include "shell/canvas/QtCanvas.h"

namespace {
constexpr Text3 txCaption{"Eigenschaften Bitmap", "Properties bitmap", "Propriétés bitmap"};
constexpr Text3 txGroup{"Transparente Farbe", "Transparent colour", "Couleur transparente"};
constexpr Text3 txHint1{"Ins Bild klicken, um", "Click to the picture, to determine",
                        "Cliquer sur l'image pour déterminer"};
constexpr Text3 txHint2{"die transparente Farbe zu bestimmen.", "the transparent colour.",
                        "la couleur transparente."};
constexpr Text3 txTransparent{"Transparent", "Transparent", "Transparent"};

// Forwards paint and click to the dialog.
class PaintBox : public QWidget {
 public:
  PaintBox(QWidget* parent, std::function<QImage()> render, std::function<void(QPoint)> click)
      : QWidget(parent), render_(std::move(render)), click_(std::move(click)) {
    setMinimumSize(240, 180);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, render_());
  }
  void mousePressEvent(QMouseEvent* e) override { click_(e->position().toPoint()); }

 private:
  std::function<QImage()> render_;
  std::function<void(QPoint)> click_;
};
}  // namespace

TBMP_Dlg::TBMP_Dlg(const TBtmap& picture, QWidget* parent)
    : QDialog(parent), model_(TBmpDialogModel::From(picture)), picture_(ToQImage(picture.Picture())) {
  setWindowTitle(QTr(txCaption));
  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::StyledPanel);
  PaintBox1 = new PaintBox(Panel1, [this] { return Render(); }, [this](QPoint at) { PickAt(at); });
  PaintBox1->setObjectName("PaintBox1");
  auto* boxLayout = new QVBoxLayout(Panel1);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  boxLayout->addWidget(PaintBox1);

  auto* group = new QGroupBox(QTr(txGroup), this);
  cb_Transparent = new QCheckBox(QTr(txTransparent), group);
  cb_Transparent->setObjectName("cb_Transparent");
  Color_Shape = new ColourButton(group);
  Color_Shape->setObjectName("Color_Shape");
  Memo1 = new QLabel(QTr(txHint1) + "\n" + QTr(txHint2), group);
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addWidget(cb_Transparent);
  groupLayout->addWidget(Color_Shape);
  groupLayout->addWidget(Memo1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addWidget(Panel1, 1);
  top->addWidget(group);
  top->addWidget(buttons);

  ShowModel();
  connect(cb_Transparent, &QCheckBox::toggled, this, [this](bool on) {
    model_.Transparent = on;
    PaintBox1->update();
  });
  // The colour button picks with the colour dialog; the copy follows it.
  connect(Color_Shape, &QPushButton::clicked, this, [this] {
    model_.TransparentColor = Color_Shape->Colour();
    PaintBox1->update();
  });
}

TBMP_Dlg::~TBMP_Dlg() = default;

void TBMP_Dlg::ShowModel() {
  const QSignalBlocker block(cb_Transparent);
  cb_Transparent->setChecked(model_.Transparent);
  Color_Shape->SetColour(model_.TransparentColor);
}

void TBMP_Dlg::PickAt(QPoint at) {
  const QImage shown = Render();
  if (!shown.rect().contains(at)) return;
  model_.PickPixel(FromQColor(QColor(shown.pixel(at))));
  ShowModel();
  PaintBox1->update();
}

QImage TBMP_Dlg::Render() const {
  QImage out(PaintBox1->size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  // The program's name over the whole box, rows staggered, so that
  // transparent parts of the picture show.
  QFont f("Arial");
  f.setPixelSize(11);
  f.setBold(true);
  f.setItalic(true);
  p.setFont(f);
  p.setPen(QColor(Qt::lightGray));
  const QString title = QString::fromUtf8(txProgramCaption.Get());
  const int tw = std::max(1, p.fontMetrics().horizontalAdvance(title)), th = std::max(1, p.fontMetrics().height());
  for (int row = 0, y = 0; y < out.height() + th; ++row, y += 3 * th)
    for (double x = (row % 2) ? 0.75 * tw : 0; x < out.width(); x += 1.5 * tw) p.drawText(QPointF(x, y + th), title);
  if (!picture_.isNull()) {
    QImage pic = picture_;
    if (model_.Transparent) {
      pic = pic.convertToFormat(QImage::Format_ARGB32);
      const QRgb key = ToQColor(model_.TransparentColor).rgb() & 0xFFFFFF;
      for (int y = 0; y < pic.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < pic.width(); ++x)
          if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
      }
    }
    const TRect r = TBmpDialogModel::PreviewRect(pic.width(), pic.height(), out.width(), out.height());
    p.drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), pic);
  }
  return out;
}

bool RunBmpDialog(QWidget* parent, TBtmap& b) {
  TBMP_Dlg dlg(b, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  dlg.Model().Apply(b);
  return true;
}
