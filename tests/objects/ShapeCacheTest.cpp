// SPDX-License-Identifier: GPL-3.0-or-later
// Kept shapes: whatever changes an object, the next pass with shapes kept
// draws and measures exactly what a pass without them does.
#include "objects/ShapeCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <ostream>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Skale.h"
#include "RoundTestUtil.h"

namespace {

// Keeps shapes on this thread for the life of the value.
struct TCachingOn {
  // The switch belongs to the calling thread and is off by default. The destructor turns it off
  // without restoring an earlier state, so where two of these overlap on one thread, the first to
  // end stops caching for both.
  TCachingOn() { SetShapeCaching(true); }
  ~TCachingOn() { SetShapeCaching(false); }
};

// What a pass sees of an object: drawn points and counts, bounds, a region.
struct TLook {
  // One entry per canvas call, in drawing order, so an added, lost or reordered call counts as a
  // difference.
  std::vector<std::vector<TPoint>> Drawn;
  std::vector<std::vector<int>> Counts;
  TWorldRect Bounds;
  Region Area;
  // Compares the members exactly, bounds included. A kept shape must give the very same numbers,
  // not merely close ones.
  bool operator==(const TLook&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TLook.
// It prints a short summary in place of raw bytes.
void PrintTo(const TLook& l, std::ostream* os) {
  *os << l.Drawn.size() << " calls, first with " << (l.Drawn.empty() ? 0 : l.Drawn[0].size()) << " points, bounds "
      << double(l.Bounds.Left) << "," << double(l.Bounds.Top) << "," << double(l.Bounds.Right) << ","
      << double(l.Bounds.Bottom);
}

// Painting comes first, so with caching on the bounds and the region are asked of an object that
// may already hold a shape from that paint.
TLook Look(TBauteil& o) {
  RecordingCanvas c;
  o.Paint(c);
  TLook l;
  for (const DrawCall& d : c.Calls) {
    l.Drawn.push_back(d.Points);
    l.Counts.push_back(d.Counts);
  }
  l.Bounds = o.GetBounds();
  l.Area = o.GetRegion(c, {-20000, -20000, 20000, 20000});
  return l;
}

// Computes the reference without kept shapes. It switches caching on again without asking how it
// was before, so it should be called only while a TCachingOn is alive.
TLook Truth(TBauteil& o) {
  SetShapeCaching(false);
  TLook l = Look(o);
  SetShapeCaching(true);
  return l;
}

std::unique_ptr<TBauteil> RoundedPolygon() {
  auto p = std::make_unique<TPolygon>();
  for (TWorldPoint q : {TWorldPoint{0, 0}, {3000, 200}, {2600, 2500}, {400, 2000}}) p->AddNode(q);
  p->Geschlossen = true;
  // Smoothing is what makes this outline worth keeping: one of straight edges alone keeps no
  // shape, and the checks for a kept shape would fail.
  p->SetGlaetten(true);
  p->SetGlaettenStil(glRundung);
  p->SetGlaettenBetrag(300);
  p->SetBrushStyle(bsSolid);
  return p;
}
std::unique_ptr<TBauteil> Circle() { return MakeKreis({5000, 5000}, 1200); }
std::unique_ptr<TBauteil> Pie() {
  auto a = std::make_unique<TBogen>();
  a->Mittelpunkt = {8000, 2000};
  a->RadiusPunkt = {9000, 2000};
  a->StartPunkt = {9000, 2000};
  a->EndPunkt = {8000, 3000};
  // Derives the nodes from the four points, so it has to follow their assignment.
  a->BuildArcNodes();
  a->SetStil(TBogen::StilTorte);
  return a;
}
std::unique_ptr<TBauteil> ConstantBand() {
  auto b = std::make_unique<TSkaleBogen>();
  b->Zentrum = {5000, 5000};
  b->Radiuspunkt = {6000, 5000};
  b->Anfangspunkt = {5000, 4000};
  b->Endpunkt = {4000, 5000};
  b->Bandbreite = 500;
  b->Verlauf = vlKonstant;
  b->BuildOutline();
  return b;
}
// A circle answers for itself; anything else must be a TLinie, or the reference cast throws.
bool Keeps(TBauteil& o) {
  if (auto* k = dynamic_cast<TKreis*>(&o)) return k->KeepsShape();
  return dynamic_cast<TLinie&>(o).KeepsShape();
}
// Gives the outline for direct editing. Changes made through it pass no setter of the object,
// which is the case the cache must notice by itself.
TLinie& Outline(TBauteil& o) {
  if (auto* k = dynamic_cast<TKreis*>(&o)) return k->Outline();
  return dynamic_cast<TLinie&>(o);
}

TEST(ShapeCache, EveryChangeShowsAtTheNextPass) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<TBauteil>()> make;
    std::function<void(TBauteil&)> change;
  };
  // One auto declaration needs a single type for all four names, which is why the makers all
  // return a pointer to the base class.
  const auto polygon = RoundedPolygon, circle = Circle, pie = Pie, band = ConstantBand;
  // The rows mix setters with bare writes to nodes and fields. The bare writes announce nothing,
  // so the object can detect them only by comparing its present state with that of the kept shape.
  const std::vector<Case> cases = {
      {"polygon move", polygon, [](TBauteil& o) { o.MoveBy({130, -70}); }},
      {"polygon rotate", polygon, [](TBauteil& o) { o.Rotate({1000, 1000}, 0.3L); }},
      {"polygon scale", polygon, [](TBauteil& o) { o.ScaleBy({0, 0}, 1.5L, 0.8L); }},
      {"polygon mirror", polygon, [](TBauteil& o) { o.Mirror(true, {0, 0, 4000, 4000}); }},
      {"polygon node drag", polygon, [](TBauteil& o) { Outline(o).Node(2).X += 90; }},
      {"polygon node added", polygon, [](TBauteil& o) { Outline(o).AddNode({1000, 2600}); }},
      {"polygon node deleted", polygon, [](TBauteil& o) { Outline(o).DeleteNodeAt(1); }},
      {"polygon smoothing style", polygon, [](TBauteil& o) { o.SetGlaettenStil(glSpline); }},
      {"polygon smoothing amount", polygon, [](TBauteil& o) { o.SetGlaettenBetrag(150); }},
      {"polygon smoothing off", polygon, [](TBauteil& o) { o.SetGlaetten(false); }},
      {"polygon opened", polygon, [](TBauteil& o) { Outline(o).Geschlossen = false; }},
      {"polygon pen width", polygon, [](TBauteil& o) { o.SetStiftBreite(400); }},
      {"circle move", circle, [](TBauteil& o) { o.MoveBy({-500, 250}); }},
      {"circle stretched", circle, [](TBauteil& o) { o.ScaleBy({5000, 5000}, 2, 1); }},
      {"circle node drag", circle, [](TBauteil& o) { Outline(o).Node(5).Y -= 300; }},
      {"circle rebuilt from a new rim", circle,
       [](TBauteil& o) {
         auto& k = static_cast<TKreis&>(o);
         k.RandPunkt = {k.Mittelpunkt.X + 700, k.Mittelpunkt.Y};
         // The new rim shrinks the radius from 1200 to 700, and this call carries it over to the
         // nodes.
         k.BuildCircleNodes();
       }},
      {"circle pen width", circle, [](TBauteil& o) { o.SetStiftBreite(300); }},
      {"pie to chord", pie, [](TBauteil& o) { static_cast<TBogen&>(o).SetStil(TBogen::StilSehne); }},
      {"pie centre", pie, [](TBauteil& o) { static_cast<TBogen&>(o).Mittelpunkt.X += 200; }},
      {"band profile", band, [](TBauteil& o) { static_cast<TSkaleBogen&>(o).Verlauf = vlSteigend; }},
  };
  TCachingOn on;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto o = c.make();
    const TLook before = Look(*o);
    // Without a kept shape before the change, the comparison afterwards would pass without testing
    // anything.
    ASSERT_TRUE(Keeps(*o));
    ASSERT_EQ(before, Truth(*o));
    c.change(*o);
    const TLook after = Truth(*o);
    EXPECT_EQ(Look(*o), after);
    // Makes sure the change was visible at all. A pen width may leave the drawn points as they
    // were and show in the bounds alone, so those rows are left out.
    if (std::string(c.what).find("pen width") == std::string::npos) {
      EXPECT_FALSE(after.Drawn == before.Drawn);
    }
  }
}

