#include "objects/AutoPolygon.h"

#include <algorithm>
#include <cmath>

#include "foundation/IniFile.h"

namespace {
int ClampCorners(int n) { return std::clamp(n, AutoPolygonMinCorners, AutoPolygonMaxCorners); }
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
  Extended r = s.RadiusMm;
  Extended a = DegToRad(s.AngleDeg);
  // An inner radius becomes the circumradius.
  if (s.Inside) r = r / std::cos(Pi / n);
  TWorldPoint centre{1.2L * r * WorldUnitsPerMm, 1.2L * r * WorldUnitsPerMm};
  if (snap) centre = snap(centre);
  for (int i = 0; i < n; ++i) {
    poly->AddNode({centre.X + std::cos(a) * r * WorldUnitsPerMm, centre.Y - std::sin(a) * r * WorldUnitsPerMm});
    a += 2 * Pi / n;
  }
  poly->Geschlossen = true;
  return poly;
}
