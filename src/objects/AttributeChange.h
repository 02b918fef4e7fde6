// SPDX-License-Identifier: GPL-3.0-or-later
// One change of pen, fill or font attributes for the objects of a selection:
// which attributes are set, their values, and whether text labels take pen and
// fill. The panel hands it to each selected object's ApplyAttributeChange; a
// group passes it on to its members, so the command itself holds no state.
#pragma once

#include <algorithm>
#include <cstdint>

#include "objects/Bauteil.h"

enum TAttribut : std::uint32_t {
  atStiftBreite = 1u << 0,
  atStiftFarbe = 1u << 1,
  atStiftPattern = 1u << 2,
  atStiftTool = 1u << 3,
  atBrushFarbe = 1u << 4,
  atBrushStyle = 1u << 5,
  atVerlaufFarbe = 1u << 6,
  atVerlaufStyle = 1u << 7,
  atFontName = 1u << 8,
  atFontHoehe = 1u << 9,
  atFontFarbe = 1u << 10,  // the font set's pen colour
  atFontStyle = 1u << 11,
  atFontSHX = 1u << 12,
  atSHXFontname = 1u << 13,
  atFontParams = 1u << 14,  // the whole font set at once (ApplyFontParams)

  atStift = atStiftBreite | atStiftFarbe | atStiftPattern | atStiftTool,
  atFuellung = atBrushFarbe | atBrushStyle | atVerlaufFarbe | atVerlaufStyle,
};

struct TAttributeChange {
  std::uint32_t Which = 0;  // TAttribut bits
  TStiftParams Stift;
  TFuellparams Fuellung;
  TFontParams Font;
  // Whether text labels take the pen and fill attributes of this change. A
  // change of several kinds of objects gives them to the other objects only.
  bool TextTakesPenFill = true;

  // The `which` attributes set to these values. Texts take pen and fill when
  // the change sets nothing of them but the tool.
  static TAttributeChange Of(std::uint32_t which, const TStiftParams& stift, const TFuellparams& fuellung,
                             const TFontParams& font) {
    TAttributeChange c;
    c.Which = which;
    c.Stift = stift;
    c.Fuellung = fuellung;
    c.Font = font;
    c.TextTakesPenFill = (which & (atStift | atFuellung) & ~std::uint32_t(atStiftTool)) == 0;
    return c;
  }

  bool Sets(std::uint32_t attribute) const { return (Which & attribute) != 0; }
  // Stored values beyond the last enumerator become the last one.
  TStiftPattern Pattern() const { return TStiftPattern(std::min<int>(Stift.Pattern, ptClear)); }
  TStiftTool Tool() const { return TStiftTool(std::min<int>(Stift.Tool, stGravierer)); }
  TBrushStyle BrushStyle() const { return TBrushStyle(std::min<int>(Fuellung.Style, bsDiagCross)); }
  TFarbStil VerlaufStyle() const { return TFarbStil(std::min<int>(Fuellung.VerlaufStyle, fsDiagonal2)); }
};
