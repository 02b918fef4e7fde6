// SPDX-License-Identifier: GPL-3.0-or-later
// Hit test of one click against 10,000 smoothed outlines (rounded corners,
// 8 nodes each) when nothing is hit, the case that has to look at every object.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Polygon.h"

namespace {

constexpr int kOutlines = 10000;

// A rounded octagon of radius r around c.
std::unique_ptr<TPolygon> Octagon(TWorldPoint c, Extended r) {
  auto p = std::make_unique<TPolygon>();
  for (int k = 0; k < 8; ++k) {
    const Extended a = 2 * Pi * k / 8;
    p->AddNode({c.X + r * std::cos(a), c.Y - r * std::sin(a)});
  }
  p->Geschlossen = true;
  p->SetGlaetten(true);
  p->SetGlaettenStil(glRundung);
  p->SetGlaettenBetrag(r / 4);
  p->BrushStyle = bsClear;
  return p;
}

void PanelMapping(Canvas& c) {
  c.SetMapMode(TMapMode::Anisotropic);
  c.SetWindowExt(10, 10);  // 10 world units (0.2 mm) a pixel
  c.SetViewportExt(1, 1);
}

bool HitAny(std::vector<std::unique_ptr<TPolygon>>& objs, TPoint click, Canvas& c) {
  bool hit = false;
  for (auto& o : objs) hit |= o->HitTest(click, c);
  return hit;
}

// Outlines spread over a 100 x 100 grid of a large panel; the click lies in a gap.
void BM_HitTestSpreadNoHit(benchmark::State& state) {
  std::vector<std::unique_ptr<TPolygon>> objs;
  for (int i = 0; i < kOutlines; ++i) objs.push_back(Octagon({Extended(i % 100) * 300 + 150, Extended(i / 100) * 300 + 150}, 100));
  RecordingCanvas c;
  PanelMapping(c);
  const TPoint click{30, 30};  // world (300, 300): between four outlines
  for (auto _ : state) benchmark::DoNotOptimize(HitAny(objs, click, c));
  if (HitAny(objs, click, c)) state.SkipWithError("the click hit an outline");
}
BENCHMARK(BM_HitTestSpreadNoHit)->Unit(benchmark::kMillisecond);

// Every outline around the click (concentric), none under it: each passes the
// bounds checks and has its coarse curve tested.
void BM_HitTestConcentricNoHit(benchmark::State& state) {
  std::vector<std::unique_ptr<TPolygon>> objs;
  for (int i = 0; i < kOutlines; ++i) objs.push_back(Octagon({10000, 10000}, 2000 + (i % 50) * 100));
  RecordingCanvas c;
  PanelMapping(c);
  const TPoint click{1000, 1000};  // the common centre
  for (auto _ : state) benchmark::DoNotOptimize(HitAny(objs, click, c));
  if (HitAny(objs, click, c)) state.SkipWithError("the click hit an outline");
}
BENCHMARK(BM_HitTestConcentricNoHit)->Unit(benchmark::kMillisecond);

}  // namespace

// One click inside a large filled spline polygon of 1000 nodes at the highest
// zoom (1 world unit a pixel): the interior test must not build the region.
void BM_HitTestLargeFilledSpline(benchmark::State& state) {
  TPolygon p;
  for (int k = 0; k < 1000; ++k) {
    const Extended a = 2 * Pi * k / 1000, r = 12000 + 1500 * std::sin(7 * a);
    p.AddNode({15000 + r * std::cos(a), 15000 - r * std::sin(a)});
  }
  p.Geschlossen = true;
  p.SetGlaetten(true);
  p.SetGlaettenStil(glSpline);
  p.BrushStyle = bsSolid;
  RecordingCanvas c;
  const TPoint click{15000, 15000};
  for (auto _ : state) benchmark::DoNotOptimize(p.HitTest(click, c));
  if (!p.HitTest(click, c)) state.SkipWithError("the click missed the fill");
}
BENCHMARK(BM_HitTestLargeFilledSpline)->Unit(benchmark::kMillisecond);

namespace {

// A 5-node smoothed line whose pen is 2,000,000,000 units wide (what a damaged
// file can hold) on a 1920 x 1080 canvas at 150 dpi. Range 0: the region that
// painting a gradient needs; 1: a click; 2: a band. Each must cost the pixels it
// looks at, not the rows the pen covers.
void BM_ThickPenLine(benchmark::State& state) {
  TLinie l;
  for (int i = 0; i < 5; ++i) l.AddNode({1000.0L + i * 500, 1000.0L + (i % 2) * 700});
  l.StiftBreite = 2e9L;
  l.SetGlaetten(true);
  l.SetGlaettenStil(glSpline);
  l.VerlaufStyle = fsHVerlauf;
  RecordingCanvas c;
  c.SetMapMode(TMapMode::Anisotropic);
  c.SetWindowExt(5000, 5000);
  c.SetViewportExt(Round(150 / 25.4 * 100), Round(150 / 25.4 * 100));
  const TPoint lt = c.DPtoLP(TPoint{0, 0}), rb = c.DPtoLP(TPoint{1920, 1080});
  c.ClipBox = {lt.X, lt.Y, rb.X, rb.Y};
  const int mode = int(state.range(0));
  for (auto _ : state) {
    if (mode == 0) benchmark::DoNotOptimize(l.GetRegion(c));
    else if (mode == 1) benchmark::DoNotOptimize(l.HitTest({700, 500}, c));
    else benchmark::DoNotOptimize(l.IntersectsRect({600, 400, 800, 600}, c));
  }
}
BENCHMARK(BM_ThickPenLine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
