// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/StiftSets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/CurrentSets.h"
#include "document/Frontplatte.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "objects/AttributeChange.h"

namespace {
// The words new saved sets are named by, per tool.
constexpr Text3 kToolWords[3] = {
    {"Stift", "Pen", "Stylo"},
    {"Fr\xc3\xa4ser", "Milling tool", "Outil de fraisage"},
    {"Gravierstichel", "Engraving tool", "Outil de gravure"},
};

TStiftParams ReadStiftSet(const IniFile& ini, const std::string& s) {
  TStiftParams p;
  p.Name = ini.ReadString(s, "Name", "");
  p.Farbe = TColor(ini.ReadInteger(s, "Farbe", 0));
  p.Breite = std::clamp(ini.ReadInteger(s, "Breite", 0), 0, kMaxStiftBreite);
  p.Pattern = std::uint8_t(std::clamp(ini.ReadInteger(s, "Pattern", 0), 0, int(ptClear)));
  p.Tool = std::uint8_t(std::clamp(ini.ReadInteger(s, "Tool", 0), 0, int(stGravierer)));
  return p;
}

void WriteStiftSet(IniFile& ini, const std::string& s, const TStiftParams& p) {
  ini.WriteString(s, "Name", p.Name);
  ini.WriteInteger(s, "Farbe", int(p.Farbe));
  ini.WriteInteger(s, "Breite", p.Breite);
  ini.WriteInteger(s, "Pattern", p.Pattern);
  ini.WriteInteger(s, "Tool", p.Tool);
}

// round(text * 50), or false when the text is no number or out of the integer range.
bool WidthOfText(const std::string& text, std::int32_t& w) {
  if (!IsNumber(text)) return false;
  const Extended v = ParseNumber(text) * 50;
  if (!std::isfinite(double(v)) || std::fabs(double(v)) > 2e9) return false;
  w = Round(v);
  return true;
}
}  // namespace

std::string StiftSetsFilePath() { return UserFilePath("Settings/Stifte.INI"); }

void TStiftSets::Load(const IniFile& ini) { Sets = ReadSavedSets<TStiftParams>(ini, "Stifte", "Stift", ReadStiftSet); }

bool TStiftSets::Save(IniFile& ini, const std::function<void(int)>& progress) const {
  return WriteSavedSets(ini, "Stifte", "Stift", Sets, WriteStiftSet, progress);
}

std::uint32_t StiftTagAttributes(int tag) {
  switch (tag) {
    case 1: return atStiftFarbe;
    case 2: return atStiftBreite;
    case 3: return atStiftPattern;
    case 4:
    case 5:
    case 6: return atStiftTool;
    case 10: return atStift;
    default: return 0;
  }
}

void ApplyStiftboxChange(TCurrentSets& sets, TPlatine& panel, const TStiftParams& pen, int tag) {
  sets.Stift = pen;
  sets.Font.Stift = pen;
  sets.Assign(panel, StiftTagAttributes(tag));
}

std::string StiftWidthText(std::int32_t breite) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", double(breite) / 50);
  return buf;
}

TColor StiftSampleColour(const TStiftParams& set) {
  switch (set.Tool) {
    case stFraeser: return clGray;
    case stGravierer: return clWhite;
    default: return set.Farbe;
  }
}

int StiftSampleWidth(const TStiftParams& set) { return std::clamp(set.Breite / 12, 0, 10); }

// ---------------------------------------------------------------------------

TStiftboxModel::TStiftboxModel(TStiftSets& sets) : Stiftliste(sets), List(sets.Sets, &TStiftParams::Name) {
  List.Shows = [this](const TStiftParams& s) { return s.Tool == rowsTool_; };
  List.Fill();
}

void TStiftboxModel::SyncListTool() {
  if (rowsTool_ != Tool()) {
    rowsTool_ = Tool();
    List.Fill();
  }
}

int TStiftboxModel::ChooseTool(TStiftTool tool) {
  List.ClearSelection();
  AktStift.Tool = tool;
  if (tool == stFraeser) AktStift.Farbe = clGray;
  if (tool == stGravierer) AktStift.Farbe = clWhite;
  if (tool != stStift) AktStift.Pattern = ptDurchgezogen;
  // The pressed button was the sender: the rows show that tool's sets afresh.
  rowsTool_ = Tool();
  List.Fill();
  return 4 + int(tool);
}

int TStiftboxModel::SetColour(TColor c) {
  List.ClearSelection();
  AktStift.Farbe = c;
  return 1;
}

int TStiftboxModel::SetWidthText(const std::string& text) {
  List.ClearSelection();
  std::int32_t w = 0;
  if (WidthOfText(text, w)) AktStift.Breite = std::clamp(w, 0, kMaxStiftBreite);
  return 2;
}

int TStiftboxModel::SetPattern(int index) {
  List.ClearSelection();
  AktStift.Pattern = std::uint8_t(std::clamp(index, 0, int(ptClear)));
  return 3;
}

int TStiftboxModel::SelectRow(int row) {
  if (!List.Select(row)) return -1;
  AktStift = List.RowSet(row);
  return 10;
}

TStiftboxModel::TAddResult TStiftboxModel::Add(const std::string& widthText) {
  std::int32_t w = 0;
  if (!WidthOfText(widthText, w)) return TAddResult::InvalidWidth;
  const bool corrected = w < 0 || w > kMaxStiftBreite;
  AktStift.Breite = std::clamp(w, 0, kMaxStiftBreite);
  TStiftParams set = AktStift;
  set.Name = std::string(Tr(kToolWords[Tool()])) + " " + WidthText();
  rowsTool_ = Tool();
  List.InsertFront(set);
  return corrected ? TAddResult::Corrected : TAddResult::Added;
}
