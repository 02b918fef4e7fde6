// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a shape font of 255 glyphs: built from its source, and read from its
// .FHX cache (goal: the cache under 5 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fonts/SHXFont.h"

namespace fs = std::filesystem;

namespace {

// 255 glyphs of about the size of real lettering: a few strokes, an arc, a bulge.
std::string Font255() {
  std::string s = "*0,4,Bench\n21,7,0,0\n";
  for (int n = 1; n <= 255; ++n) {
    s += "*" + std::to_string(n) + ",40,g" + std::to_string(n) + "\n";
    s += "2,8,2,0,1,9,0,21,8,0,0,-21,0,0,2,8,-8,10,1,8,6,0,10,3,0" + std::to_string(n % 8 + 1) + ",\n";
    s += "12,4,4,60,13,2,-2,-40,3,3,90,0,0,024,03C,2,8,2," + std::to_string(-(n % 5)) + ",0\n";
  }
  return s;
}

struct BenchFolder {
  BenchFolder() {
    dir = (fs::temp_directory_path() / ("bench_shx_" + std::to_string(getpid()))).string() + "/";
    fs::create_directories(dir);
    path = dir + "BENCH.SHP";
    std::ofstream(path, std::ios::binary) << Font255();
    TSHXFont f(path);
    f.LoadGlyphs();  // writes the cache
  }
  ~BenchFolder() { fs::remove_all(dir); }
  std::string dir, path;
};

BenchFolder& Folder() {
  static BenchFolder f;
  return f;
}

void BM_ShxLoadFromSource(benchmark::State& state) {
  const std::string& path = Folder().path;
  std::size_t prims = 0;
  for (auto _ : state) {
    TSHXFont f(path);
    f.WriteCache = false;
    // Read from the source, as when the cache is missing.
    fs::rename(f.CacheFileName(), f.CacheFileName() + ".off");
    f.LoadGlyphs();
    fs::rename(f.CacheFileName() + ".off", f.CacheFileName());
    prims = f.GetGlyph(65)->Primitives.size();
  }
  state.counters["primitives_of_A"] = double(prims);
}
BENCHMARK(BM_ShxLoadFromSource)->Unit(benchmark::kMillisecond);

void BM_ShxLoadFromCache(benchmark::State& state) {
  const std::string& path = Folder().path;
  for (auto _ : state) {
    TSHXFont f(path);
    f.LoadGlyphs();
    benchmark::DoNotOptimize(f.GetGlyph(65));
  }
  state.counters["cache_bytes"] = double(fs::file_size(Folder().dir + "BENCH.FHX"));
}
BENCHMARK(BM_ShxLoadFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
