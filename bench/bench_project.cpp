// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing a project of 100,000 lines with four nodes each, through
// real files. Goals: read < 0.3 s, write < 0.2 s, peak memory < 150 MB
// (reported as the counter peak_rss_mb).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "BenchMemory.h"
#include "document/Projekt.h"
#include "objects/Bt_Linie.h"

namespace {
constexpr int kObjects = 100000;

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / "tafel_bench_project.fpl").string();
}

TProjektInhalt& BigProject() {
  static TProjektInhalt p = [] {
    TProjektInhalt pr;
    auto panel = NewPanel();
    panel->SetPanelSize(30000, 30000);
    for (int i = 0; i < kObjects; ++i) {
      auto l = std::make_unique<TLinie>();
      const Extended x = (i % 300) * 100, y = (i / 300) * 90 % 30000;
      l->AddNode({x, y});
      l->AddNode({x + 60, y});
      l->AddNode({x + 60, y + 40});
      l->AddNode({x, y + 40});
      panel->AddObject(std::move(l));
    }
    pr.Platinen.push_back(std::move(panel));
    return pr;
  }();
  return p;
}

void BM_WriteProject(benchmark::State& state) {
  TProjektInhalt& p = BigProject();
  const std::string file = BenchFile();
  for (auto _ : state) {
    const TSaveResult r = SaveProject(file, PanelPointers(p), {});
    if (!r.Ok) state.SkipWithError(r.Message.c_str());
  }
  state.counters["bytes"] = double(std::filesystem::file_size(file));
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond);

void BM_ReadProject(benchmark::State& state) {
  const std::string file = BenchFile();
  if (!std::filesystem::exists(file)) SaveProject(file, PanelPointers(BigProject()), {});
  std::size_t objects = 0;
  for (auto _ : state) {
    TLoadResult r = OpenProject(file);
    if (r.Status != TLoadStatus::Ok) state.SkipWithError(r.Message.c_str());
    objects = r.Projekt.Platinen.empty() ? 0 : r.Projekt.Platinen[0]->Bauteile.size();
  }
  state.counters["objects"] = double(objects);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);
}  // namespace
