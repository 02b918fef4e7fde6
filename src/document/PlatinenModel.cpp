// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PlatinenModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "document/Frontplatte.h"
#include "foundation/Texts.h"

namespace {
constexpr Text3 txLimitsCaption{"Fehlerhafte Eingabe", "Dimensions exceed limits", "Les dimensions dépassent ces limites"};
constexpr Text3 txLimitsText{"Die Abmessungen einer Frontplatte liegen zwischen\r10x10 mm und 600x600 mm.",
                             "Limits for front panel dimensions are\r10x10 mm and 600x600 mm.",
                             "Les limites des dimensions de la face avant sont\r10 x 10 mm et 600 x 600 mm."};

double ToMm(double v, TLaengenmass unit) { return unit == lmINCH ? v * 25.4 : v; }
bool InLimits(double mm) { return mm >= MinPanelMm - 1e-9 && mm <= MaxPanelMm + 1e-9; }
}  // namespace

TPlatinenFields PlatinenFieldsFromPanel(const TPlatine& p) {
  TPlatinenFields f;
  f.Name = p.Plattenname;
  f.BreiteEinheit = TLaengenmass(p.BreiteEinheit == lmINCH ? lmINCH : lmMM);
  f.HoeheEinheit = TLaengenmass(p.HoeheEinheit == lmINCH ? lmINCH : lmMM);
  f.Breite = ConvertPanelLength(double(p.Breite / WorldUnitsPerMm), lmMM, f.BreiteEinheit);
  f.Hoehe = ConvertPanelLength(double(p.Hoehe / WorldUnitsPerMm), lmMM, f.HoeheEinheit);
  f.Farbe = p.StoredFrontplattenFarbe();
  f.VerlaufFarbe = p.PlattenVerlaufFarbe;
  f.VerlaufStil = p.PlattenVerlaufStil;
  return f;
}

double ConvertPanelLength(double v, TLaengenmass from, TLaengenmass to) {
  if (from == to) return v;
  return to == lmINCH ? v / 25.4 : v * 25.4;
}

bool PlatinenSizesValid(const TPlatinenFields& f) {
  return InLimits(ToMm(f.Breite, f.BreiteEinheit)) && InLimits(ToMm(f.Hoehe, f.HoeheEinheit));
}

std::string PlatinenLimitsCaption() { return Tr(txLimitsCaption); }
std::string PlatinenLimitsText() { return Tr(txLimitsText); }

void ApplyPlatinenFields(TPlatine& p, const TPlatinenFields& f, bool snapshot) {
  std::optional<TChangeScope> scope;
  if (snapshot) scope.emplace(p);
  p.SetFrontplattenFarbe(f.Farbe);
  p.PlattenVerlaufFarbe = f.VerlaufFarbe;
  p.PlattenVerlaufStil = std::min<std::uint8_t>(f.VerlaufStil, fsDiagonal2);
  p.Plattenname = CutUtf8(f.Name, 40);
  p.SetEinheit(f.BreiteEinheit);
  p.BreiteEinheit = f.BreiteEinheit;
  p.HoeheEinheit = f.HoeheEinheit;
  auto world = [](double v, TLaengenmass unit) {
    const double mm = std::isfinite(v) ? std::clamp(ToMm(v, unit), MinPanelMm, MaxPanelMm) : MinPanelMm;
    return Extended(mm) * WorldUnitsPerMm;
  };
  p.SetPanelSize(world(f.Breite, f.BreiteEinheit), world(f.Hoehe, f.HoeheEinheit));
}
