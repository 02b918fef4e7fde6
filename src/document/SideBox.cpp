// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/SideBox.h"

#include <cstring>

#include "document/Frontplatte.h"

std::optional<TSideBox> SideBoxForSelection(const TPlatine& panel, TSideBox shown) {
  if (panel.SelectionCount() != 1) return std::nullopt;
  const TBauteil* b = panel.Markierte.front();
  const char* cls = b->ClassName();
  // Exactly these classes, not their descendants: their look is their pen.
  for (const char* penFirst : {"TLinie", "TScale", "TBemassung"})
    if (std::strcmp(cls, penFirst) == 0) return TSideBox::Stift;
  // Every text label and its descendants keep the text kind code.
  if (b->Typ == TypText) return TSideBox::Font;
  if (shown == TSideBox::Fuell || shown == TSideBox::Symbol) return std::nullopt;
  return TSideBox::Stift;
}
