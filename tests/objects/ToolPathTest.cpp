// SPDX-License-Identifier: GPL-3.0-or-later
// Tool paths as objects emit them: travel to each path's first point, cut
// through the rest, from the same points the objects paint with.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/ToolPath.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Rechteck.h"

namespace {

// Builds each object from a small factory, plots it into a recorder and compares the recorded
// steps one for one with a list written by these two helpers.
TToolPathEntry Move(std::int32_t x, std::int32_t y) { return {TToolStep::Move, {x, y}, 0}; }
TToolPathEntry Line(std::int32_t x, std::int32_t y) { return {TToolStep::Line, {x, y}, 0}; }

// Both kinds get the same nodes, so the closing cut back to the start comes from TRechteck alone
// and never from a repeated point in the list.
std::unique_ptr<TBauteil> Polyline(std::initializer_list<TWorldPoint> pts, bool closed) {
  std::unique_ptr<TLinie> l = closed ? std::make_unique<TRechteck>() : std::make_unique<TLinie>();
  for (const auto& p : pts) l->AddNode(p);
  return l;
}

std::unique_ptr<TBauteil> Hole(TWorldPoint centre) {
  auto h = std::make_unique<TBohrung>();
  h->Mittelpunkt = centre;
  return h;
}

// The object is kept as a factory because the cases are const and a unique_ptr can only be moved;
// each one is built inside the loop, under its own trace.
struct PathCase {
  const char* name;
  std::function<std::unique_ptr<TBauteil>()> make;
  std::vector<TToolPathEntry> expected;
};

TEST(ToolPath, ObjectsTravelToTheStartAndCutThroughTheRest) {
  const PathCase cases[] = {
      {"open polyline", [] { return Polyline({{0, 0}, {50, 0}, {50, -100}}, false); },
       {Move(0, 0), Line(50, 0), Line(50, -100)}},
      {"closed outline returns to its start", [] { return Polyline({{0, 0}, {50, 0}, {50, -100}}, true); },
       {Move(0, 0), Line(50, 0), Line(50, -100), Line(0, 0)}},
      // A drill hole is one plunge at its rounded centre.
      {"hole", [] { return Hole({500.4L, 4499.6L}); }, {Move(500, 4500), Line(500, 4500)}},
      {"group emits its members in order",
       [] {
         // The hole goes in first although the line starts at the origin, so a group that sorted
         // or joined its members' paths would fail.
         auto g = std::make_unique<TGruppe>();
         g->AddMember(Hole({10, 20}));
         g->AddMember(Polyline({{0, 0}, {30, 40}}, false));
         return std::unique_ptr<TBauteil>(std::move(g));
       },
       {Move(10, 20), Line(10, 20), Move(0, 0), Line(30, 40)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto obj = c.make();
    TToolPathRecorder rec;
    obj->Plot(rec);
    // Compares length, order and content, so a surplus travel step fails too.
    EXPECT_EQ(rec.Steps, c.expected);
  }
}

}  // namespace
