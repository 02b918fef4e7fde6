// SPDX-License-Identifier: GPL-3.0-or-later
// Plotting 100,000 rounded eight-node outlines to HPGL, against writing the
// same bytes with one buffered write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "foundation/Geometry.h"
#include "objects/Bt_Rechteck.h"
#include "output/Plotfile.h"

namespace {

// Times three costs over one shared set of outlines: the full plot to a file, a plain write of the
// plot's bytes, and the point building alone. The set is built on first use and kept for the rest
// of the process. The plain write gets its bytes from one untimed plot.
constexpr int kOutlines = 100000;

// The process id keeps runs side by side from writing to each other's files.
std::string TempName(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("bench_plot_" + std::to_string(::getpid()) + "_" + what + ".PLT"))
      .string();
}

const std::vector<std::unique_ptr<TRechteck>>& Outlines() {
  static const auto outlines = [] {
    std::vector<std::unique_ptr<TRechteck>> v;
    v.reserve(kOutlines);
    for (int i = 0; i < kOutlines; ++i) {
      auto r = std::make_unique<TRechteck>();
      // A grid of 300 x 300 places, 90 units apart, holds 90,000 outlines; the rest start over, so
      // outline 90,000 has row 300 % 300 = 0 and lies on outline 0.
      const Extended cx = 1000 + (i % 300) * 90, cy = 1000 + (i / 300) % 300 * 90;
      for (int k = 0; k < 8; ++k) {  // an octagon of radius 40 world units
        const Extended a = 2 * Pi * k / 8;
        r->AddNode({cx + 40 * std::cos(a), cy + 40 * std::sin(a)});
      }
      r->SetFraesen(true);
      r->SetStiftBreite(50);
      r->SetGlaetten(true);
      r->SetGlaettenStil(glRundung);
      r->SetGlaettenBetrag(8);
      v.push_back(std::move(r));
    }
    return v;
  }();
  return outlines;
}

void PlotAll(const std::string& file) {
  TPlotFile f;
  f.FileName = file;
  f.Origin = {0, 30000};
  for (const auto& r : Outlines()) r->Plot(f);
  f.CloseFile();
  // A failure is only printed; the caller's timing loop goes on.
  if (f.Failed()) std::fprintf(stderr, "%s\n", f.ErrorText().c_str());
}

void BM_PlotRoundedOutlines(benchmark::State& state) {
  const std::string file = TempName("plot");
  // Builds the set before the loop, so that the first iteration does not pay for it.
  Outlines();
  for (auto _ : state) PlotAll(file);
  state.counters["bytes"] = double(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_PlotRoundedOutlines)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesOnce(benchmark::State& state) {
  const std::string made = TempName("made"), file = TempName("copy");
  PlotAll(made);
  std::ifstream in(made, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  std::filesystem::remove(made);
  // With the bytes already in memory, only open, write and close are timed.
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  state.counters["bytes"] = double(bytes.size());
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteSameBytesOnce)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The point building alone, to tell the writer's share from the outline's.
void BM_BuildPointsOnly(benchmark::State& state) {
  std::size_t points = 0;
  for (auto _ : state) {
    // Reset each pass, so the counter gives the points of one pass, not their sum over the
    // iterations.
    points = 0;
    for (const auto& r : Outlines()) {
      TScratchPoints b;
      r->BuildPoints(*b);
      points += b->Points.size();
    }
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = double(points);
}
BENCHMARK(BM_BuildPointsOnly)->Unit(benchmark::kMillisecond);
}  // namespace
