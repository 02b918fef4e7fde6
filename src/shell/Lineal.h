// SPDX-License-Identifier: GPL-3.0-or-later
// The rulers above and left of the drawing area: labels every step in mm or
// inch relative to the panel's origin, ten minor ticks per step, the tick at
// the origin black, and a red marker that follows the mouse.
#pragma once

#include <vector>

#include <QWidget>

class TPanelView;

// Label step for the visible range [left, right] in the ruler's unit, with
// `pixelsPerUnit` screen pixels per unit: a power of ten that puts labels
// 50 to 500 pixels apart, then refined by 5 and 2.
double RulerStep(double left, double right, double pixelsPerUnit);

struct TRulerTick {
  double Value;  // label value in the ruler's unit (before the view's InvertX/InvertY)
  int Pixel;     // position on the ruler
  bool Origin;   // the tick at 0, drawn black
};
// Labelled ticks covering [left, right], each at Round(mm × zoom − scroll) + 1.
// `mmPerUnit` is 1 or 25.4; `originMm` the panel origin on this axis in mm.
std::vector<TRulerTick> RulerTicks(double left, double right, double step, double originMm, double mmPerUnit,
                                   double zoom, int scroll);

class Lineal : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Thickness = 25;
  Lineal(Qt::Orientation o, QWidget* parent);
  // The view whose zoom, scroll, origin, unit and signs the ruler shows.
  void SetView(TPanelView* v) { view_ = v; update(); }
  // The visible length of the drawing area along the ruler, in pixels.
  void SetViewLength(int px) { viewLength_ = px; update(); }
  // Mouse position on the ruler (control pixel minus scroll), or -1 for none.
  void SetMarker(int px);

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  QSize sizeHint() const override;

 private:
  Qt::Orientation o_;
  TPanelView* view_ = nullptr;
  int viewLength_ = 0;
  int marker_ = -1;
};
