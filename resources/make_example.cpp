// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the example project: two front panels of a small lab instrument,
// drawn with the object classes of the core, and two saved views.
#include <cmath>
#include <cstdio>
#include <memory>

#include "document/Projekt.h"
#include "foundation/Geometry.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Rechteck.h"
#include "objects/Bt_Schalttafel.h"

namespace {
constexpr Extended mm = WorldUnitsPerMm;

template <class T>
std::unique_ptr<T> Outline(std::initializer_list<TWorldPoint> pts) {
  auto o = std::make_unique<T>();
  for (const auto& p : pts) o->AddNode({p.X * mm, p.Y * mm});
  return o;
}

std::unique_ptr<TRechteck> Rect(Extended l, Extended t, Extended r, Extended b) {
  return Outline<TRechteck>({{l, t}, {r, t}, {r, b}, {l, b}});
}

std::unique_ptr<TKreis> Circle(Extended x, Extended y, Extended radius) {
  auto c = std::make_unique<TKreis>();
  c->Mittelpunkt = {x * mm, y * mm};
  c->RandPunkt = {(x + radius) * mm, y * mm};
  c->BuildCircleNodes();
  return c;
}

std::unique_ptr<TBohrung> Hole(Extended x, Extended y, Extended dm) {
  auto h = std::make_unique<TBohrung>();
  h->Mittelpunkt = {x * mm, y * mm};
  h->Durchmesser = dm * mm;
  return h;
}

std::unique_ptr<TBogen> Arc(Extended x, Extended y, Extended radius, Extended fromDeg, Extended toDeg) {
  auto a = std::make_unique<TBogen>();
  auto at = [&](Extended deg) {
    const Extended r = DegToRad(deg);
    return TWorldPoint{(x + radius * std::cos(r)) * mm, (y - radius * std::sin(r)) * mm};
  };
  a->Mittelpunkt = {x * mm, y * mm};
  // The arc runs clockwise on screen from its start to its end point.
  a->RadiusPunkt = at(toDeg);
  a->StartPunkt = at(toDeg);
  a->EndPunkt = at(fromDeg);
  a->BuildArcNodes();
  return a;
}

// A scale: an arc with ticks, grouped so it moves as one.
std::unique_ptr<TGruppe> Scale(Extended x, Extended y, Extended radius) {
  auto g = std::make_unique<TGruppe>();
  g->GruppenName = "Skala";
  g->AddMember(Arc(x, y, radius, -45, 225))->SetGravieren(true);
  for (int i = 0; i <= 10; ++i) {
    const Extended r = DegToRad(225 - 27 * i), len = i % 5 == 0 ? 4 : 2;
    g->AddMember(Outline<TLinie>({{x + radius * std::cos(r), y - radius * std::sin(r)},
                                  {x + (radius + len) * std::cos(r), y - (radius + len) * std::sin(r)}}))
        ->SetGravieren(true);
  }
  return g;
}

std::unique_ptr<TPlatine> Messgeraet() {
  auto p = NewPanel();
  p->Plattenname = "Messgerät";
  p->SetPanelSize(160 * mm, 100 * mm);
  p->SetFrontplattenFarbe(0xD8D8D8);
  p->PlattenVerlaufStil = fsVVerlauf;
  p->PlattenVerlaufFarbe = 0xA8A8A8;
  p->RasterSichtbar = true;
  p->SetFangraster(5 * mm);

  auto frame = Rect(4, 4, 156, 96);
  frame->StiftFarbe = 0x404040;
  frame->StiftBreite = 0.5L * mm;
  p->AddObject(std::move(frame));

  auto display = Rect(12, 12, 92, 52);
  display->BrushStyle = bsSolid;
  display->BrushFarbe = 0x203020;
  display->SetFraesen(true);
  display->SetGlaetten(true);
  display->SetGlaettenStil(glRundung);
  display->SetGlaettenBetrag(2 * mm);
  p->AddObject(std::move(display));

  p->AddObject(Scale(125, 35, 18));
  auto knob = Circle(125, 35, 6);
  knob->StiftBreite = 0.3L * mm;
  p->AddObject(std::move(knob));

  auto arrow = Outline<TPolygon>({{20, 70}, {30, 64}, {30, 68}, {44, 68}, {44, 72}, {30, 72}, {30, 76}});
  arrow->Geschlossen = true;  // finished, as the polygon tool leaves it
  arrow->BrushStyle = bsSolid;
  arrow->BrushFarbe = 0x0000C0;
  arrow->StiftPattern = ptClear;
  p->AddObject(std::move(arrow));

  auto sep = Outline<TLinie>({{100, 60}, {150, 60}});
  sep->StiftPattern = ptStrich;
  sep->StiftFarbe = clBlack;
  sep->StiftBreite = 0.25L * mm;
  p->AddObject(std::move(sep));

  for (Extended x : {110.0L, 125.0L, 140.0L}) p->AddObject(Hole(x, 78, 6));
  for (Extended x : {8.0L, 152.0L})
    for (Extended y : {8.0L, 92.0L}) p->AddObject(Hole(x, y, 3.2L));

  TSchalttafelParams cut = SchalttafelDefaults();
  cut.DINBreite = cut.DINHoehe = "24";
  SchalttafelShowDin(cut);
  if (TCutoutResult r = BuildCutout(cut); r.Gruppe) {
    r.Gruppe->MoveBy({60 * mm, 62 * mm});
    p->AddObject(std::move(r.Gruppe));
  }
  return p;
}

std::unique_ptr<TPlatine> Rueckwand() {
  auto p = NewPanel();
  p->Plattenname = "Rückwand";
  p->SetPanelSize(160 * mm, 60 * mm);
  p->SetFrontplattenFarbe(0x505050);
  auto socket = Rect(20, 15, 60, 45);
  socket->SetFraesen(true);
  p->AddObject(std::move(socket));
  p->AddObject(Hole(15, 30, 3.2L));
  p->AddObject(Hole(65, 30, 3.2L));
  p->AddObject(Circle(110, 30, 8))->SetFraesen(true);
  auto vent = std::make_unique<TGruppe>();
  vent->GruppenName = "Lüftung";
  for (int i = 0; i < 5; ++i) vent->AddMember(Rect(130 + i * 5, 10, 132 + i * 5, 50));
  p->AddObject(std::move(vent));
  return p;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_example OUT.fpl\n");
    return 2;
  }
  TProjektInhalt project;
  project.Platinen.push_back(Messgeraet());
  project.Platinen.push_back(Rueckwand());
  TAnsicht whole;
  whole.Name = "Ganze Platte";
  whole.FarX = 160 * mm;
  whole.FarY = 100 * mm;
  TAnsicht display;
  display.Name = "Anzeige";
  display.ScrollXZ = 10;
  display.ScrollYZ = 10;
  display.FarX = 95 * mm;
  display.FarY = 55 * mm;
  project.Ansichten = {whole, display};
  const TSaveResult r = SaveProject(argv[1], PanelPointers(project), project.Ansichten);
  if (!r.Ok) {
    std::fprintf(stderr, "%s\n", r.Message.c_str());
    return 1;
  }
  return 0;
}
