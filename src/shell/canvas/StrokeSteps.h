// SPDX-License-Identifier: GPL-3.0-or-later
// Fewer vertices for Qt's wide-pen stroker, which pays for every vertex
// (offset lines, a join test with two arc tangents) even where the clip shows
// nothing of it. A smoothed curve mapped to device pixels is mostly runs of
// equal unit steps, and a straight run strokes to the same pixels as its two
// ends joined by one line; a band of a picture shows a part of each curve.
#pragma once

#include <vector>

#include "foundation/Geometry.h"

// Drops, per polyline, each point that lies in the middle of two equal steps
// (b - a == c - b), in place; `counts` shrink to match. Ends, turns and
// unequal steps stay, so every remaining segment keeps its exact direction.
void MergeEqualSteps(std::vector<TPoint>& d, std::vector<int>& counts);

// Keeps, per polyline, only the runs of segments whose box meets `window`
// (device pixels, edges included); each run becomes a polyline of its own. A
// closed polyline (last point = first) that closes inside the window stays
// whole. With the window the clip grown by the pen's reach, a stroke in copy
// mode lights the same pixels inside the clip: cuts lie where the pen cannot
// reach into it.
void KeepRunsNear(std::vector<TPoint>& d, std::vector<int>& counts, const TRect& window);
