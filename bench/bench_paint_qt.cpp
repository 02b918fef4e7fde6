// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a whole panel of 10,000 objects (lines, filled rectangles, polygons,
// circles and drill holes, each kind alone and all mixed) with the grid into a 2000 x 2000 image through
// QtCanvas, as a full repaint or a picture render does. Goal: < 100 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Rechteck.h"
#include "objects/ShapeCache.h"
#include "QtBenchApp.h"
#include "shell/canvas/QtCanvas.h"

namespace {
constexpr int kObjects = 10000;
constexpr int kSide = 2000;

template <class T>
std::unique_ptr<T> Outline(std::initializer_list<TWorldPoint> pts) {
  auto o = std::make_unique<T>();
  for (const auto& p : pts) o->AddNode(p);
  return o;
}

// kinds: 5 mixes all five classes; 0 ... 4 uses only that one.
std::unique_ptr<TPlatine> BusyPanel(int kinds) {
  auto p = std::make_unique<TPlatine>();
  p->SetPanelSize(30000, 30000);  // 600 mm square
  p->SetFangraster(250);
  p->RasterSichtbar = true;
  for (int i = 0; i < kObjects; ++i) {
    const Extended x = (i % 100) * 300 + 20, y = (i / 100) * 300 + 20;
    switch (kinds == 5 ? i % 5 : kinds) {
      case 0: p->AddObject(Outline<TLinie>({{x, y}, {x + 200, y + 150}, {x + 250, y}})); break;
      case 1: {
        auto r = Outline<TRechteck>({{x, y}, {x + 250, y}, {x + 250, y + 200}, {x, y + 200}});
        r->BrushStyle = bsSolid;
        r->BrushFarbe = 0x3060C0;
        p->AddObject(std::move(r));
        break;
      }
      case 2: {
        auto g = Outline<TPolygon>({{x, y + 200}, {x + 120, y}, {x + 250, y + 200}});
        g->Geschlossen = true;
        g->BrushStyle = bsSolid;
        p->AddObject(std::move(g));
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

// With `kept`, as the interactive program repaints: outlines kept from the
// paint before (the first, untimed paint builds them); without, as a picture
// render paints, building every outline.
void PaintPanelOf(benchmark::State& state, bool kept) {
  EnsureQtApp();
  auto p = BusyPanel(int(state.range(0)));
  TPanelView v(*p);
  v.SetZoom(kSide * 50.0 / 30000);
  QImage img(kSide, kSide, QImage::Format_RGB32);
  SetShapeCaching(kept);
  if (kept) {
    QtCanvas c(img);
    v.Paint(c);
  }
  for (auto _ : state) {
    QtCanvas c(img);
    v.Paint(c);
  }
  SetShapeCaching(false);
  state.counters["objects"] = double(p->Bauteile.size());
}

void BM_PaintPanel(benchmark::State& state) { PaintPanelOf(state, false); }
BENCHMARK(BM_PaintPanel)->Unit(benchmark::kMillisecond)->ArgName("kinds")->DenseRange(0, 5);

void BM_RepaintPanel(benchmark::State& state) { PaintPanelOf(state, true); }
BENCHMARK(BM_RepaintPanel)->Unit(benchmark::kMillisecond)->ArgName("kinds")->DenseRange(0, 5);
}  // namespace
