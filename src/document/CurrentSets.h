// SPDX-License-Identifier: GPL-3.0-or-later
// TCurrentSets: the pen, fill and font attributes the side panels show, which
// new objects receive. The window keeps one; each change the pen, fill or font
// box makes lands here and is handed to the current panel, whose own sets the
// creating tools read (a panel keeps its sets when another one is shown).
#pragma once

#include "document/Frontplatte.h"
#include "foundation/Signal.h"
#include "objects/Bauteil.h"

struct TCurrentSets {
  // New sets: a 0-width black solid pen, a solid black fill with a white
  // gradient colour; text in Arial (SHX "DIN1451") 4 mm high.
  TCurrentSets() {
    Font.FontName = "Arial";
    Font.SHXFontname = "DIN1451";
    Font.FontHoehe = 200;
    Font.FontSHX = false;
  }

  TStiftParams Stift;
  TFuellparams Fuellung;
  TFontParams Font;

  // The panel's sets for new objects become copies of these; the font goes
  // with the pen and the fill.
  void CopyTo(TPlatine& p) const {
    p.StiftParams = Stift;
    p.FuellParams = Fuellung;
    p.FontParams = Font;
    p.FontParams.Stift = Stift;
    p.FontParams.Fuellung = Fuellung;
  }
  // A box changed a set: the panel takes the sets, the listeners hear it, and
  // the panel's selection takes the `which` attributes (TAttribut bits) as one
  // undo step; nothing is applied for 0 or without a selection.
  void Assign(TPlatine& p, std::uint32_t which) {
    CopyTo(p);
    OnChanged();
    if (which) p.ApplyAttributes(p.AttributeChangeOf(which));
  }
  // A box changed a set: the window copies the sets to the current panel.
  TSignal<> OnChanged;
};
