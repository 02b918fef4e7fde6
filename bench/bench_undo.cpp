// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one recorded change (the whole-panel snapshot a change scope
// takes) and of undo plus redo (two snapshots and two restores), on panels of
// 1,000 and 10,000 lines. A snapshot is taken once per user action, never per
// mouse move, so these bound what a single command adds.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "document/Frontplatte.h"
#include "document/Undo.h"
#include "objects/Bt_Linie.h"

namespace {

std::unique_ptr<TPlatine> PanelOf(int objects) {
  auto p = std::make_unique<TPlatine>();
  p->SetPanelSize(30000, 30000);
  for (int i = 0; i < objects; ++i) {
    auto l = std::make_unique<TLinie>();
    const Extended x = (i % 300) * 100, y = (i / 300) * 90 % 30000;
    l->AddNode({x, y});
    l->AddNode({x + 60, y});
    l->AddNode({x + 60, y + 40});
    p->AddObject(std::move(l));
  }
  return p;
}

void BM_ChangeScope(benchmark::State& state) {
  auto p = PanelOf(int(state.range(0)));
  for (auto _ : state) {
    TChangeScope scope(*p);
    p->Reserviert2 ^= 1;
  }
  state.counters["snapshot_bytes"] = double(p->UndoStack().NewestUndo()->Size());
}
BENCHMARK(BM_ChangeScope)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UndoRedo(benchmark::State& state) {
  auto p = PanelOf(int(state.range(0)));
  {
    TChangeScope scope(*p);
    p->Reserviert2 = 7;
  }
  for (auto _ : state) {
    p->Undo();
    p->Redo();
  }
}
BENCHMARK(BM_UndoRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Undo and redo each on their own (the other direction runs untimed between).
void BM_Undo(benchmark::State& state) {
  auto p = PanelOf(int(state.range(0)));
  {
    TChangeScope scope(*p);
    p->Reserviert2 = 7;
  }
  for (auto _ : state) {
    p->Undo();
    state.PauseTiming();
    p->Redo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Undo)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Redo(benchmark::State& state) {
  auto p = PanelOf(int(state.range(0)));
  {
    TChangeScope scope(*p);
    p->Reserviert2 = 7;
  }
  for (auto _ : state) {
    state.PauseTiming();
    p->Undo();
    state.ResumeTiming();
    p->Redo();
  }
}
BENCHMARK(BM_Redo)->Arg(10000)->Unit(benchmark::kMillisecond);

// What a full undo list costs: the heap the 25 snapshots of a panel hold,
// measured by the allocator, and their bytes.
void BM_SnapshotMemory25(benchmark::State& state) {
  auto p = PanelOf(int(state.range(0)));
  double heap = 0, bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p->UndoStack().Clear();
    const std::size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    for (std::size_t i = 0; i < TUndoStack::MaxUndo; ++i) {
      TChangeScope scope(*p);
      p->Reserviert2 ^= 1;
    }
    state.PauseTiming();
    heap = double(mallinfo2().uordblks - before);
    bytes = double(p->UndoStack().NewestUndo()->Size()) * double(p->UndoStack().UndoCount());
    state.ResumeTiming();
  }
  state.counters["heap_MiB"] = heap / (1024 * 1024);
  state.counters["stream_MiB"] = bytes / (1024 * 1024);
}
BENCHMARK(BM_SnapshotMemory25)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
