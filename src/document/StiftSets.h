// SPDX-License-Identifier: GPL-3.0-or-later
// The pen box's rules: the saved pen sets ("Settings/Stifte.INI"), the tool
// buttons with the colour and pattern they force, the width field, the list of
// the saved sets of the pressed tool, and what a change applies to the
// selection. The pen box widget only maps its controls to TStiftboxModel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/SavedSets.h"
#include "objects/Bauteil.h"

class IniFile;
class TPlatine;
struct TCurrentSets;

// Pen widths in world units: 0 (one device pixel) to 10 mm. The width field,
// the correction on Add and its message all use this limit; sets saved with
// widths up to it stay as they are.
inline constexpr std::int32_t kMaxStiftBreite = 500;

// "Settings/Stifte.INI" of the user folder.
std::string StiftSetsFilePath();

// Stiftliste: the saved pen sets, in list order.
struct TStiftSets {
  std::vector<TStiftParams> Sets;
  // Section "Stifte" key "Anzahl", then "Stift0", "Stift1", ...; widths are held
  // to 0 ... 10 mm, pattern and tool ordinals to their ranges.
  void Load(const IniFile& ini);
  bool Save(IniFile& ini, const std::function<void(int)>& progress = {}) const;
};

// What a Tag of the pen box changed, as TAttribut bits for the selection:
// 1 colour, 2 width, 3 pattern, 4 to 6 tool, 10 (the list) all four; 0 else.
std::uint32_t StiftTagAttributes(int tag);
// The main window's answer to a change in the pen box: the current pen (and
// the font's pen) become `pen`, the panel's sets follow, and the selection
// takes what `tag` changed as one undo step.
void ApplyStiftboxChange(TCurrentSets& sets, TPlatine& panel, const TStiftParams& pen, int tag);

// Width in mm with two decimals, "." as separator: 25 -> "0.50".
std::string StiftWidthText(std::int32_t breite);
// The sample line of a saved set: grey for the milling cutter, white for the
// engraver, else the pen colour; Breite / 12 pixels wide, at most 10.
TColor StiftSampleColour(const TStiftParams& set);
int StiftSampleWidth(const TStiftParams& set);

class TStiftboxModel {
 public:
  explicit TStiftboxModel(TStiftSets& sets);

  TStiftSets& Stiftliste;
  TStiftParams AktStift;  // the set shown and edited
  // Rows: the saved sets of the tool whose button is pressed.
  TSavedSetList<TStiftParams> List;

  TStiftTool Tool() const { return TStiftTool(std::min<int>(AktStift.Tool, stGravierer)); }
  std::string WidthText() const { return StiftWidthText(AktStift.Breite); }
  // The colour swatch and the pattern list only mean something for the pen tool.
  bool ColourVisible() const { return Tool() == stStift && !List.Renaming(); }
  // Refills the rows when they show another tool's sets than AktStift's.
  void SyncListTool();
  TStiftTool RowsTool() const { return rowsTool_; }

  // ---- changes by the user: each returns the Tag for OnZuweisen ----
  // 4 + tool. The milling cutter paints grey and the engraver white, both solid.
  int ChooseTool(TStiftTool tool);
  int SetColour(TColor c);                      // 1
  int SetWidthText(const std::string& text);    // 2: round(number * 50), held to 0 ... 10 mm
  int SetPattern(int index);                    // 3
  int SelectRow(int row);                       // 10: AktStift becomes a copy; -1 for no row

  enum class TAddResult { InvalidWidth, Corrected, Added };
  // Add: the width typed (x 50, rounded); outside 0 ... 10 mm it is corrected
  // (Corrected: the caller warns, the set is added all the same). The set of
  // AktStift's colour, pattern and tool is named by the tool word and the
  // width, goes first into the list and its row opens for renaming.
  TAddResult Add(const std::string& widthText);

 private:
  TStiftTool rowsTool_ = stStift;
};
