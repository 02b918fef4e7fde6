// SPDX-License-Identifier: GPL-3.0-or-later
// The machining export of 50,000 milled, rounded eight-node outlines: sorting
// them into jobs (the quadratic exchange sort against the tree sort that gives
// its order), and plotting them to HPGL files on tmpfs against copying the
// same bytes once, measured in the same run. Goal: plot <= 3x the copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ScalePanels.h"
#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "foundation/ToolPath.h"
#include "foundation/ExchangeSort.h"
#include "objects/Bt_Rechteck.h"
#include "output/Fraesen.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOutlines = 50000;

// tmpfs where there is one, so the disk does not decide the figures.
fs::path BenchDir(const char* what) {
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("bench_machining_" + std::to_string(::getpid()) + "_" + what);
}

TFraesExport& Model(int widths) {
  static std::unique_ptr<TFraesExport> models[2];
  auto& m = models[widths > 1];
  if (!m) {
    m = std::make_unique<TFraesExport>();
    m->CopyPanel(*bench::MakeOutlinePanel(kOutlines, widths));
  }
  return *m;
}

// The milled outlines as Rebuild finds them, before sorting.
TBauteilList Milled(TFraesExport& m) {
  TBauteilList all;
  for (auto& b : m.Panel().Bauteile) b->CollectAll(all);
  return all;
}

Extended Width(TBauteil* b) { return b->StiftBreite; }

void BM_SortOutlines_Exchange(benchmark::State& state) {
  const TBauteilList input = Milled(Model(8));
  for (auto _ : state) {
    TBauteilList list = input;
    for (std::size_t b = 0; b + 1 < list.size(); ++b)
      for (std::size_t f = b + 1; f < list.size(); ++f)
        if (Width(list[f]) < Width(list[b])) std::swap(list[b], list[f]);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["outlines"] = double(input.size());
}
BENCHMARK(BM_SortOutlines_Exchange)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortOutlines_Tree(benchmark::State& state) {
  const TBauteilList input = Milled(Model(8));
  for (auto _ : state) {
    TBauteilList list = input;
    ExchangeSortBy(list, Width);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["outlines"] = double(input.size());
}
BENCHMARK(BM_SortOutlines_Tree)->Unit(benchmark::kMillisecond);

// The whole job building, eight widths.
void BM_Rebuild(benchmark::State& state) {
  TFraesExport& m = Model(8);
  for (auto _ : state) {
    m.Rebuild();
    benchmark::DoNotOptimize(m.Jobs().data());
  }
  state.counters["jobs"] = double(m.Jobs().size());
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

// Rebuild and WriteFiles, what `plot` does after reading the project: one
// width, one file.
void BM_PlotOutlines(benchmark::State& state) {
  TFraesExport& m = Model(1);
  const fs::path dir = BenchDir("plot");
  fs::create_directories(dir);
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    m.Rebuild();
    const TExportResult r = m.WriteFiles(dir.string() + "/");
    if (!r.Ok()) state.SkipWithError(r.Failed[0].Error.c_str());
  }
  for (const auto& e : fs::directory_iterator(dir)) bytes += e.file_size();
  fs::remove_all(dir);
  state.counters["bytes"] = double(bytes);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_PlotOutlines)->Unit(benchmark::kMillisecond);

// The objects' share of the plot: the same tool paths into a sink that only
// sums them, so the writer's share is the difference to BM_PlotOutlines.
class TSumSink : public TToolPathSink {
 public:
  std::int64_t Sum = 0;
  void SelectTool(int t) override { Sum += t; }
  void PenUp() override { ++Sum; }
  void PenDown() override { ++Sum; }
  void MoveTo(const TPoint& p) override { Sum += p.X - p.Y; }
  void LineTo(const TPoint& p) override { Sum += p.X + p.Y; }
};

void BM_ToolPathsOnly(benchmark::State& state) {
  TFraesExport& m = Model(1);
  m.Rebuild();
  for (auto _ : state) {
    TSumSink sink;
    for (const auto& job : m.Jobs())
      for (TBauteil* b : job->Objects) b->Plot(sink);
    benchmark::DoNotOptimize(sink.Sum);
  }
}
BENCHMARK(BM_ToolPathsOnly)->Unit(benchmark::kMillisecond);

// The floor: the plot's bytes, already in memory, written to a new file once.
void BM_CopySameBytes(benchmark::State& state) {
  TFraesExport& m = Model(1);
  const fs::path dir = BenchDir("copy");
  fs::create_directories(dir);
  m.Rebuild();
  const TExportResult r = m.WriteFiles(dir.string() + "/");
  if (!r.Ok() || r.Written.size() != 1) {
    state.SkipWithError("the plot did not write one file");
    fs::remove_all(dir);
    return;
  }
  std::string bytes;
  {
    std::ifstream in(r.Written[0], std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
  }
  const std::string copy = (dir / "copy.PLT").string();
  for (auto _ : state)
    if (!bench::WriteBytesOnce(copy, bytes)) state.SkipWithError("copy failed");
  fs::remove_all(dir);
  state.counters["bytes"] = double(bytes.size());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
