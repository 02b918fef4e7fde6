// The regular-polygon command: its dialog's rules and settings as plain data,
// and the polygon it builds. The dialog only maps fields to these.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "objects/Bt_Polygon.h"

class IniFile;

inline constexpr const char* kAutoPolygonSection = "AutoPolygon";
inline constexpr const char* kAutoPolygonRadius = "Radius";  // mm
inline constexpr const char* kAutoPolygonCount = "Count";
inline constexpr const char* kAutoPolygonInside = "Inside";
inline constexpr const char* kAutoPolygonAngle = "Angle";    // degrees

struct TAutoPolygonSettings {
  Extended RadiusMm = 10;
  int Count = 5;
  bool Inside = true;  // the radius is the inner radius
  Extended AngleDeg = 0;
};

TAutoPolygonSettings LoadAutoPolygonSettings(const IniFile& ini);
// Written when the dialog is confirmed; false when the file could not be written.
bool StoreAutoPolygonSettings(IniFile& ini, const TAutoPolygonSettings& s);

constexpr int AutoPolygonMinCorners = 3;
constexpr int AutoPolygonMaxCorners = 999;  // the spin edit takes three digits

// What the dialog shows.
struct TVieleckFields {
  int Ecken = 5;
  std::string Radius;        // in the panel's unit
  std::string EinheitLabel;  // "mm" or "inch"
  bool Innen = true;         // cb_innen checked, else cb_aussen
  std::string Winkel;        // degrees
};

TVieleckFields VieleckFieldsFromSettings(const TAutoPolygonSettings& s, TLaengenmass unit);
// What OK stores back: corners clamped to the spin range, radius in mm.
TAutoPolygonSettings VieleckSettingsFromFields(const TVieleckFields& f, TLaengenmass unit);

// The closed polygon with the panel's pen, fill and outline mode. `snap` is the
// panel's grid snapping of the centre (identity when empty).
std::unique_ptr<TPolygon> BuildAutoPolygon(const TAutoPolygonSettings& s, const TStiftParams& pen,
                                           const TFuellparams& fill, bool umrissModus,
                                           const std::function<TWorldPoint(TWorldPoint)>& snap = {});
