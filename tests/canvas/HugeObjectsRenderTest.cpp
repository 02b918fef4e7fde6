// SPDX-License-Identifier: GPL-3.0-or-later
// Objects of absurd size (a damaged file's pen of 2,000,000,000 units) render
// into a picture as the render command does, and answer clicks and bands, in
// the time of what they touch: the picture, the probed pixel or band.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <functional>
#include <memory>

#include "document/Projekt.h"
#include "document/View.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Polygon.h"
#include "shell/canvas/QtCanvas.h"
#include "CanvasTestApp.h"

namespace {

constexpr Extended kHugePen = 2e9L;

std::unique_ptr<TLinie> FiveNodes(std::unique_ptr<TLinie> l) {
  for (int i = 0; i < 5; ++i) l->AddNode({1000.0L + i * 500, 1000.0L + (i % 2) * 700});
  l->SetStiftBreite(kHugePen);
  return l;
}

struct Case {
  const char* name;
  std::function<std::unique_ptr<TBauteil>()> make;
};

}  // namespace

TEST(HugeObjects, RenderAndHitTestsCostWhatTheyTouch) {
  EnsureApp();
  const Case cases[] = {
      {"line", [] { return FiveNodes(std::make_unique<TLinie>()); }},
      {"smoothed line with gradient",
       [] {
         auto l = FiveNodes(std::make_unique<TLinie>());
         l->SetGlaetten(true);
         l->SetGlaettenStil(glSpline);
         l->SetVerlaufStyle(fsHVerlauf);
         return l;
       }},
      {"filled polygon with gradient",
       [] {
         auto p = FiveNodes(std::make_unique<TPolygon>());
         p->Geschlossen = true;
         p->SetBrushStyle(bsSolid);
         p->SetVerlaufStyle(fsVVerlauf);
         return p;
       }},
      {"circle with gradient",
       [] {
         auto k = MakeKreis({2000, 2000}, 800);
         k->SetStiftBreite(kHugePen);
         k->SetVerlaufStyle(fsDiagonal1);
         return k;
       }},
      {"combination",
       [] {
         auto k = std::make_unique<TKombination>();
         k->AddMember(FiveNodes(std::make_unique<TLinie>()));
         k->AddMember(MakeKreis({2000, 2000}, 800));
         k->SetBrushStyle(bsSolid);
         k->SetVerlaufStyle(fsHVerlauf);
         k->SetStiftBreite(kHugePen);
         return k;
       }},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    auto p = NewPanel();
    p->SetPanelSize(5000, 5000);  // 100 mm
    TBauteil* obj = p->AddObject(cs.make());
    TPanelView v(*p);
    v.SetZoom(150 / 25.4);  // render's 150 dpi
    QImage img(v.ControlWidth(), v.ControlHeight(), QImage::Format_RGB32);
    img.fill(Qt::white);

    const auto start = std::chrono::steady_clock::now();
    bool clicked = false;
    {
      QtCanvas c(img);
      v.Paint(c);
      for (TPoint at : {TPoint{100, 100}, TPoint{300, 200}, TPoint{5, 580}}) clicked |= obj->HitTest(at, c);
      v.SelectInRect({50, 50, 400, 300}, false);
    }
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A guard against the old minutes-long builds, with room for a slow machine.
    EXPECT_LT(ms, 50.0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(p->Markierte, TBauteilList{obj});
  }
}
