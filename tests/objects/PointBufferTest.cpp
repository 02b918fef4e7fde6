// SPDX-License-Identifier: GPL-3.0-or-later
// Point buffers belong to the pass that builds them: nested passes get their
// own, and passes over the same objects on several threads agree.
#include "foundation/PointBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Polygon.h"
#include "RoundTestUtil.h"

namespace {

TEST(ScratchPoints, NestedScratchesAreApartAndComeBackEmpty) {
  TPointBuffer* outer = nullptr;
  {
    TScratchPoints a;
    a->Points.assign(100, TPoint{1, 2});
    a->Counts = {100};
    // Kept to compare addresses while a is still alive: a second scratch must not share a buffer
    // in use.
    outer = &a.Get();
    TScratchPoints b;
    EXPECT_NE(&b.Get(), outer);
    EXPECT_TRUE(b->Points.empty() && b->Counts.empty());
    b->Points.push_back({3, 4});
    EXPECT_EQ(a->Points.size(), 100u);  // b wrote into its own
  }
  // Built after a and b are gone, so even if it gets one of their buffers, the 100 points must not
  // show.
  TScratchPoints again;
  EXPECT_TRUE(again->Points.empty() && again->Counts.empty());
}

// The order of the four objects matters: RunPass lists its probes in the same order, and the hit
// check relies on it.
std::vector<std::unique_ptr<TBauteil>> Objects() {
  std::vector<std::unique_ptr<TBauteil>> v;
  auto poly = std::make_unique<TPolygon>();
  for (TWorldPoint p : {TWorldPoint{0, 0}, {3000, 200}, {2600, 2500}, {400, 2000}, {1500, 900}}) poly->AddNode(p);
  poly->SetGlaetten(true);
  poly->SetGlaettenStil(glRundung);
  poly->SetGlaettenBetrag(300);
  v.push_back(std::move(poly));
  auto circle = MakeKreis({5000, 5000}, 1200);
  circle->SetBrushStyle(bsSolid);
  v.push_back(std::move(circle));
  auto pie = std::make_unique<TBogen>();
  pie->Mittelpunkt = {8000, 2000};
  pie->RadiusPunkt = {9000, 2000};
  pie->StartPunkt = {9000, 2000};
  pie->EndPunkt = {8000, 3000};
  pie->BuildArcNodes();
  pie->SetStil(TBogen::StilTorte);
  v.push_back(std::move(pie));
  auto frame = std::make_unique<TKombination>();
  frame->AddMember(Rect(0, 6000, 3000, 9000));
  frame->AddMember(MakeKreis({1500, 7500}, 800));
  frame->SetBrushStyle(bsSolid);
  v.push_back(std::move(frame));
  return v;
}

// What one pass over the objects draws and answers.
struct TPass {
  std::vector<std::vector<TPoint>> Drawn;
  std::vector<bool> Hits;
  std::vector<TWorldRect> Bounds;
  // Compares the three lists element by element, so one differing point, hit or bound makes two
  // passes unequal.
  bool operator==(const TPass&) const = default;
};

TPass RunPass(std::vector<std::unique_ptr<TBauteil>>& objects) {
  RecordingCanvas c;
  // Ten world units make one device unit, so the probe (280, 135) is (2800, 1350), the middle of
  // the polygon's edge from (3000, 200) to (2600, 2500).
  c.SetMapMode(TMapMode::Anisotropic);
  c.SetWindowExt(10, 10);
  c.SetViewportExt(1, 1);
  TPass p;
  for (auto& o : objects) {
    o->Paint(c);
    p.Bounds.push_back(o->GetBounds());
    for (TPoint probe : {TPoint{280, 135}, TPoint{500, 500}, TPoint{850, 200}, TPoint{20, 620}})
      p.Hits.push_back(o->HitTest(probe, c));
  }
  for (const DrawCall& d : c.Calls) p.Drawn.push_back(d.Points);
  return p;
}

TEST(ScratchPoints, PassesOverTheSameObjectsOnSeveralThreadsAgree) {
  auto objects = Objects();
  const TPass reference = RunPass(objects);
  // Four probes for each object put object n's own probe at index 4n + n, so hits are expected at
  // 0, 5, 10 and 15.
  ASSERT_GE(reference.Drawn.size(), objects.size());
  // Each object is hit by its own probe (the i-th) alone.
  for (std::size_t i = 0; i < reference.Hits.size(); ++i) EXPECT_EQ(reference.Hits[i], i % 5 == 0) << i;
  // Atomic because four threads may count at once; the main thread reads it after joining them.
  std::atomic<int> differing{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // Each pass has its own canvas and result, so the objects and whatever their methods use are
      // what the threads share.
      for (int i = 0; i < 200; ++i)
        if (!(RunPass(objects) == reference)) ++differing;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(differing.load(), 0);
}

}  // namespace
