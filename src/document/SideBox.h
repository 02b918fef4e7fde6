// SPDX-License-Identifier: GPL-3.0-or-later
// The five boxes of the main window's side panel and the rule by which a new
// selection picks one. The tags are the buttons' Tag values.
#pragma once

#include <optional>

class TPlatine;

enum class TSideBox { Stift = 1, Fuell = 2, Symbol = 3, Ansicht = 4, Font = 5 };

// The box the side panel should switch to after the selection of `panel`
// changed while `shown` is showing; none when it stays. Only a single selected
// object switches: a text label selects the font box; a line, scale or
// dimension the pen box; anything else the pen box unless the fill box or the
// library is showing (the user is applying those to one object after another).
std::optional<TSideBox> SideBoxForSelection(const TPlatine& panel, TSideBox shown);
