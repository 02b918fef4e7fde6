// SPDX-License-Identifier: GPL-3.0-or-later
// The panel commands that make and dissolve groups and combinations, and those
// that insert a built object. They keep the paint order: a new group lands on
// top with its members in their old order; dissolving puts the members back at
// the group's place. Each is one change scope (one undo step).
#pragma once

#include <memory>

#include "foundation/Geometry.h"

class TBauteil;
class TPlatine;
struct TAutoPolygonSettings;

// Each takes an undo snapshot first and ends with OnMyClick, OnNeuesBauteil and
// UpdateSizer; with nothing to do they change nothing and take no snapshot.
// A new group that would nest deeper than Limits::MaxGroupDepth is refused (a beep).
void GroupSelection(TPlatine& p);
// Needs CanCombineSelection. The members take the first one's pen and fill.
void CombineSelection(TPlatine& p);
// Dissolves the first selected top-level group of any kind (paint order).
void Ungroup(TPlatine& p);
// Dissolves the first selected top-level combination.
void Uncombine(TPlatine& p);

bool CanUngroup(const TPlatine& p);            // exactly one selected, a group
bool CanCombineSelection(const TPlatine& p);   // two or more, all combinable
bool IsCombinationSelected(const TPlatine& p); // exactly one selected, a combination

// Places a built cut-out (or any new group) with its top-left corner at
// `topLeft`: snapshot, appended on top, the only selected object, repainted.
TBauteil* InsertCutout(TPlatine& p, std::unique_ptr<TBauteil> cutout, TWorldPoint topLeft);
// Builds the regular polygon of `s` with the panel's pen and fill: appended on
// top and made the only selected object.
TBauteil* InsertAutoPolygon(TPlatine& p, const TAutoPolygonSettings& s);
