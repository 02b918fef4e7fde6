// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/AutoPolygon.h"

#include <algorithm>
#include <cmath>

#include "foundation/IniFile.h"
#include "foundation/Texts.h"

namespace {
constexpr Text3 txCaption{"Regelmäßiges Vieleck", "Regular polygon", "Polygone régulier"};
constexpr Text3 txRadius{"Der Radius muss eine Zahl sein; der Außenradius liegt zwischen ",
                         "The radius must be a number, with an outer radius between ",
                         "Le rayon doit être un nombre, le rayon extérieur entre "};
constexpr Text3 txAnd{" und ", " and ", " et "};
constexpr Text3 txAngle{"Der Startwinkel muss eine Zahl sein.", "The start angle must be a number.",
                        "L'angle de départ doit être un nombre."};

int ClampCorners(int n) { return std::clamp(n, AutoPolygonMinCorners, AutoPolygonMaxCorners); }

// The circumradius in mm of a radius typed as inner or outer radius.
Extended Circumradius(Extended mm, bool inner, int corners) {
  return inner ? mm / std::cos(Pi / ClampCorners(corners)) : mm;
}
}  // namespace

TAutoPolygonSettings LoadAutoPolygonSettings(const IniFile& ini) {
  const TAutoPolygonSettings d;
  TAutoPolygonSettings s;
  s.RadiusMm = ini.ReadFloat(kAutoPolygonSection, kAutoPolygonRadius, d.RadiusMm);
  s.Count = ini.ReadInteger(kAutoPolygonSection, kAutoPolygonCount, d.Count);
  s.Inside = ini.ReadBool(kAutoPolygonSection, kAutoPolygonInside, d.Inside);
  s.AngleDeg = ini.ReadFloat(kAutoPolygonSection, kAutoPolygonAngle, d.AngleDeg);
  return s;
}

bool StoreAutoPolygonSettings(IniFile& ini, const TAutoPolygonSettings& s) {
  bool ok = ini.WriteFloat(kAutoPolygonSection, kAutoPolygonRadius, s.RadiusMm);
  ok = ini.WriteInteger(kAutoPolygonSection, kAutoPolygonCount, s.Count) && ok;
  ok = ini.WriteBool(kAutoPolygonSection, kAutoPolygonInside, s.Inside) && ok;
  ok = ini.WriteFloat(kAutoPolygonSection, kAutoPolygonAngle, s.AngleDeg) && ok;
  return ok;
}

TVieleckFields VieleckFieldsFromSettings(const TAutoPolygonSettings& s, TLaengenmass unit) {
  TVieleckFields f;
  f.Ecken = ClampCorners(s.Count);
  f.EinheitLabel = unit == lmINCH ? "inch" : "mm";
  f.Radius = FormatFixed(unit == lmINCH ? MmToInch(s.RadiusMm) : s.RadiusMm, 5);
  f.Innen = s.Inside;
  f.Winkel = FormatFixed(s.AngleDeg, 1);
  return f;
}

std::string VieleckErrorCaption() { return Tr(txCaption); }

bool AutoPolygonRadiusInRange(const TAutoPolygonSettings& s) {
  const Extended outer = Circumradius(s.RadiusMm, s.Inside, s.Count);
  return outer >= AutoPolygonMinRadiusMm && outer <= AutoPolygonMaxRadiusMm;  // NaN fails
}

std::string AutoPolygonRadiusText(TLaengenmass unit) {
  auto shown = [unit](Extended v) {
    return unit == lmINCH ? FormatFixed(MmToInch(v), 4) + " inch" : FormatFixed(v, 2) + " mm";
  };
  return std::string(Tr(txRadius)) + shown(AutoPolygonMinRadiusMm) + Tr(txAnd) + shown(AutoPolygonMaxRadiusMm) + ".";
}

std::string VieleckFieldsError(const TVieleckFields& f, TLaengenmass unit) {
  TAutoPolygonSettings s = VieleckSettingsFromFields(f, unit);
  if (!IsNumber(f.Radius)) s.RadiusMm = NAN;
  if (!AutoPolygonRadiusInRange(s)) return AutoPolygonRadiusText(unit);
  const bool blank = f.Winkel.find_first_not_of(" \t") == std::string::npos;
  if (!blank && !(IsNumber(f.Winkel) && std::isfinite(ParseNumber(f.Winkel)))) return Tr(txAngle);
  return {};
}

TAutoPolygonSettings VieleckSettingsFromFields(const TVieleckFields& f, TLaengenmass unit) {
  TAutoPolygonSettings s;
  s.Count = ClampCorners(f.Ecken);
  const Extended r = ParseNumber(f.Radius);
  s.RadiusMm = unit == lmINCH ? InchToMm(r) : r;
  s.Inside = f.Innen;
  s.AngleDeg = ParseNumber(f.Winkel);
  return s;
}

std::unique_ptr<TPolygon> BuildAutoPolygon(const TAutoPolygonSettings& s, const TStiftParams& pen,
                                           const TFuellparams& fill, bool umrissModus,
                                           const std::function<TWorldPoint(TWorldPoint)>& snap) {
  auto poly = std::make_unique<TPolygon>();
  poly->ApplyStiftParams(pen);
  poly->ApplyFuellparams(fill);
  poly->SetUmrissFlag(umrissModus);

  const int n = ClampCorners(s.Count);
  // An inner radius becomes the circumradius.
  Extended r = Circumradius(s.RadiusMm, s.Inside, n);
  r = std::isfinite(r) ? std::clamp(r, AutoPolygonMinRadiusMm, AutoPolygonMaxRadiusMm) : AutoPolygonMinRadiusMm;
  Extended a = std::isfinite(s.AngleDeg) ? DegToRad(s.AngleDeg) : 0;
  TWorldPoint centre{1.2L * r * WorldUnitsPerMm, 1.2L * r * WorldUnitsPerMm};
  if (snap) centre = snap(centre);
  for (int i = 0; i < n; ++i) {
    poly->AddNode({centre.X + std::cos(a) * r * WorldUnitsPerMm, centre.Y - std::sin(a) * r * WorldUnitsPerMm});
    a += 2 * Pi / n;
  }
  poly->Geschlossen = true;
  return poly;
}
