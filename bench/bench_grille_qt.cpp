// SPDX-License-Identifier: GPL-3.0-or-later
// A ventilation grille: one combination of 200 circles (a 20 x 10 grid of
// 4 mm holes at 6 mm pitch), painted into a QImage at 150 dpi and hit-tested.
// Goals: paint under 5 ms, one hit test under 1 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <memory>

#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Kreis.h"
#include "shell/canvas/QtCanvas.h"

namespace {

constexpr int kCols = 20, kRows = 10;
constexpr Extended kPitch = 6 * WorldUnitsPerMm, kRadius = 2 * WorldUnitsPerMm;
constexpr Extended kOrigin = 5 * WorldUnitsPerMm;

std::unique_ptr<TKombination> Grille() {
  auto k = std::make_unique<TKombination>();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      auto circle = std::make_unique<TKreis>();
      circle->Mittelpunkt = {kOrigin + c * kPitch, kOrigin + r * kPitch};
      circle->RandPunkt = {circle->Mittelpunkt.X + kRadius, circle->Mittelpunkt.Y};
      circle->BuildCircleNodes();
      k->AddMember(std::move(circle));
    }
  k->SetBrushStyle(bsSolid);
  k->SetBrushFarbe(clGray);
  k->SetStiftBreite(10);
  return k;
}

// 150 dpi: world units to pixels as the panel maps them (window 5000, viewport zoom x 100).
void Map150dpi(Canvas& c) {
  const double zoom = 150 / 25.4;  // pixels per mm
  c.SetMapMode(TMapMode::Anisotropic);
  c.SetWindowOrg(0, 0);
  c.SetWindowExt(5000, 5000);
  c.SetViewportOrg(0, 0);
  c.SetViewportExt(Round(zoom * 100), Round(zoom * 100));
}

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench_grille_qt";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

void BM_GrillePaint150dpi(benchmark::State& state) {
  App();
  auto k = Grille();
  const int w = Round((kOrigin * 2 + (kCols - 1) * kPitch) / 50 * 150 / 25.4);
  const int h = Round((kOrigin * 2 + (kRows - 1) * kPitch) / 50 * 150 / 25.4);
  QImage img(w, h, QImage::Format_RGB32);
  for (auto _ : state) {
    img.fill(Qt::white);
    QtCanvas c(img);
    Map150dpi(c);
    k->Paint(c);
    c.Flush();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["pixels"] = double(w) * h;
}
BENCHMARK(BM_GrillePaint150dpi)->Unit(benchmark::kMillisecond);

// Every paint after a move: the joined outline is built again each time.
void BM_GrillePaintAfterMove(benchmark::State& state) {
  App();
  auto k = Grille();
  QImage img(800, 450, QImage::Format_RGB32);
  Extended d = 1;
  for (auto _ : state) {
    k->MoveBy({d, 0});
    d = -d;
    img.fill(Qt::white);
    QtCanvas c(img);
    Map150dpi(c);
    k->Paint(c);
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_GrillePaintAfterMove)->Unit(benchmark::kMillisecond);

// The combined outline alone, without the canvas.
void BM_GrilleBuildPoints(benchmark::State& state) {
  auto k = Grille();
  std::size_t points = 0;
  for (auto _ : state) {
    TPointBuffer b;
    k->BuildPoints(b);
    benchmark::DoNotOptimize(b.Points.data());
    points = b.Points.size();
  }
  state.counters["points"] = double(points);
}
BENCHMARK(BM_GrilleBuildPoints)->Unit(benchmark::kMillisecond);

// The bounds every selection frame and repaint asks for.
void BM_GrilleBounds(benchmark::State& state) {
  auto k = Grille();
  for (auto _ : state) {
    TWorldRect b = k->GetBounds();
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_GrilleBounds)->Unit(benchmark::kMicrosecond);

// Alternately a point inside a circle and one between circles.
void BM_GrilleHitTest(benchmark::State& state) {
  auto k = Grille();
  RecordingCanvas c;
  Map150dpi(c);
  const TPoint inside = c.LPtoDP(RoundPoint({kOrigin + 10 * kPitch, kOrigin + 5 * kPitch}));
  const TPoint between = c.LPtoDP(RoundPoint({kOrigin + 10 * kPitch + kPitch / 2, kOrigin + 5 * kPitch}));
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const bool hit = k->HitTest(flip ? inside : between, c);
    if (hit != flip) state.SkipWithError("wrong hit result");
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_GrilleHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
