// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Arrange.h"

#include <algorithm>

#include "document/Frontplatte.h"
#include "document/Undo.h"
#include "foundation/IniFile.h"

namespace {
// Lists outside their range read as the stored default.
int Choice(const IniFile& ini, const char* key, int def, int count) {
  const int v = ini.ReadInteger(kDistributeSection, key, def);
  return v >= 0 && v < count ? v : def;
}

TDistributeAxis LoadAxis(const IniFile& ini, bool horizontal) {
  const std::string d = horizontal ? "H" : "V";
  TDistributeAxis a;
  a.On = ini.ReadBool(kDistributeSection, horizontal ? "Horizontal" : "Vertical", true);
  a.Mode = Choice(ini, (d + "Mode").c_str(), 3, 4);
  a.Outline = Choice(ini, (d + "Outline").c_str(), 0, 2);
  a.Calc = Choice(ini, (d + "Calc").c_str(), 0, 3);
  a.Val = ini.ReadString(kDistributeSection, d + "Val", "10.0");
  a.Unit = Choice(ini, (d + "Unit").c_str(), 0, 2);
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
