// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing area's redraw: a 300 x 200 mm panel with 400 drill holes and 100
// rounded rectangles and its grid, painted through QtCanvas into a viewport
// image of 800 x 500 pixels, as the main window does on every change. Once
// fitted (everything visible) and once zoomed in (most objects culled).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <memory>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Rechteck.h"
#include "shell/canvas/QtCanvas.h"

namespace {

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench_viewport_qt";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

std::unique_ptr<TPlatine> BusyPanel() {
  auto p = std::make_unique<TPlatine>();
  p->SetPanelSize(15000, 10000);
  p->SetFangraster(50);
  p->RasterSichtbar = true;
  for (int i = 0; i < 400; ++i) {
    auto h = std::make_unique<TBohrung>();
    h->Mittelpunkt = {Extended(500 + (i % 20) * 700), Extended(500 + (i / 20) * 230)};
    h->Durchmesser = 150 + (i % 5) * 50;
    p->AddObject(std::move(h));
  }
  for (int i = 0; i < 100; ++i) {
    auto r = std::make_unique<TRechteck>();
    const Extended x = 300 + (i % 10) * 1450, y = 5200 + (i / 10) * 450;
    for (TWorldPoint q : {TWorldPoint{x, y}, {x + 1200, y}, {x + 1200, y + 350}, {x, y + 350}}) r->AddNode(q);
    r->SetBrushStyle(bsSolid);
    r->SetBrushFarbe(RGB(230, 200, 80));
    r->SetGlaetten(true);
    r->SetGlaettenStil(glRundung);
    r->SetGlaettenBetrag(100);
    p->AddObject(std::move(r));
  }
  return p;
}

void Repaint(benchmark::State& state, bool zoomed) {
  App();
  auto p = BusyPanel();
  TPanelView v(*p);
  v.ClientWidth = 800;
  v.ClientHeight = 500;
  v.ZoomToPanel();
  if (zoomed) v.ZoomAt({400, 250}, 4, true);
  QImage img(800, 500, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    img.fill(Qt::gray);
    QtCanvas c(img);
    v.Paint(c);
    benchmark::DoNotOptimize(img.constBits());
  }
}

void BM_ViewportRepaintFitted(benchmark::State& state) { Repaint(state, false); }
void BM_ViewportRepaintZoomed(benchmark::State& state) { Repaint(state, true); }

}  // namespace

BENCHMARK(BM_ViewportRepaintFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewportRepaintZoomed)->Unit(benchmark::kMillisecond);
