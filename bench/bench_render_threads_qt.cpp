// SPDX-License-Identifier: GPL-3.0-or-later
// The paint of render in bands on 1, 2, 4 and 8 threads, in this process: the
// 100k-object panel of the scale benchmarks (80 % short lines, 20 % circles on
// 300 x 210 mm) at 150 dpi, the picture cleared and painted each time. And
// the PNG of that picture encoded as Qt does by default and as render writes
// it, with the file's size (bytes).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include "document/PaintPanel.h"
#include "document/View.h"
#include "shell/canvas/BandPaint.h"
#include "shell/canvas/PngWriter.h"
#include "shell/canvas/QtCanvas.h"
#include "QtBenchApp.h"
#include "ScalePanels.h"

namespace {

struct RenderSetup {
  RenderSetup() : p(bench::MakeScalePanel(100000, false)), view(*p) {
    EnsureQtApp();
    view.SetZoom(150 / 25.4);
    img = QImage(view.ControlWidth(), view.ControlHeight(), QImage::Format_RGB32);
    o.Zoom = view.Zoom();
  }
  void Paint(int threads) {
    img.fill(Qt::gray);
    PaintPanelInBands(img, threads, *p, o, [this](Canvas& c) { view.ApplyViewMapping(c); });
  }
  std::unique_ptr<TPlatine> p;
  TPanelView view;
  TPaintOptions o;
  QImage img;
};

RenderSetup& Setup() {
  static RenderSetup s;
  return s;
}

void BM_PaintBands(benchmark::State& state) {
  RenderSetup& s = Setup();
  const int threads = int(state.range(0));
  for (auto _ : state) s.Paint(threads);
  state.counters["threads"] = threads;
  state.counters["pixels"] = double(s.img.width()) * s.img.height();
}
BENCHMARK(BM_PaintBands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0: Qt's default PNG writer; 1: WritePng, as render writes its pictures.
void BM_PngEncode(benchmark::State& state) {
  RenderSetup& s = Setup();
  s.Paint(DefaultPaintThreads());
  qint64 bytes = 0;
  for (auto _ : state) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const bool ok = state.range(0) == 0 ? s.img.save(&buffer, "PNG") : WritePng(s.img, buffer);
    if (!ok) state.SkipWithError("PNG not written");
    bytes = png.size();
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PngEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
