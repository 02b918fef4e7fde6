// SPDX-License-Identifier: GPL-3.0-or-later
// The objects of each band, found once for all bands: a band painted with its
// share paints the objects it paints when it walks every object.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "document/Frontplatte.h"
#include "document/PaintPanel.h"
#include "document/Projekt.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"

namespace {

// The objects a paint announces, in their order.
class ObjectLog : public RecordingCanvas {
 public:
  void BeginObject(const TBauteil& b) override { Painted.push_back(&b); }
  std::vector<const TBauteil*> Painted;
};

// Short lines and small circles, many of them on or beside the bands' edges,
// some far larger than a band, some off the panel.
std::unique_ptr<TPlatine> Panel(const std::vector<Extended>& edgesWorldY) {
  auto p = NewPanel();
  p->SetPanelSize(6000, 4000);
  std::uint32_t seed = 12345u;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return Extended((seed >> 8) % std::uint32_t(range));
  };
  auto line = [&](TWorldPoint a, TWorldPoint b) {
    auto l = std::make_unique<TLinie>();
    l->AddNode(a);
    l->AddNode(b);
    p->AddObject(std::move(l));
  };
  for (Extended y : edgesWorldY)
    for (Extended d = -40; d <= 40; d += 3) {
      const Extended x = 100 + next(5800);
      line({x, y + d}, {x + next(30), y + d + next(4)});
      line({x, y + d - 30}, {x, y + d});
    }
  for (int i = 0; i < 300; ++i) {
    const Extended x = next(6400) - 200, y = next(4400) - 200;
    if (i % 4 == 0) p->AddObject(MakeKreis({x, y}, 5 + next(200)));
    else line({x, y}, {x + next(60) - 30, y + next(60) - 30});
  }
  line({0, 0}, {6000, 4000});
  return p;
}

TEST(PaintBands, EachBandsShareHoldsWhatItsCullingPaints) {
  // A picture of the whole panel, and a view scrolled into it; pixel rows of
  // a few bands, on tall and on coarse pictures.
  struct Case {
    const char* name;
    int width, height, bands;
    std::function<void(Canvas&)> map;
  } cases[] = {
      {"picture 150 dpi", 709, 472, 7,
       [](Canvas& c) { TPlatine::MapPicture(c, {{0, 0, 6000, 4000}, 709, 472}); }},
      {"picture 11 dpi", 52, 35, 5, [](Canvas& c) { TPlatine::MapPicture(c, {{0, 0, 6000, 4000}, 52, 35}); }},
      {"view", 640, 480, 9,
       [](Canvas& c) {
         c.SetMapMode(TMapMode::Anisotropic);
         c.SetWindowExt(5000, 5000);
         c.SetViewportOrg(-37, -123);
         c.SetViewportExt(1213, 1213);
       }},
  };
  for (const Case& k : cases) {
    ObjectLog probe;
    k.map(probe);
    std::vector<int> rows;
    std::vector<Extended> worldY;
    for (int i = 0; i <= k.bands; ++i) {
      rows.push_back(k.height * i / k.bands);
      worldY.push_back(probe.DPtoLP(TPoint{0, rows.back()}).Y);
    }
    const auto p = Panel(worldY);
    const auto shares = ObjectsByBand(probe, *p, rows);
    ASSERT_EQ(shares.size(), std::size_t(k.bands)) << k.name;
    std::size_t shared = 0;
    for (int b = 0; b < k.bands; ++b) {
      auto paint = [&](const std::vector<std::uint32_t>* share) {
        ObjectLog c;
        k.map(c);
        const TPoint lt = c.DPtoLP(TPoint{0, rows[b]}), rb = c.DPtoLP(TPoint{k.width, rows[b + 1]});
        c.ClipBox = {std::min(lt.X, rb.X), std::min(lt.Y, rb.Y), std::max(lt.X, rb.X), std::max(lt.Y, rb.Y)};
        TPaintOptions o;
        o.Candidates = share;
        PaintPanel(c, *p, o);
        return c.Painted;
      };
      const std::vector<const TBauteil*> all = paint(nullptr);
      EXPECT_FALSE(all.empty()) << k.name << " band " << b;
      EXPECT_EQ(paint(&shares[std::size_t(b)]), all) << k.name << " band " << b;
      shared += shares[std::size_t(b)].size();
    }
    // Bands do not each take every object.
    EXPECT_LT(shared, p->Bauteile.size() * std::size_t(k.bands) / 2) << k.name;
  }
}

}  // namespace
