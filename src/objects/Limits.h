// SPDX-License-Identifier: GPL-3.0-or-later
// The one set of limits of stored objects. The readers refuse a record that
// breaks them; every way of making or changing an object (dialogs, builders,
// transforms, attribute commands) keeps inside them, so whatever the program
// saves it opens again. A new reader or creation path takes its numbers here.
#pragma once

#include <algorithm>
#include <cmath>

#include "foundation/Geometry.h"

namespace Limits {

// Every stored coordinate (nodes, centres, creation points), world units:
// 20 m, far beyond any panel, and small enough that no integer of the drawing
// pipeline overflows.
inline constexpr Extended MaxCoord = 1e6L;
// Where objects are made and moved: outer bounds within ±600 mm, the largest
// panel. Moves stop at it; everything in it is far inside MaxCoord.
inline constexpr Extended WorkArea = 30000;
// The largest size a dialog makes (a polygon's or cut-out's width): 600 mm.
inline constexpr Extended MaxObjectSize = 30000;
// The smallest radius or size a dialog takes: 0.01 mm, half a world unit.
inline constexpr Extended MinObjectSize = 0.5L;
// Pen width, whole world units: 0 ... 600 mm. Readers refuse more; anything
// that widens a pen (scaling, attribute sets) stops here.
inline constexpr Extended MaxPenWidth = 30000;
// A hole's diameter as stored.
inline constexpr Extended MaxDiameter = MaxCoord;
// Nodes of one outline.
inline constexpr int MaxNodes = 1000;
// Groups inside groups; readers stop deeper records, grouping refuses to nest deeper.
inline constexpr int MaxGroupDepth = 32;

static_assert(WorkArea + MaxObjectSize * 2 < MaxCoord, "what a dialog makes and a move places must be storable");

inline bool CoordOk(Extended v) { return std::isfinite(v) && std::fabs(v) <= MaxCoord; }
inline bool PointOk(const TWorldPoint& p) { return CoordOk(p.X) && CoordOk(p.Y); }
inline bool PenWidthOk(Extended w) { return w >= 0 && w <= MaxPenWidth; }
// NaN becomes 0.
inline Extended ClampPenWidth(Extended w) { return w >= 0 ? std::min(w, MaxPenWidth) : 0; }

}  // namespace Limits
