// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ColorPanel.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/CustomColours.h"
#include "foundation/Paths.h"
#include "shell/SideBoxLink.h"
#include "shell/canvas/QtCanvas.h"

std::optional<TColor> ChooseColour(QWidget* parent, TColor start, const QString& title) {
  const std::string path = ColorsFilePath();
  const TCustomColours before = LoadCustomColours(path);
  for (int i = 0; i < kCustomColourSlots && i < QColorDialog::customCount(); ++i)
    if (before[std::size_t(i)]) QColorDialog::setCustomColor(i, ToQColor(*before[std::size_t(i)]));
  const QColor c = QColorDialog::getColor(ToQColor(start), parent, title);
  TCustomColours after;
  for (int i = 0; i < kCustomColourSlots && i < QColorDialog::customCount(); ++i)
    after[std::size_t(i)] = FromQColor(QColorDialog::customColor(i));
  if (after != before) {
    MakeSettingsFolder(path);
    SaveCustomColours(path, after);
  }
  if (!c.isValid()) return std::nullopt;
  return FromQColor(c);
}

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setMinimumSize(40, 20);
  setCursor(Qt::PointingHandCursor);
}

void TColorPanel::SetFarbe(TColor c, bool notify) {
  if (c == farbe_) return;
  farbe_ = c;
  update();
  if (notify) emit OnChange(c);
}

void TColorPanel::Choose() {
  if (const auto c = ChooseColour(this, farbe_, DialogTitle)) SetFarbe(*c);
}

void TColorPanel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Choose();
}

void TColorPanel::paintEvent(QPaintEvent* e) {
  {
    QPainter p(this);
    p.fillRect(contentsRect(), ToQColor(farbe_));
  }
  QFrame::paintEvent(e);
}
