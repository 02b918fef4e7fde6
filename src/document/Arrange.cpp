// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Arrange.h"

#include <algorithm>
#include <functional>

#include "document/Frontplatte.h"
#include "document/Undo.h"
#include "foundation/IniFile.h"
#include "foundation/Texts.h"
#include "objects/AttributeChange.h"

namespace {
constexpr Text3 txCount{"Anzahl: 2 ... 1000", "Count: 2 ... 1000", "Nombre : 2 ... 1000"};
constexpr Text3 txAngle{"Der Winkelschritt darf nicht 0 sein", "The angle step must not be 0", "Le pas angulaire ne doit pas être 0"};
constexpr Text3 txPlaces{"Zeilen x Spalten: 2 ... 1000", "Rows x columns: 2 ... 1000", "Lignes x colonnes : 2 ... 1000"};

// Lists outside their range read as the stored default.
int Choice(const IniFile& ini, const char* section, const std::string& key, int def, int count) {
  const int v = ini.ReadInteger(section, key, def);
  return v >= 0 && v < count ? v : def;
}
int Choice(const IniFile& ini, const std::string& key, int def, int count) {
  return Choice(ini, kDistributeSection, key, def, count);
}

TDistributeAxis LoadAxis(const IniFile& ini, bool horizontal) {
  const std::string d = horizontal ? "H" : "V";
  TDistributeAxis a;
  a.On = ini.ReadBool(kDistributeSection, horizontal ? "Horizontal" : "Vertical", true);
  a.Mode = Choice(ini, d + "Mode", 3, 4);
  a.Outline = Choice(ini, d + "Outline", 0, 2);
  a.Calc = Choice(ini, d + "Calc", 0, 3);
  a.Val = ini.ReadString(kDistributeSection, d + "Val", "10.0");
  a.Unit = Choice(ini, d + "Unit", 0, 2);
  return a;
}

bool StoreAxis(IniFile& ini, bool horizontal, const TDistributeAxis& a) {
  const std::string d = horizontal ? "H" : "V";
  bool ok = ini.WriteBool(kDistributeSection, horizontal ? "Horizontal" : "Vertical", a.On);
  ok &= ini.WriteInteger(kDistributeSection, d + "Mode", a.Mode);
  ok &= ini.WriteInteger(kDistributeSection, d + "Outline", a.Outline);
  ok &= ini.WriteInteger(kDistributeSection, d + "Calc", a.Calc);
  ok &= ini.WriteString(kDistributeSection, d + "Val", a.Val);
  ok &= ini.WriteInteger(kDistributeSection, d + "Unit", a.Unit);
  return ok;
}
}  // namespace

Extended TDistributeAxis::WorldValue() const {
  const Extended v = ParseNumber(Val);
  return Unit == 1 ? v * 25.4L * 50 : v * 50;
}

TDistributeSettings LoadDistributeSettings(const IniFile& ini) { return {LoadAxis(ini, true), LoadAxis(ini, false)}; }

bool StoreDistributeSettings(IniFile& ini, const TDistributeSettings& s) {
  ini.BeginUpdate();
  bool ok = StoreAxis(ini, true, s.H);
  ok &= StoreAxis(ini, false, s.V);
  return ini.EndUpdate() && ok;
}

std::optional<bool> DistributeByDialog(TPlatine& p, const TDistributeSettings& s) {
  std::optional<bool> outer;
  TChangeScope scope(p);
  if (p.SelectionCount() < 2 || (!s.H.On && !s.V.On)) scope.Cancel();
  for (bool horizontal : {true, false}) {
    const TDistributeAxis& a = horizontal ? s.H : s.V;
    if (!a.On) continue;
    outer = a.Outline == 1;
    p.DistributeSelection(horizontal, a.Mode, a.Calc, a.WorldValue(), *outer);
  }
  return outer;
}

TToGridSettings LoadToGridSettings(const IniFile& ini) {
  TToGridSettings s;
  for (bool horizontal : {true, false}) {
    const std::string d = horizontal ? "H" : "V";
    TToGridAxis& a = horizontal ? s.H : s.V;
    a.On = ini.ReadBool(kToGridSection, horizontal ? "Horizontal" : "Vertical", true);
    a.Mode = Choice(ini, kToGridSection, d + "Mode", 1, 3);
    a.Outline = Choice(ini, kToGridSection, d + "Outline", 0, 2);
  }
  return s;
}

bool StoreToGridSettings(IniFile& ini, const TToGridSettings& s) {
  ini.BeginUpdate();
  bool ok = true;
  for (bool horizontal : {true, false}) {
    const std::string d = horizontal ? "H" : "V";
    const TToGridAxis& a = horizontal ? s.H : s.V;
    ok &= ini.WriteBool(kToGridSection, horizontal ? "Horizontal" : "Vertical", a.On);
    ok &= ini.WriteInteger(kToGridSection, d + "Mode", a.Mode);
    ok &= ini.WriteInteger(kToGridSection, d + "Outline", a.Outline);
  }
  return ini.EndUpdate() && ok;
}

