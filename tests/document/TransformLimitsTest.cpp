// SPDX-License-Identifier: GPL-3.0-or-later
// The selection commands keep objects storable: rotate and fit refuse a result
// the readers would not take (nothing changes, the user is told), moves
// (align, distribute, snap) stop objects at the work area's border.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "DocTestUtil.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Limits.h"

namespace {

struct PromptScope {
  ScriptedPrompts prompts;
  PromptScope() { SetAppPrompts(&prompts); }
  ~PromptScope() { SetAppPrompts(nullptr); }
};

int Warnings(const ScriptedPrompts& p) {
  int n = 0;
  for (const auto& e : p.log) n += e.kind == TPromptKind::Warning;
  return n;
}

std::vector<TWorldPoint> NodesOf(const TBauteil* b) {
  std::vector<TWorldPoint> out;
  for (const auto& n : static_cast<const TLinie*>(b)->Nodes) out.push_back(n);
  return out;
}

}  // namespace

TEST(TransformLimits, RotateAndFitRefuseWhatCouldNotBeReadBack) {
  struct Case {
    const char* name;
    std::function<void(TPlatine&)> command;
    bool done;
    bool warned;  // a message; a refused fit (also a mouse drag) only beeps
  };
  // Two short lines 0.9 * MaxCoord out along the diagonal, and a hole.
  const Extended far = Limits::MaxCoord * 0.9L;
  const Case cases[] = {
      {"rotate 90", [](TPlatine& p) { p.RotateSelection(90); }, true, false},
      {"rotate 45: a corner would reach 1.27 MaxCoord", [](TPlatine& p) { p.RotateSelection(45); }, false, true},
      {"fit into the same box, moved", [&](TPlatine& p) {
         const TWorldRect b = p.SelectionCoreBounds(true);
         p.FitSelection(b, {b.Left - 1000, b.Top, b.Right - 1000, b.Bottom});
       }, true, false},
      {"fit 1.5 times as wide", [&](TPlatine& p) {
         const TWorldRect b = p.SelectionCoreBounds(true);
         p.FitSelection(b, {b.Left, b.Top, b.Left + (b.Right - b.Left) * 1.5L, b.Bottom});
       }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromptScope scope;
    TPlatine p;
    TBauteil* a = p.AddObject(MakeLine({{far, far}, {far - 100, far - 100}}));
    TBauteil* b = p.AddObject(MakeLine({{-far, -far}, {-far + 100, -far + 100}}));
    p.SetSelected(a, true);
    p.SetSelected(b, true);
    const auto nodesA = NodesOf(a), nodesB = NodesOf(b);
    p.Geaendert = false;
    c.command(p);
    EXPECT_EQ(NodesOf(a) != nodesA, c.done);
    EXPECT_EQ(NodesOf(b) != nodesB, c.done);
    EXPECT_EQ(p.Geaendert, c.done);
    EXPECT_TRUE(Storable(*a));
    EXPECT_TRUE(Storable(*b));
    EXPECT_EQ(Warnings(scope.prompts), c.warned ? 1 : 0);
  }
}

// Scaling a hole grows its diameter: one beyond what a file holds is refused.
// A pen follows uniform scaling only up to the widest pen.
TEST(TransformLimits, ScalingStopsAtTheStoredSizes) {
  PromptScope scope;
  TPlatine p;
  auto h = std::make_unique<TBohrung>();
  h->Mittelpunkt = {1000, 1000};
  h->Durchmesser = 500;
  TBauteil* hole = p.AddObject(std::move(h));
  p.SetSelected(hole, true);
  const TWorldRect b = hole->GetBounds();
  p.FitSelection(b, {b.Left, b.Top, b.Left + 500 * 3000, b.Top + 500 * 3000});  // 1.5e6 across
  EXPECT_EQ(static_cast<TBohrung*>(hole)->Durchmesser, 500);
  p.FitSelection(b, {b.Left, b.Top, b.Left + 500 * 100, b.Top + 500 * 100});
  EXPECT_EQ(static_cast<TBohrung*>(hole)->Durchmesser, 50000);

  TPlatine q;
  TBauteil* line = q.AddObject(MakeLine({{0, 0}, {1000, 1000}}));
  line->SetStiftBreite(1000);
  q.SetSelected(line, true);
  q.FitSelection({0, 0, 1000, 1000}, {0, 0, 100000, 100000});
  EXPECT_EQ(line->StiftBreite, Limits::MaxPenWidth);
  EXPECT_TRUE(Storable(*line));
}

// Spreading with a gap too large for the work area stops each object at its
// border; the first object keeps its place.
TEST(TransformLimits, DistributeStopsObjectsAtTheWorkAreaBorder) {
  TPlatine p;
  TBauteilList sel;
  for (int i = 0; i < 4; ++i) {
    TBauteil* l = p.AddObject(MakeLine({{Extended(i * 2000), 0}, {Extended(i * 2000 + 1000), 0}}));
    l->SetStiftBreite(0);
    p.SetSelected(l, true);
    sel.push_back(l);
  }
  p.DistributeSelection(true, 3, 2, 20000);  // 20000 between neighbours
  EXPECT_EQ(sel[0]->GetBounds().Left, 0);
  EXPECT_EQ(sel[1]->GetBounds().Left, 21000);
  for (int i : {2, 3}) EXPECT_EQ(sel[std::size_t(i)]->GetBounds().Right, Limits::WorkArea) << i;
  // From outside the area an object may still move back towards it.
  TPlatine q;
  TBauteil* ref = q.AddObject(MakeLine({{0, 0}, {100, 0}}));
  TBauteil* away = q.AddObject(MakeLine({{31000, 0}, {31100, 0}}));  // right of the area
  ref->SetStiftBreite(0);
  away->SetStiftBreite(0);
  q.SetSelected(away, true);
  q.SetSelected(ref, true);  // the current object
  q.AlignToCurrent(1);
  EXPECT_EQ(away->GetBounds().Left, 0);
}
