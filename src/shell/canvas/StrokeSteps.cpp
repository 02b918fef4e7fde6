// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/canvas/StrokeSteps.h"

#include <cstddef>
#include <cstdint>

void MergeEqualSteps(std::vector<TPoint>& d, std::vector<int>& counts) {
  std::size_t out = 0, in = 0;
  for (int& c : counts) {
    const std::size_t first = out;
    // The step the last kept segment is made of; 64-bit, as device points may
    // lie anywhere in the int range.
    std::int64_t sx = 0, sy = 0;
    for (int k = 0; k < c; ++k, ++in) {
      const TPoint p = d[in];
      if (out > first) {
        const TPoint b = d[out - 1];
        const std::int64_t dx = std::int64_t(p.X) - b.X, dy = std::int64_t(p.Y) - b.Y;
        if (out >= first + 2 && dx == sx && dy == sy) {
          d[out - 1] = p;  // the run goes on: its end moves
          continue;
        }
        sx = dx;
        sy = dy;
      }
      d[out++] = p;
    }
    c = int(out - first);
  }
  d.resize(out);
}
