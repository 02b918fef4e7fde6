// SPDX-License-Identifier: GPL-3.0-or-later
// The fill box's rules: the saved fill sets ("Settings/Fuellung.ini"), the
// twelve-item style list over brush style and gradient style, the two colours
// and their swap, and what a change applies to the selection. The fill box
// widget only maps its controls to TFuellModel.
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

// "Settings/Fuellung.ini" of the user folder.
std::string FuellSetsFilePath();

// Fuellliste: the saved fill sets, in list order.
struct TFuellSets {
  std::vector<TFuellparams> Sets;
  // Section "Fuellung" key "Anzahl", then "Fuellung0", "Fuellung1", ...; style
  // ordinals are held to their ranges; a missing gradient colour is silver.
  void Load(const IniFile& ini);
  bool Save(IniFile& ini, const std::function<void(int)>& progress = {}) const;
};

// The style list: 0 ... 7 are the brush styles without a gradient, 8 ... 11
// the four gradients over a solid brush.
inline constexpr int kFuellStyleCount = 12;
int FuellStyleIndex(const TFuellparams& set);
void SetFuellStyleIndex(TFuellparams& set, int index);

// What a Tag of the fill box changed, as TAttribut bits for the selection:
// 0 (the list, the swap button, the box) all four, 1 both colours, 2 both
// styles, 3 the gradient colour; nothing for any other Tag.
std::uint32_t FuellTagAttributes(int tag);
// The main window's answer to a change in the fill box: the current fill (and
// the font's fill) become `fill`, the panel's sets follow, and the selection
// takes what `tag` changed as one undo step.
void ApplyFuellChange(TCurrentSets& sets, TPlatine& panel, const TFuellparams& fill, int tag);

class TFuellModel {
 public:
  explicit TFuellModel(TFuellSets& sets);

  TFuellSets& Fuellliste;
  TFuellparams AktFuellung;  // the set shown and edited
  TSavedSetList<TFuellparams> List;  // every saved set

  int StyleIndex() const { return FuellStyleIndex(AktFuellung); }
  // "No fill" has no colour to show; only a gradient has a second one to swap.
  bool ColourVisible() const { return AktFuellung.Style != bsClear; }
  bool GradientVisible() const { return AktFuellung.VerlaufStyle != fsEinfach; }

  // ---- changes by the user: each returns the Tag for OnZuweisen ----
  int SetStyle(int index);            // 2
  int SetColour(TColor c);            // 1
  int SetGradientColour(TColor c);    // 3
  int SwapColours();                  // 0
  int SelectRow(int row);             // 0: AktFuellung becomes a copy; -1 for no row
  // Add: a copy of AktFuellung named "new brush" goes first into the list and
  // its row opens for renaming.
  void Add();
};
