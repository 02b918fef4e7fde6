// SPDX-License-Identifier: GPL-3.0-or-later
// Kept shapes under the panel's commands: each command's end gives back the
// changed objects' shapes, and every pass afterwards (and after undo and
// redo) draws what a pass without kept shapes draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/Frontplatte.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Polygon.h"
#include "objects/ShapeCache.h"

namespace {

// Every object's drawn points and bounds, in paint order.
struct TPanelLook {
  std::vector<std::vector<TPoint>> Drawn;
  std::vector<TWorldRect> Bounds;
  bool operator==(const TPanelLook&) const = default;
};

TPanelLook Look(TPlatine& p) {
  RecordingCanvas c;
  TPanelLook l;
  for (auto& b : p.Bauteile) {
    b->Paint(c);
    l.Bounds.push_back(b->GetBounds());
  }
  for (const DrawCall& d : c.Calls) l.Drawn.push_back(d.Points);
  return l;
}

TPanelLook Truth(TPlatine& p) {
  SetShapeCaching(false);
  TPanelLook l = Look(p);
  SetShapeCaching(true);
  return l;
}

class KeptShapes : public testing::Test {
 protected:
  void SetUp() override {
    SetShapeCaching(true);
    p.SetPanelSize(20000, 20000);
    circle = p.AddObject(MakeKreis({3000, 3000}, 1000));
    auto g = std::make_unique<TPolygon>();
    for (TWorldPoint q : {TWorldPoint{6000, 1000}, {9000, 1500}, {8500, 4000}, {6500, 3500}}) g->AddNode(q);
    g->Geschlossen = true;
    g->SetGlaetten(true);
    g->SetGlaettenStil(glSpline);
    polygon = p.AddObject(std::move(g));
    bystander = p.AddObject(MakeKreis({12000, 12000}, 500));
  }
  void TearDown() override { SetShapeCaching(false); }
  bool Keeps(TBauteil* b) {
    if (auto* k = dynamic_cast<TKreis*>(b)) return k->KeepsShape();
    return static_cast<TLinie*>(b)->KeepsShape();
  }

  TPlatine p;
  TBauteil* circle = nullptr;
  TBauteil* polygon = nullptr;
  TBauteil* bystander = nullptr;
};

TEST_F(KeptShapes, CommandsUndoAndRedoShowTheNewShape) {
  const TPanelLook start = Look(p);
  ASSERT_EQ(start, Truth(p));
  ASSERT_TRUE(Keeps(circle) && Keeps(polygon) && Keeps(bystander));
  p.SetSelected(circle, true);
  p.SetSelected(polygon, true);

  p.MoveSelection({400, -300});
  EXPECT_FALSE(Keeps(circle) || Keeps(polygon)) << "the command's end gives the changed shapes back";
  EXPECT_TRUE(Keeps(bystander)) << "an unchanged object keeps its own";
  const TPanelLook moved = Truth(p);
  EXPECT_EQ(Look(p), moved);
  EXPECT_FALSE(moved == start);

  p.RotateSelection(30);
  EXPECT_EQ(Look(p), Truth(p));
  p.SetSmoothing(3, 200);
  const TPanelLook rounded = Truth(p);
  EXPECT_EQ(Look(p), rounded);

  ASSERT_TRUE(p.Undo());
  EXPECT_EQ(Look(p), Truth(p));
  ASSERT_TRUE(p.Undo());
  ASSERT_TRUE(p.Undo());
  EXPECT_EQ(Look(p), start);
  ASSERT_TRUE(p.Redo());
  EXPECT_EQ(Look(p), moved);
  ASSERT_TRUE(p.Redo());
  ASSERT_TRUE(p.Redo());
  EXPECT_EQ(Look(p), rounded);
}

}  // namespace
