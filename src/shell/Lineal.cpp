// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Lineal.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "document/Frontplatte.h"
#include "document/View.h"

double RulerStep(double left, double right, double pixelsPerUnit) {
  double s = 1;
  const double d = std::fabs(right - left);
  if (!(d > 0) || !std::isfinite(d) || !(pixelsPerUnit > 0)) return 1;
  if (d <= 1) {
    while (s >= d) s /= 10;
  } else {
    while (s <= d) s *= 10;
  }
  double e = s * pixelsPerUnit;
  for (int i = 0; i < 21 && (e < 50 || e > 500); ++i) {
    if (e < 50) s *= 10;
    else if (e > 500) s /= 10;
    e = s * pixelsPerUnit;
  }
  if (e > 250) {
    s /= 5;
    e = s * pixelsPerUnit;
    if (e > 100) s /= 2;
  }
  return s;
}

std::vector<TRulerTick> RulerTicks(double left, double right, double step, double originMm, double mmPerUnit,
                                   double zoom, int scroll) {
  std::vector<TRulerTick> ticks;
  if (!(step > 0) || !std::isfinite(left) || !std::isfinite(right)) return ticks;
  // A ruler is a few thousand pixels at most; a broken range must not loop for long.
  if ((right - left) / step > 10000) return ticks;
  for (double t = std::trunc(left / step) * step - step; t < right; t += step) {
    const double v = std::fabs(t) < 1e-6 ? 0 : t;
    const double mm = v * mmPerUnit + originMm;
    ticks.push_back({v, Round(mm * zoom - scroll) + 1, v == 0});
  }
  return ticks;
}

Lineal::Lineal(Qt::Orientation o, QWidget* parent) : QWidget(parent), o_(o) {
  if (o_ == Qt::Horizontal) setFixedHeight(Thickness);
  else setFixedWidth(Thickness);
  setAutoFillBackground(false);
}

QSize Lineal::sizeHint() const { return {Thickness, Thickness}; }

void Lineal::SetMarker(int px) {
  if (px == marker_) return;
  marker_ = px;
  update();
}

void Lineal::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit Clicked();
}

void Lineal::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (!view_) return;
  const TPlatine* panel = &view_->Panel();
  const bool h = o_ == Qt::Horizontal;
  const double zoom = view_->Zoom();
  const int scroll = h ? view_->ScrollX : view_->ScrollY;
  const double o = double(h ? panel->Ursprung.X : panel->Ursprung.Y) / WorldUnitsPerMm;
  const bool inch = panel->Einheit() == lmINCH;
  const double mmPerUnit = inch ? 25.4 : 1.0;
  const double left = (scroll / zoom - o) / mmPerUnit;
  const double right = ((viewLength_ + scroll) / zoom - o + 1) / mmPerUnit;
  const double step = RulerStep(left, right, zoom * mmPerUnit);
  const bool invert = h ? view_->InvertX : view_->InvertY;

  QFont f("Arial");
  f.setPointSize(7);
  p.setFont(f);
  for (const TRulerTick& t : RulerTicks(left, right, step, o, mmPerUnit, zoom, scroll)) {
    p.setPen(t.Origin ? Qt::black : Qt::gray);
    const QString label = QString::number(invert ? -t.Value : t.Value, 'g', 4);
    if (h) {
      p.drawLine(t.Pixel, 0, t.Pixel, 26);
      p.drawText(t.Pixel + 3, 2 + p.fontMetrics().ascent(), label);
    } else {
      p.drawLine(0, t.Pixel, 26, t.Pixel);
      p.drawText(2, t.Pixel + 3 + p.fontMetrics().ascent(), label);
    }
    p.setPen(Qt::gray);
    for (int i = 1; i <= 10; ++i) {
      const double mm = (t.Value + i * step / 10) * mmPerUnit + o;
      const int px = Round(mm * zoom - scroll) + 1;
      if (h) p.drawLine(px, 22, px, 25);
      else p.drawLine(22, px, 25, px);
    }
  }
  if (marker_ >= 0) {
    const QRect m = h ? QRect(marker_ - 1, 20, 3, 10) : QRect(20, marker_ - 1, 10, 3);
    p.fillRect(m, Qt::red);
  }
}
