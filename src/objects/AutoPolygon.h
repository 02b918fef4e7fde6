// SPDX-License-Identifier: GPL-3.0-or-later
// The regular-polygon command: its dialog's rules and settings as plain data,
// and the polygon it builds. The dialog only maps fields to these.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "objects/Bt_Polygon.h"
#include "objects/Limits.h"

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

// The circumradius of a regular polygon: at least 0.01 mm, at most half the
// largest object (300 mm), so that every polygon made is one a file can hold.
constexpr Extended AutoPolygonMinRadiusMm = Limits::MinObjectSize / WorldUnitsPerMm;
constexpr Extended AutoPolygonMaxRadiusMm = Limits::MaxObjectSize / 2 / WorldUnitsPerMm;

TVieleckFields VieleckFieldsFromSettings(const TAutoPolygonSettings& s, TLaengenmass unit);
// The settings' radius (inner or outer) gives a circumradius within the limits.
bool AutoPolygonRadiusInRange(const TAutoPolygonSettings& s);
// What a radius out of range is told, the range in `unit`, current language.
std::string AutoPolygonRadiusText(TLaengenmass unit);
// Why OK cannot take the fields, in the current language; empty when it can.
// The radius must be a number whose circumradius lies within the limits
// above; the angle a number or empty (0).
std::string VieleckFieldsError(const TVieleckFields& f, TLaengenmass unit);
std::string VieleckErrorCaption();
// What OK stores back: corners clamped to the spin range, radius in mm.
TAutoPolygonSettings VieleckSettingsFromFields(const TVieleckFields& f, TLaengenmass unit);

// The closed polygon with the panel's pen, fill and outline mode. `snap` is the
// panel's grid snapping of the centre (identity when empty). Settings beyond
// the limits (a hand-edited settings file) are brought to the nearest limit.
std::unique_ptr<TPolygon> BuildAutoPolygon(const TAutoPolygonSettings& s, const TStiftParams& pen,
                                           const TFuellparams& fill, bool umrissModus,
                                           const std::function<TWorldPoint(TWorldPoint)>& snap = {});
