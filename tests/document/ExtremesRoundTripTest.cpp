// SPDX-License-Identifier: GPL-3.0-or-later
// What the program can make it reads back: objects of every class, made
// through the creation paths (builders, dialogs' rules, panel commands) at
// the extremes those paths allow, saved as a project file and opened again,
// give the very record bytes they were written with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocTestUtil.h"
#include "document/Gruppieren.h"
#include "foundation/Prompts.h"
#include "objects/AutoPolygon.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Schalttafel.h"
#include "objects/Limits.h"

namespace {

namespace fs = std::filesystem;
using Limits::MaxCoord;

std::vector<std::uint8_t> RecordOf(TBauteil& b) {
  TMemoryStream ms;
  {
    TWriter w(ms);
    w.WriteString(b.ClassName());
    b.WriteRecord(w);
    w.Flush();
  }
  return ms.Bytes();
}

// The panel command that scales the selection: fits `obj` into `box`.
void FitInto(TPlatine& p, TBauteil* obj, TWorldRect box) {
  p.DeselectAll();
  p.SetSelected(obj, true);
  p.FitSelection(p.SelectionCoreBounds(true), box);
  p.DeselectAll();
}

// Every node, centre and diameter the extremes should reach lies within MaxCoord.
void FillWithNodes(TLinie& l, int n, Extended radius) {
  for (int i = 0; i < n; ++i) {
    const Extended a = 2 * Pi * i / n;
    l.AddNode({radius * std::cos(a), radius * std::sin(a)});
  }
}

// Each builds its object on the panel through a creation path and returns it.
struct Maker {
  const char* what;
  std::function<TBauteil*(TPlatine&)> make;
};

std::unique_ptr<TRechteck> Square(Extended l, Extended t, Extended r, Extended b) {
  auto x = std::make_unique<TRechteck>();
  for (TWorldPoint q : {TWorldPoint{l, t}, TWorldPoint{r, t}, TWorldPoint{r, b}, TWorldPoint{l, b}}) x->AddNode(q);
  return x;
}

// A refused command beeps or tells: both are counted.
struct CountingPrompts : ScriptedPrompts {
  int beeps = 0;
  void Beep() override { ++beeps; }
};

std::vector<Maker> Extremes() {
  // One unit inside the stored range: scaling is exact only up to rounding.
  const Extended full = MaxCoord - 1;
  const TWorldRect everything{-full, -full, full, full};
  std::vector<Maker> m;
  // Lines, rectangles, polygons: most nodes, widest pen, stretched to the whole
  // stored range; and the shortest line with no pen.
  m.push_back({"line of 1000 nodes over the whole range, widest pen", [=](TPlatine& p) {
                 auto l = std::make_unique<TLinie>();
                 FillWithNodes(*l, Limits::MaxNodes, 1000);
                 l->SetStiftBreite(Limits::MaxPenWidth);
                 l->Name = std::string(255, 'N');
                 l->Beschreibung = std::string(40, 'B');
                 TBauteil* b = p.AddObject(std::move(l));
                 FitInto(p, b, everything);
                 return b;
               }});
  m.push_back({"two-node line, no pen", [](TPlatine& p) {
                 auto l = MakeLine({{-Limits::WorkArea, Limits::WorkArea}, {-Limits::WorkArea + 1, Limits::WorkArea}});
                 l->SetStiftBreite(0);
                 return p.AddObject(std::move(l));
               }});
  // Smoothed points lie inside the nodes' hull: fitted to half the range, the
  // nodes stay inside it.
  m.push_back({"closed rectangle of 1000 nodes, rounded corners", [=](TPlatine& p) {
                 auto r = std::make_unique<TRechteck>();
                 FillWithNodes(*r, Limits::MaxNodes, 500);
                 r->SetGlaetten(true);
                 r->SetGlaettenStil(glRundung);
                 r->SetGlaettenBetrag(Limits::MaxObjectSize);
                 r->SetBrushStyle(bsSolid);
                 r->SetVerlaufStyle(fsDiagonal2);
                 TBauteil* b = p.AddObject(std::move(r));
                 FitInto(p, b, {-full / 2, 0, full / 2, full / 2});
                 return b;
               }});
  for (auto [radius, corners, inner] : {std::tuple{AutoPolygonMaxRadiusMm, AutoPolygonMaxCorners, false},
                                        std::tuple{AutoPolygonMaxRadiusMm / 2, AutoPolygonMinCorners, true},
                                        std::tuple{AutoPolygonMinRadiusMm, AutoPolygonMinCorners, false}}) {
    m.push_back({"regular polygon", [=](TPlatine& p) {
                   TAutoPolygonSettings s;
                   s.RadiusMm = radius;
                   s.Count = corners;
                   s.Inside = inner;
                   s.AngleDeg = 33.3L;
                   return InsertAutoPolygon(p, s);
                 }});
  }
  // Circles: the largest a builder makes, moved to the work area's corner; the
  // smallest; and one scaled to the whole range with the widest pen.
  m.push_back({"largest circle moved to the corner", [](TPlatine& p) {
                 TBauteil* k = p.AddObject(MakeKreis({0, 0}, Limits::MaxObjectSize / 2));
                 p.MoveWithinRange(k, {1e9L, 1e9L});
                 return k;
               }});
  m.push_back({"smallest circle", [](TPlatine& p) { return p.AddObject(MakeKreis({5, 5}, Limits::MinObjectSize)); }});
  m.push_back({"circle over most of the range", [=](TPlatine& p) {
                 TBauteil* k = p.AddObject(MakeKreis({100, 100}, 50));
                 k->SetStiftBreite(Limits::MaxPenWidth);
                 FitInto(p, k, {-full / 2, -full / 2, full / 2, full / 2});
                 return k;
               }});
  // Arcs of every style, rotated far out.
  for (int stil : {TBogen::StilBogen, TBogen::StilTorte, TBogen::StilSehne}) {
    m.push_back({"arc", [=](TPlatine& p) {
                   auto a = std::make_unique<TBogen>();
                   a->Mittelpunkt = {0, 0};
                   a->RadiusPunkt = a->StartPunkt = {Limits::WorkArea, 0};
                   a->EndPunkt = {0, Limits::WorkArea};
                   a->SetStil(stil);
                   a->BuildArcNodes();
                   TBauteil* b = p.AddObject(std::move(a));
                   FitInto(p, b, {0, 0, full / 2, full / 2});
                   p.SetSelected(b, true);
                   p.RotateSelection(90);
                   p.DeselectAll();
                   return b;
                 }});
  }
  // Drill holes: the dialog's smallest and largest, and one scaled to the
  // largest diameter stored.
  m.push_back({"holes of the diameter dialog", [](TPlatine& p) {
                 auto h = std::make_unique<TBohrung>();
                 h->Durchmesser = BohrDmFromEntry("0");
                 h->Mittelpunkt = {-Limits::WorkArea, -Limits::WorkArea};
                 return p.AddObject(std::move(h));
               }});
  m.push_back({"hole scaled to the largest diameter", [=](TPlatine& p) {
                 auto h = std::make_unique<TBohrung>();
                 h->Durchmesser = BohrDmFromEntry("1e9");
                 h->Mittelpunkt = {0, 0};
                 TBauteil* b = p.AddObject(std::move(h));
                 FitInto(p, b, {-full / 4, -full / 4, full / 4, full / 4});
                 return b;
               }});
  // Cut-outs: the largest (round frame, round cut, all holes at the largest
  // distance and diameter) and the smallest a tool can cut.
  m.push_back({"largest cut-out", [](TPlatine& p) {
                 TSchalttafelParams s = SchalttafelDefaults();
                 s.DIN = false;
                 s.RahmenStyle = 2;
                 s.AusschnittStyle = 1;
                 s.UserBreite = s.AusschnittBreite = "1e9";
                 s.Fraeser = "1e9";
                 s.LinksRechts = s.ObenUnten = true;
                 s.AbstandWaagerecht = s.AbstandSenkrecht = "1e9";
                 s.DMWaagerecht = s.DMSenkrecht = "1e9";
                 TCutoutResult res = BuildCutout(s);
                 EXPECT_NE(res.Gruppe, nullptr) << res.Fehler;
                 return InsertCutout(p, std::move(res.Gruppe), {-Limits::WorkArea, -Limits::WorkArea});
               }});
  m.push_back({"smallest cut-out", [](TPlatine& p) {
                 TSchalttafelParams s = SchalttafelDefaults();
                 s.DIN = false;
                 s.UserBreite = s.UserHoehe = "0.02";
                 s.AusschnittBreite = s.AusschnittHoehe = "0.02";
                 s.Fraeser = "0";
                 TCutoutResult res = BuildCutout(s);
                 EXPECT_NE(res.Gruppe, nullptr) << res.Fehler;
                 return InsertCutout(p, std::move(res.Gruppe), {0, 0});
               }});
  // Groups nested as deep as grouping goes, holding every kind; a combination
  // of outlines over the whole range.
  m.push_back({"deepest group", [](TPlatine& p) {
                 p.DeselectAll();
                 p.SetSelected(p.AddObject(MakeLine({{0, 0}, {10, 10}})), true);
                 p.SetSelected(p.AddObject(MakeKreis({0, 0}, 10)), true);
                 auto h = std::make_unique<TBohrung>();
                 p.SetSelected(p.AddObject(std::move(h)), true);
                 for (int level = 0; level < Limits::MaxGroupDepth; ++level) GroupSelection(p);
                 TBauteil* g = p.Markierte.front();
                 p.DeselectAll();
                 return g;
               }});
  m.push_back({"combination over the whole range", [=](TPlatine& p) {
                 p.DeselectAll();
                 p.SetSelected(p.AddObject(Square(0, 0, 1000, 1000)), true);
                 p.SetSelected(p.AddObject(MakeKreis({500, 500}, 200)), true);
                 CombineSelection(p);
                 TBauteil* k = p.Markierte.front();
                 FitInto(p, k, everything);
                 return k;
               }});
  return m;
}

}  // namespace

