// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on a panel of 10,000 filled outlines, in a 1600 x 1000 area as
// the window shows it. One step of dragging a selection of 1,000 of them
// (the mouse move, the overlay painted over a copy of the cached picture, as
// the drawing area composes each frame): goal < 4 ms. A rubber band over a
// quarter of the panel (press, move, release selecting what it touches):
// goal < 5 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>

#include "document/Editor.h"
#include "document/Frontplatte.h"
#include "document/View.h"
#include "objects/Bt_Polygon.h"
#include "shell/canvas/QtCanvas.h"

namespace {
constexpr int kObjects = 10000;

void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_editor_qt";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
}

struct Desk {
  Desk() {
    p.SetPanelSize(30000, 30000);  // 600 mm square
    p.SetFangraster(250);
    for (int i = 0; i < kObjects; ++i) {
      const Extended x = (i % 100) * 300 + 20, y = (i / 100) * 300 + 20;
      auto q = std::make_unique<TPolygon>();
      for (TWorldPoint n : {TWorldPoint{x, y}, {x + 250, y}, {x + 250, y + 200}, {x, y + 200}}) q->AddNode(n);
      q->Geschlossen = true;
      q->BrushStyle = bsSolid;
      q->BrushFarbe = 0x3060C0;
      p.AddObject(std::move(q));
    }
    v.SetZoom(3);
    v.ClientWidth = 1600;
    v.ClientHeight = 1000;
  }
  TPoint Client(TWorldPoint w) const { return v.WorldToClient(w); }
  TPlatine p;
  TPanelView v{p};
  TEditor e{&v};
};

void BM_DragStep(benchmark::State& state) {
  EnsureApp();
  Desk d;
  for (int i = 0; i < kObjects; i += 10) d.p.SetSelected(d.p.Bauteile[std::size_t(i)].get(), true);
  QImage backing(d.v.ClientWidth, d.v.ClientHeight, QImage::Format_ARGB32_Premultiplied);
  {
    QtCanvas c(backing);
    d.v.Paint(c);
  }
  // Press on a selected object in the middle, and a first move that makes
  // the dragged images.
  const TPoint grab = d.Client({3100, 4600});  // object 1510, a selected one
  d.e.MouseDown(TMouseButton::mbLeft, 0, grab);
  d.e.MouseMove(ssLeft, {grab.X + 20, grab.Y + 20});
  int k = 0;
  for (auto _ : state) {
    // A pitch (250 units = 15 pixels) further each time, back and forth.
    const int off = (++k % 2) ? 35 : 20;
    d.e.MouseMove(ssLeft, {grab.X + off, grab.Y + off});
    QImage frame = backing.copy();
    QtCanvas c(frame);
    d.e.PaintOverlay(c);
    benchmark::DoNotOptimize(frame.bits());
  }
  d.e.MouseUp(TMouseButton::mbLeft, 0, {grab.X + 20, grab.Y + 20});
  state.counters["selected"] = double(d.p.SelectionCount());
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_RubberBand(benchmark::State& state) {
  EnsureApp();
  Desk d;
  // Between the objects, so the press opens a band; to the panel's centre.
  const TPoint a = d.Client({5, 5}), b = d.Client({15000, 15000});
  for (auto _ : state) {
    d.e.MouseDown(TMouseButton::mbLeft, 0, a);
    d.e.MouseMove(ssLeft, b);
    d.e.MouseUp(TMouseButton::mbLeft, 0, b);
    // Each band starts from no selection, as the first one of a session does.
    state.PauseTiming();
    const int selected = d.p.SelectionCount();
    d.p.DeselectAll();
    state.ResumeTiming();
    state.counters["selected"] = double(selected);
  }
}
BENCHMARK(BM_RubberBand)->Unit(benchmark::kMillisecond);
}  // namespace
