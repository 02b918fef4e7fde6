// SPDX-License-Identifier: GPL-3.0-or-later
// How the batch commands and the editor's searches grow with the panel:
// 1,000, 100,000 and 1,000,000 objects, 80 % short lines and 20 % circles
// spread over a 300 x 210 mm panel. `render`, `convert` and `plot` run as the
// command-line program does (process start to file written, real time) and
// report the process's peak memory (peak_mb); opening reports the file read
// rate (mb_per_s, goal at 100k: at least 200); a click that hits nothing and
// a rubber band over a tenth of the panel run in this process.
// The plot panel mills its circles and engraves its lines, so it has work.
// The 100k render also runs on 1, 2, 4 and 8 paint threads.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ScalePanels.h"
#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "document/View.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/ShapeCache.h"

namespace {
namespace fs = std::filesystem;
using bench::kScalePanelH;
using bench::kScalePanelW;
using bench::MakeScalePanel;

const fs::path& Dir() {
  static const bench::ScratchDir d("tafel_bench_scale_", false);
  return d.path;
}

const std::string& PanelFile(int n, bool machined) {
  static std::map<std::pair<int, bool>, std::string> files;
  auto& f = files[{n, machined}];
  if (f.empty()) {
    const std::string path = (Dir() / ((machined ? "machined_" : "plain_") + std::to_string(n) + ".fpl")).string();
    if (bench::SaveInChild(path, [&] { return MakeScalePanel(n, machined); })) f = path;
  }
  return f;
}

void CliBench(benchmark::State& state, const char* command, bool machined, std::vector<std::string> extra = {}) {
  const int n = int(state.range(0));
  const std::string& in = PanelFile(n, machined);
  if (in.empty()) {
    state.SkipWithError("panel not written");
    return;
  }
  const std::string cmd = command;
  std::vector<std::string> args{cmd, in};
  if (cmd == "render") args.insert(args.end(), {"-o", (Dir() / "out.png").string()});
  if (cmd == "convert") args.push_back((Dir() / "out.fpl").string());
  if (cmd == "plot") args.insert(args.end(), {"-o", (Dir() / "plot").string()});
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.begin(), bench::CliPath());
  bench::RunFigures run;
  for (auto _ : state) {
    if (const std::string error = bench::RunMeasured(args, run); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(run.Seconds);
  }
  state.counters["objects"] = n;
  state.counters["peak_mb"] = run.PeakMb;
}

void BM_ScaleRender(benchmark::State& state) { CliBench(state, "render", false); }
void BM_ScaleConvert(benchmark::State& state) { CliBench(state, "convert", false); }
void BM_ScalePlot(benchmark::State& state) { CliBench(state, "plot", true); }
BENCHMARK(BM_ScaleRender)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ScaleConvert)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ScalePlot)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

