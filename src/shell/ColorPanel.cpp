// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ColorPanel.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace {
QColor ToQ(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
TColor FromQ(const QColor& q) { return TColor(q.red() | (q.green() << 8) | (q.blue() << 16)); }
}  // namespace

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
  const QColor c = QColorDialog::getColor(ToQ(farbe_), this, DialogTitle);
  if (c.isValid()) SetFarbe(FromQ(c));
}

void TColorPanel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Choose();
}

void TColorPanel::paintEvent(QPaintEvent* e) {
  {
    QPainter p(this);
    p.fillRect(contentsRect(), ToQ(farbe_));
  }
  QFrame::paintEvent(e);
}