std::optional<bool> SnapToGridByDialog(TPlatine& p, const TToGridSettings& s) {
  std::optional<bool> outer;
  TChangeScope scope(p);
  if (!p.HasSelection() || (!s.H.On && !s.V.On)) scope.Cancel();
  for (bool horizontal : {true, false}) {
    const TToGridAxis& a = horizontal ? s.H : s.V;
    if (!a.On) continue;
    outer = a.Outline == 1;
    p.SnapSelectionToGrid(horizontal, a.Mode, *outer);
  }
  return outer;
}

void AdoptProperties(TPlatine& p, int kind) {
  const std::uint32_t which = kind == kAdoptPen    ? std::uint32_t(atStift)
                              : kind == kAdoptFill ? std::uint32_t(atFuellung)
                              : kind == kAdoptFont ? std::uint32_t(atFontParams)
                                                   : 0u;
  if (which) p.ApplyAttributes(p.AttributeChangeOf(which));
}

TStepRepeat LoadStepRepeatSettings(const IniFile& ini) {
  const char* sec = kStepRepeatSection;
  TStepRepeat s;
  s.Circular = ini.ReadBool(sec, "Circular", s.Circular);
  auto count = [&](const char* key, int def, int lo) {
    const int v = ini.ReadInteger(sec, key, def);
    return v >= lo && v <= kStepRepeatMaxPlaces ? v : def;
  };
  s.Rows = count("Rows", s.Rows, 1);
  s.Columns = count("Columns", s.Columns, 1);
  s.Count = count("Count", s.Count, 2);
  // Lengths in mm, at most the panel's largest size either way.
  auto length = [&](const char* key, Extended def) {
    const std::string text = ini.ReadString(sec, key, "");
    if (!IsNumber(text)) return def;
    return std::clamp<Extended>(ParseNumber(text), -600, 600) * WorldUnitsPerMm;
  };
  s.Pitch = {length("PitchX", s.Pitch.X), length("PitchY", s.Pitch.Y)};
  const std::string angle = ini.ReadString(sec, "Angle", "");
  if (IsNumber(angle)) s.StepDeg = std::clamp<Extended>(ParseNumber(angle), -360, 360);
  return s;
}

bool StoreStepRepeatSettings(IniFile& ini, const TStepRepeat& s) {
  const char* sec = kStepRepeatSection;
  ini.BeginUpdate();
  bool ok = ini.WriteBool(sec, "Circular", s.Circular);
  ok &= ini.WriteInteger(sec, "Rows", s.Rows);
  ok &= ini.WriteInteger(sec, "Columns", s.Columns);
  ok &= ini.WriteInteger(sec, "Count", s.Count);
  ok &= ini.WriteString(sec, "PitchX", FormatFixed(s.Pitch.X / WorldUnitsPerMm, 4));
  ok &= ini.WriteString(sec, "PitchY", FormatFixed(s.Pitch.Y / WorldUnitsPerMm, 4));
  ok &= ini.WriteString(sec, "Angle", FormatFixed(s.StepDeg, 4));
  return ini.EndUpdate() && ok;
}

std::string StepRepeatError(const TStepRepeat& s) {
  if (s.Circular) {
    if (s.Count < 2 || s.Count > kStepRepeatMaxPlaces) return Tr(txCount);
    if (s.StepDeg == 0) return Tr(txAngle);
    return {};
  }
  const long long places = (long long)s.Rows * s.Columns;
  if (s.Rows < 1 || s.Columns < 1 || places < 2 || places > kStepRepeatMaxPlaces) return Tr(txPlaces);
  return {};
}

int StepAndRepeat(TPlatine& p, const TStepRepeat& s) {
  if (!p.HasSelection() || !StepRepeatError(s).empty()) return 0;
  const TBauteilList originals = p.Markierte;
  TChangeScope scope(p);
  int added = 0;
  auto place = [&](const std::function<void(TBauteil&)>& put) {
    for (TBauteil* o : originals) {
      std::unique_ptr<TBauteil> copy = CloneBauteil(*o);
      put(*copy);
      p.AddObject(std::move(copy));
      ++added;
    }
  };
  if (s.Circular) {
    for (int k = 1; k < s.Count; ++k)
      place([&](TBauteil& b) { b.Rotate(s.Centre, Extended(k) * s.StepDeg * Pi / 180); });
  } else {
    for (int r = 0; r < s.Rows; ++r)
      for (int c = 0; c < s.Columns; ++c)
        if (r || c) place([&](TBauteil& b) { b.MoveBy({c * s.Pitch.X, r * s.Pitch.Y}); });
  }
  return added;
}