TEST(ExtremesRoundTrip, EverythingTheCreationPathsMakeReadsBackByteForByte) {
  CountingPrompts prompts;
  SetAppPrompts(&prompts);
  const auto makers = Extremes();
  TPlatine p;
  std::vector<std::vector<std::uint8_t>> written;
  for (const Maker& m : makers) {
    TBauteil* b = m.make(p);
    ASSERT_NE(b, nullptr) << m.what;
    EXPECT_TRUE(prompts.log.empty() && prompts.beeps == 0) << m.what << ": a creation path refused";
    written.push_back(RecordOf(*b));
  }
  // The extremes are reached: something lies at the stored range's edge.
  const TWorldRect all = p.SelectionBounds(false);
  EXPECT_NEAR(double(std::max(-all.Left, all.Right)), double(MaxCoord + Limits::MaxPenWidth / 2), 2.0);

  const fs::path file = fs::temp_directory_path() / ("extremes_" + std::to_string(::getpid()) + ".fpl");
  std::vector<TPlatine*> panels{&p};
  ASSERT_TRUE(SaveProject(file.string(), panels, {}).Ok);
  TLoadResult res = OpenProject(file.string());
  fs::remove(file);
  ASSERT_EQ(res.Status, TLoadStatus::Ok) << res.Message;
  ASSERT_EQ(res.Projekt.Platinen.size(), 1u);
  TPlatine& back = *res.Projekt.Platinen[0];

  // Objects made by the paths sit on the panel in the order made; groups and
  // combinations took their members off it.
  std::vector<TBauteil*> made;
  for (auto& b : p.Bauteile) made.push_back(b.get());
  ASSERT_EQ(back.Bauteile.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    const auto want = RecordOf(*made[i]);
    EXPECT_EQ(RecordOf(*back.Bauteile[i]), want) << "object " << i << " " << made[i]->ClassName();
  }
  // And every maker's object is among them as written.
  for (std::size_t k = 0; k < makers.size(); ++k) {
    bool found = false;
    for (auto& b : back.Bauteile) found |= RecordOf(*b) == written[k];
    EXPECT_TRUE(found) << makers[k].what;
  }
  SetAppPrompts(nullptr);
}
