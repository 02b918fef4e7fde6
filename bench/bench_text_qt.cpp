// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out and painting 10,000 text labels of 12 characters (half TrueType,
// half in the default shape font, or each kind alone) as a full repaint of a
// 600 mm panel into a 2000 x 2000 image through QtCanvas. Goal: < 0.5 s for
// the mix. Counters: the resident memory the labels add (labels_mb), the peak
// of the process (peak_rss_mb), and the characters painted per run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "fonts/SHX_Fonts.h"
#include "foundation/Paths.h"
#include "objects/Bt_Text.h"
#include "BenchMemory.h"
#include "QtBenchApp.h"
#include "shell/canvas/QtCanvas.h"

namespace {
constexpr int kLabels = 10000;
constexpr int kSide = 2000;

// The shipped default font (beside the programs of the build tree) in a
// shape-font folder of our own.
TSHXFonts& BenchFonts() {
  static const std::string dir =
      (std::filesystem::temp_directory_path() / ("bench_text_" + std::to_string(::getpid()))).string();
  static TSHXFonts fonts(dir + "/SHX", ProgramDir() + "../Font.def");
  static bool once = [] {
    SetAppShxFontsForTests(&fonts);
    std::atexit([] { std::filesystem::remove_all(dir); });
    return true;
  }();
  (void)once;
  return fonts;
}

// kinds: 0 TrueType only, 1 shape font only, 2 half and half.
std::unique_ptr<TPlatine> LabelPanel(int kinds) {
  auto p = std::make_unique<TPlatine>();
  p->SetPanelSize(30000, 30000);
  for (int i = 0; i < kLabels; ++i) {
    auto t = std::make_unique<TTextLabel>();
    char text[16];
    std::snprintf(text, sizeof text, "Kanal %06d", i);  // 12 characters
    t->SetText(text);
    t->FontParams.FontName = "Arial";
    t->FontParams.FontHoehe = 100;  // 2 mm
    t->FontParams.FontSHX = kinds == 1 || (kinds == 2 && i % 2 == 1);
    t->Corners[0] = {Extended((i % 100) * 300 + 10), Extended((i / 100) * 300 + 50)};
    t->FitFrameToText();
    p->AddObject(std::move(t));
  }
  return p;
}

void BM_PaintTexts(benchmark::State& state) {
  EnsureQtApp();
  BenchFonts().FindByFileName("DIN1451")->LoadGlyphs();
  const double before = RssMb();
  auto p = LabelPanel(int(state.range(0)));
  const double labels = RssMb() - before;
  TPanelView v(*p);
  v.SetZoom(kSide * 50.0 / 30000);
  QImage img(kSide, kSide, QImage::Format_RGB32);
  for (auto _ : state) {
    QtCanvas c(img);
    v.Paint(c);
  }
  state.counters["labels_mb"] = labels;
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["chars"] = 12.0 * kLabels;
  state.counters["object_bytes"] = double(sizeof(TTextLabel));
}
BENCHMARK(BM_PaintTexts)->Unit(benchmark::kMillisecond)->ArgName("kinds")->DenseRange(0, 2);

// The layout and outlines alone at the paint's level of detail, without a
// canvas: what painting spends before the first pixel.
void BM_BuildOutlines(benchmark::State& state) {
  BenchFonts().FindByFileName("DIN1451")->LoadGlyphs();
  auto p = LabelPanel(int(state.range(0)));
  std::size_t points = 0;
  for (auto _ : state) {
    points = 0;
    for (auto& b : p->Bauteile) points += static_cast<TTextLabel&>(*b).BuildOutline(kSide / 30000.0).Points.size();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = double(points);
}
BENCHMARK(BM_BuildOutlines)->Unit(benchmark::kMillisecond)->ArgName("kinds")->DenseRange(0, 2);
}  // namespace