TEST(ShapeCache, MembersChangedInsideGroupsAndCombinationsShow) {
  TCachingOn on;
  for (bool combine : {false, true}) {
    SCOPED_TRACE(combine ? "combination" : "group");
    std::unique_ptr<TGruppe> g = combine ? std::make_unique<TKombination>() : std::make_unique<TGruppe>();
    g->AddMember(Rect(0, 0, 10000, 10000));
    g->AddMember(Circle());
    g->AddMember(RoundedPolygon());
    g->SetBrushStyle(bsSolid);
    // The result is not needed; the pass only fills the members' kept shapes before the first
    // change.
    Look(*g);
    // The group is not told of this edit, so a pass over it must not rely on shapes from before
    // the change.
    Outline(*g->Member(2)).Node(1).Y += 400;  // a node dragged in the object tree
    EXPECT_EQ(Look(*g), Truth(*g));
    g->Member(1)->MoveBy({300, 0});
    EXPECT_EQ(Look(*g), Truth(*g));
    g->Member(2)->SetGlaettenStil(glFase);
    EXPECT_EQ(Look(*g), Truth(*g));
  }
}

TEST(ShapeCache, KeptOnlyByThreadsThatAskAndDroppedOnRequest) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "circle holding its outline" : "circle building its outline per pass");
    auto o = Circle();
    // Moving the circle makes it hold its outline from then on, which is the second of the two
    // ways a circle stores its shape.
    if (held) o->MoveBy({10, 0});
    Look(*o);
    EXPECT_FALSE(Keeps(*o)) << "off by default, as in batch commands";
    TCachingOn on;
    // Caching is on in this thread but not in the new one. Joining at once means the two never
    // touch the object together.
    std::thread([&] { Look(*o); }).join();
    EXPECT_FALSE(Keeps(*o)) << "another thread keeps nothing";
    Look(*o);
    EXPECT_TRUE(Keeps(*o));
    o->DropShapeCache();
    EXPECT_FALSE(Keeps(*o));
  }
  // The values in the loop ended with their passes and turned caching off, so it has to be
  // switched on again here.
  TCachingOn on;
  auto straight = Rect(0, 0, 100, 100);
  Look(*straight);
  EXPECT_FALSE(straight->KeepsShape()) << "an outline of straight edges is its nodes";
}

TEST(ShapeKey, ExtendedValuesDifferingInTheLastBitOrTheSignDiffer) {
  // Starts a new key each time, so a result depends on the one value added.
  auto key = [](Extended v) {
    TShapeKey k;
    k.Add(v);
    return k.Value();
  };
  const Extended x = 1234.5L;
  // The neighbouring value towards 2000 differs from x by one unit in the last place. A key built
  // from a double would lose that difference.
  EXPECT_NE(key(x), key(std::nextafter(x, Extended(2000))));
  EXPECT_NE(key(x), key(-x));
  // Both zeros compare equal with ==, so the key has to tell them apart by their sign bit.
  EXPECT_NE(key(0.0L), key(-0.0L));
  // Padding bytes of the value are not read: copies hash alike.
  Extended a = x, b;
  // On x86 an extended value has ten meaningful bytes in a larger storage. Filling b first gives
  // it padding unlike that of a, which the assignment need not overwrite.
  std::memset(&b, 0xAB, sizeof b);
  b = a;
  EXPECT_EQ(key(a), key(b));
}

}  // namespace
