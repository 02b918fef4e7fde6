// SPDX-License-Identifier: GPL-3.0-or-later
// Objects the output tests build their panels of.
#pragma once

#include <memory>

#include "document/Frontplatte.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Rechteck.h"

// A rectangle through the four corners of `r` (world units), drawn or machined.
inline TRechteck* AddRect(TPlatine& p, TWorldRect r, Extended width, TStiftTool tool) {
  auto x = std::make_unique<TRechteck>();
  for (TWorldPoint q : {TWorldPoint{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}})
    x->AddNode(q);
  x->SetStiftBreite(width);
  x->SetStiftTool(tool);
  return static_cast<TRechteck*>(p.AddObject(std::move(x)));
}

inline std::unique_ptr<TBohrung> Hole(TWorldPoint at, Extended d) {
  auto h = std::make_unique<TBohrung>();
  h->Mittelpunkt = at;
  h->Durchmesser = d;
  return h;
}