// render of 100k objects painted on 1, 2, 4 and 8 threads.
void BM_ScaleRenderThreads(benchmark::State& state) {
  CliBench(state, "render", false, {"--threads", std::to_string(state.range(1))});
  state.counters["threads"] = double(state.range(1));
}
BENCHMARK(BM_ScaleRenderThreads)
    ->ArgsProduct({{100000}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_ScaleOpen(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string& in = PanelFile(n, false);
  for (auto _ : state) {
    TLoadResult r = OpenProject(in);
    if (r.Status != TLoadStatus::Ok) state.SkipWithError(r.Message.c_str());
    benchmark::DoNotOptimize(r);
  }
  const double mb = double(fs::file_size(in)) / 1e6;
  state.counters["objects"] = n;
  state.counters["mb_per_s"] = benchmark::Counter(mb * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScaleOpen)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A panel shown whole in a 1600 x 1000 area, as a window would, and held as
// the interactive program holds it: shapes kept on this thread.
struct ScaleDesk {
  explicit ScaleDesk(int n) : p(MakeScalePanel(n, false)), v(*p) {
    SetShapeCaching(true);
    v.ClientWidth = 1600;
    v.ClientHeight = 1000;
    v.ZoomToPanel();
  }
  ~ScaleDesk() { SetShapeCaching(false); }
  std::unique_ptr<TPlatine> p;
  TPanelView v;
};

void BM_ScaleHitTestMiss(benchmark::State& state) {
  ScaleDesk d(int(state.range(0)));
  // Off the panel: every object is asked and none is hit.
  const TPoint at = d.v.WorldToClient({kScalePanelW + 2000, kScalePanelH + 2000});
  d.v.ObjectAt(at);  // builds the grid: at 1M objects the first timed click would be all build
  for (auto _ : state) {
    TBauteil* hit = d.v.ObjectAt(at);
    if (hit) state.SkipWithError("hit something off the panel");
    benchmark::DoNotOptimize(hit);
  }
  state.counters["objects"] = double(state.range(0));
}
BENCHMARK(BM_ScaleHitTestMiss)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first click after a change: the spatial grid is built again, then asked.
void BM_ScaleHitTestAfterChange(benchmark::State& state) {
  ScaleDesk d(int(state.range(0)));
  const TPoint at = d.v.WorldToClient({kScalePanelW + 2000, kScalePanelH + 2000});
  // The program painted the panel before the change: its shapes are kept.
  d.v.ObjectAt(at);
  for (auto _ : state) {
    d.p->ObjectsChanged();
    TBauteil* hit = d.v.ObjectAt(at);
    if (hit) state.SkipWithError("hit something off the panel");
    benchmark::DoNotOptimize(hit);
  }
  state.counters["objects"] = double(state.range(0));
}
BENCHMARK(BM_ScaleHitTestAfterChange)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ScaleRubberBand(benchmark::State& state) {
  ScaleDesk d(int(state.range(0)));
  const TPoint a = d.v.WorldToClient({kScalePanelW * 0.45L, kScalePanelH * 0.45L});
  const TPoint b = d.v.WorldToClient({kScalePanelW * 0.55L, kScalePanelH * 0.55L});
  int selected = 0;
  // The grid is built by the first query after a change (measured above), not by the band.
  d.v.ObjectAt(a);
  for (auto _ : state) {
    d.v.SelectInRect({a.X, a.Y, b.X, b.Y}, false);
    state.PauseTiming();
    selected = d.p->SelectionCount();
    d.p->DeselectAll();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(state.range(0));
  state.counters["selected"] = selected;
}
BENCHMARK(BM_ScaleRubberBand)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What one object costs on the heap, as the panel holds it after a paint or
// a file read: a two-node line, a circle as made, a circle moved since (it
// holds its outline), and a line as a group member.
std::size_t HeapBytes() { return mallinfo2().uordblks; }

void BM_ObjectHeapCost(benchmark::State& state) {
  constexpr int kCount = 20000;
  auto cost = [&](auto make) {
    const std::size_t before = HeapBytes();
    std::vector<std::unique_ptr<TBauteil>> keep;
    keep.reserve(kCount);
    for (int i = 0; i < kCount; ++i) keep.push_back(make(i));
    const std::size_t after = HeapBytes();
    return double(after - before - kCount * sizeof(void*)) / kCount;
  };
  auto line = [](int i) {
    auto l = std::make_unique<TLinie>();
    l->AddNode({Extended(i), 0});
    l->AddNode({Extended(i) + 50, 50});
    return std::unique_ptr<TBauteil>(std::move(l));
  };
  double lineBytes = 0, circleBytes = 0, movedCircleBytes = 0, memberBytes = 0;
  for (auto _ : state) {
    lineBytes = cost(line);
    circleBytes = cost([](int i) { return std::unique_ptr<TBauteil>(MakeKreis({Extended(i), 0}, 40)); });
    // Moved after it was made: the circle holds its outline from then on.
    movedCircleBytes = cost([](int i) {
      auto k = MakeKreis({Extended(i), 0}, 40);
      k->MoveBy({10, 0});
      return std::unique_ptr<TBauteil>(std::move(k));
    });
    // One group of kCount lines: the cost of each member.
    const std::size_t before = HeapBytes();
    auto g = std::make_unique<TGruppe>();
    for (int i = 0; i < kCount; ++i) g->AddMember(line(i));
    memberBytes = double(HeapBytes() - before) / kCount;
  }
  state.counters["line_bytes"] = lineBytes;
  state.counters["circle_bytes"] = circleBytes;
  state.counters["moved_circle_bytes"] = movedCircleBytes;
  state.counters["member_bytes"] = memberBytes;
  state.counters["sizeof_line"] = double(sizeof(TLinie));
  state.counters["sizeof_circle"] = double(sizeof(TKreis));
}
BENCHMARK(BM_ObjectHeapCost)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
