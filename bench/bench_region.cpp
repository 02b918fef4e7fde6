// SPDX-License-Identifier: GPL-3.0-or-later
// Region speed: hit tests build one polygon region per object and probe it
// many times (rubber-band selection, mouse moves).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/Region.h"

namespace {

// A 1000-vertex wavy star about 1000 x 1000 pixels: many slanted edges per row.
std::vector<TPoint> WavyStar() {
  std::vector<TPoint> p;
  for (int i = 0; i < 1000; ++i) {
    double a = 2 * M_PI * i / 1000;
    double r = 400 + 90 * std::sin(37 * a);
    p.push_back({500 + int(std::lround(r * std::cos(a))), 500 + int(std::lround(r * std::sin(a)))});
  }
  return p;
}

void BM_BuildPolygonRegion(benchmark::State& state) {
  std::vector<TPoint> p = WavyStar();
  for (auto _ : state) {
    Region r = Region::FromPolygon(p.data(), int(p.size()));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_BuildPolygonRegion)->Unit(benchmark::kMillisecond);

// One iteration = 100,000 point tests spread over the region's bounds.
void BM_Contains100k(benchmark::State& state) {
  std::vector<TPoint> p = WavyStar();
  Region r = Region::FromPolygon(p.data(), int(p.size()));
  std::vector<TPoint> probes;
  unsigned seed = 12345;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 1103515245u + 12345u;
    int x = int((seed >> 8) % 1100) - 50;
    seed = seed * 1103515245u + 12345u;
    int y = int((seed >> 8) % 1100) - 50;
    probes.push_back({x, y});
  }
  for (auto _ : state) {
    int hits = 0;
    for (TPoint q : probes) hits += r.Contains(q.X, q.Y);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_Contains100k)->Unit(benchmark::kMillisecond);

void BM_CombineOrEllipses(benchmark::State& state) {
  for (auto _ : state) {
    Region r;
    for (int i = 0; i < 50; ++i) r.CombineOr(Region::FromEllipse({i * 15, i * 7, i * 15 + 200, i * 7 + 120}));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_CombineOrEllipses)->Unit(benchmark::kMillisecond);

}  // namespace
