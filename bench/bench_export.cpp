// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting a 10,000-object panel (lines, filled rectangles, circles, milled
// outlines and drill holes, mixed) as an enhanced metafile and as SVG, the
// whole file made in memory. Goal: < 0.3 s each; DXF < 0.2 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/Frontplatte.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Rechteck.h"
#include "output/PictureExport.h"

namespace {
constexpr int kObjects = 10000;

template <class T>
std::unique_ptr<T> Outline(std::initializer_list<TWorldPoint> pts) {
  auto o = std::make_unique<T>();
  for (const auto& p : pts) o->AddNode(p);
  return o;
}

std::unique_ptr<TPlatine> BusyPanel() {
  auto p = std::make_unique<TPlatine>();
  p->SetPanelSize(30000, 30000);  // 600 mm square
  for (int i = 0; i < kObjects; ++i) {
    const Extended x = (i % 100) * 300 + 20, y = (i / 100) * 300 + 20;
    switch (i % 5) {
      case 0: p->AddObject(Outline<TLinie>({{x, y}, {x + 200, y + 150}, {x + 250, y}})); break;
      case 1: {
        auto r = Outline<TRechteck>({{x, y}, {x + 250, y}, {x + 250, y + 200}, {x, y + 200}});
        r->BrushStyle = bsSolid;
        r->BrushFarbe = 0x3060C0;
        p->AddObject(std::move(r));
        break;
      }
      case 2: {
        auto r = Outline<TRechteck>({{x, y}, {x + 250, y}, {x + 250, y + 200}, {x, y + 200}});
        r->SetStiftBreite(25 + (i % 3) * 25);  // three cutters
        r->SetStiftTool(stFraeser);
        p->AddObject(std::move(r));
        break;
      }
      case 3: {
        auto c = std::make_unique<TKreis>();
        c->Mittelpunkt = {x + 120, y + 120};
        c->RandPunkt = {x + 220, y + 120};
        c->BuildCircleNodes();
        p->AddObject(std::move(c));
        break;
      }
      default: {
        auto h = std::make_unique<TBohrung>();
        h->Mittelpunkt = {x + 120, y + 120};
        h->Durchmesser = 160;
        p->AddObject(std::move(h));
      }
    }
  }
  return p;
}

void BM_ExportEmf(benchmark::State& state) {
  auto p = BusyPanel();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> emf = PaintEmf(*p, true, false);
    bytes = emf.size();
    benchmark::DoNotOptimize(emf.data());
  }
  state.counters["objects"] = double(p->Bauteile.size());
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExportEmf)->Unit(benchmark::kMillisecond);

void BM_ExportSvg(benchmark::State& state) {
  auto p = BusyPanel();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = PaintSvg(*p, true, false);
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["objects"] = double(p->Bauteile.size());
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);

void BM_ExportDxf(benchmark::State& state) {
  auto p = BusyPanel();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string dxf = PaintDxf(*p, true, false);
    bytes = dxf.size();
    benchmark::DoNotOptimize(dxf.data());
  }
  state.counters["objects"] = double(p->Bauteile.size());
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExportDxf)->Unit(benchmark::kMillisecond);
}  // namespace
