// SPDX-License-Identifier: GPL-3.0-or-later
// Fewer vertices for Qt's wide-pen stroker. A smoothed curve mapped to device
// pixels is mostly runs of equal unit steps; the stroker pays for every vertex
// (offset lines, a join test with two arc tangents), though a straight run of
// equal steps strokes to the same pixels as its two ends joined by one line.
#pragma once

#include <vector>

#include "foundation/Geometry.h"

// Drops, per polyline, each point that lies in the middle of two equal steps
// (b - a == c - b), in place; `counts` shrink to match. Ends, turns and
// unequal steps stay, so every remaining segment keeps its exact direction.
void MergeEqualSteps(std::vector<TPoint>& d, std::vector<int>& counts);
