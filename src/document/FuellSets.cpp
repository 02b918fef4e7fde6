// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FuellSets.h"

#include <algorithm>
#include <utility>

#include "document/CurrentSets.h"
#include "document/Frontplatte.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "objects/AttributeChange.h"

namespace {
constexpr Text3 kNewBrush{"neuer Pinsel", "new brush", "nouveau pinceau"};

TFuellparams ReadFuellSet(const IniFile& ini, const std::string& s) {
  TFuellparams p;
  p.Name = ini.ReadString(s, "Name", "");
  p.Farbe = TColor(ini.ReadInteger(s, "Farbe", 0));
  p.Style = std::uint8_t(std::clamp(ini.ReadInteger(s, "Style", 0), 0, int(bsDiagCross)));
  p.VerlaufStyle = std::uint8_t(std::clamp(ini.ReadInteger(s, "VerlaufStyle", 0), 0, int(fsDiagonal2)));
  p.VerlaufFarbe = TColor(ini.ReadInteger(s, "VerlaufFarbe", int(clSilver)));
  return p;
}

void WriteFuellSet(IniFile& ini, const std::string& s, const TFuellparams& p) {
  ini.WriteString(s, "Name", p.Name);
  ini.WriteInteger(s, "Farbe", int(p.Farbe));
  ini.WriteInteger(s, "Style", p.Style);
  ini.WriteInteger(s, "VerlaufStyle", p.VerlaufStyle);
  ini.WriteInteger(s, "VerlaufFarbe", int(p.VerlaufFarbe));
}
}  // namespace

std::string FuellSetsFilePath() { return UserFilePath("Settings/Fuellung.ini"); }

void TFuellSets::Load(const IniFile& ini) {
  Sets = ReadSavedSets<TFuellparams>(ini, "Fuellung", "Fuellung", ReadFuellSet);
}

bool TFuellSets::Save(IniFile& ini, const std::function<void(int)>& progress) const {
  return WriteSavedSets(ini, "Fuellung", "Fuellung", Sets, WriteFuellSet, progress);
}

int FuellStyleIndex(const TFuellparams& set) {
  if (set.VerlaufStyle != fsEinfach) return std::min<int>(set.VerlaufStyle, fsDiagonal2) + 7;
  return std::min<int>(set.Style, bsDiagCross);
}

void SetFuellStyleIndex(TFuellparams& set, int index) {
  index = std::clamp(index, 0, kFuellStyleCount - 1);
  if (index < 8) {
    set.Style = std::uint8_t(index);
    set.VerlaufStyle = fsEinfach;
  } else {
    set.Style = bsSolid;
    set.VerlaufStyle = std::uint8_t(index - 7);
  }
}

std::uint32_t FuellTagAttributes(int tag) {
  switch (tag) {
    case 0: return atFuellung;
    case 1: return atBrushFarbe | atVerlaufFarbe;
    case 2: return atBrushStyle | atVerlaufStyle;
    case 3: return atVerlaufFarbe;
    default: return 0;
  }
}

void ApplyFuellChange(TCurrentSets& sets, TPlatine& panel, const TFuellparams& fill, int tag) {
  sets.Fuellung = fill;
  sets.Font.Fuellung = fill;
  sets.Assign(panel, FuellTagAttributes(tag));
}

// ---------------------------------------------------------------------------

TFuellModel::TFuellModel(TFuellSets& sets) : Fuellliste(sets), List(sets.Sets, &TFuellparams::Name) {}

int TFuellModel::SetStyle(int index) {
  List.ClearSelection();
  SetFuellStyleIndex(AktFuellung, index);
  return 2;
}

int TFuellModel::SetColour(TColor c) {
  List.ClearSelection();
  AktFuellung.Farbe = c;
  return 1;
}

int TFuellModel::SetGradientColour(TColor c) {
  List.ClearSelection();
  AktFuellung.VerlaufFarbe = c;
  return 3;
}

int TFuellModel::SwapColours() {
  List.ClearSelection();
  std::swap(AktFuellung.Farbe, AktFuellung.VerlaufFarbe);
  return 0;
}

int TFuellModel::SelectRow(int row) {
  if (!List.Select(row)) return -1;
  AktFuellung = List.RowSet(row);
  return 0;
}

void TFuellModel::Add() {
  TFuellparams set = AktFuellung;
  set.Name = Tr(kNewBrush);
  List.InsertFront(set);
}
