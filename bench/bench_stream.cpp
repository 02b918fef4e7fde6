// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading back a million mixed values (floats, integers, short
// strings) in memory, the mix of a large panel record.
#include <benchmark/benchmark.h>

#include "foundation/Stream.h"

namespace {

constexpr int Values = 1'000'000;

void WriteMixed(TWriter& w) {
  for (int i = 0; i < Values; i += 4) {
    w.WriteFloat(i * 0.25L);
    w.WriteInteger(i & 0x7FFF);
    w.WriteString("TLinie");
    w.WriteFloat(-i * 1.5L);
  }
}

void BM_StreamWrite(benchmark::State& state) {
  TMemoryStream m;
  std::size_t bytes = 0;
  for (auto _ : state) {
    m.Clear();
    {
      TWriter w(m);
      WriteMixed(w);
    }
    bytes = m.Bytes().size();
    benchmark::DoNotOptimize(m.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_StreamWrite)->Unit(benchmark::kMillisecond);

void BM_StreamRead(benchmark::State& state) {
  TMemoryStream m;
  {
    TWriter w(m);
    WriteMixed(w);
  }
  for (auto _ : state) {
    m.Seek(0);
    TReader r(m);
    Extended sum = 0;
    std::size_t chars = 0;
    for (int i = 0; i < Values; i += 4) {
      sum += r.ReadFloat();
      sum += r.ReadInteger();
      chars += r.ReadString().size();
      sum += r.ReadFloat();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.Bytes().size()));
}
BENCHMARK(BM_StreamRead)->Unit(benchmark::kMillisecond);

}  // namespace
