// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/canvas/StrokeSteps.h"

#include <algorithm>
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

void KeepRunsNear(std::vector<TPoint>& d, std::vector<int>& counts, const TRect& w) {
  auto meets = [&w](TPoint a, TPoint b) {
    return std::max(a.X, b.X) >= w.Left && std::min(a.X, b.X) <= w.Right && std::max(a.Y, b.Y) >= w.Top &&
           std::min(a.Y, b.Y) <= w.Bottom;
  };
  std::vector<TPoint> out;
  std::vector<int> outCounts;
  bool cut = false;
  std::size_t start = 0;
  for (int c : counts) {
    const TPoint* p = d.data() + start;
    start += std::size_t(c);
    bool away = false;
    for (int i = 0; i + 1 < c && !away; ++i) away = !meets(p[i], p[i + 1]);
    // The stroker joins a closed polyline where it closes, with numbers of
    // its own: a loop closing in the window is stroked whole.
    if (!away || (c > 2 && p[0] == p[c - 1] && meets(p[0], p[0]))) {
      out.insert(out.end(), p, p + c);
      outCounts.push_back(c);
      continue;
    }
    cut = true;
    const int n = c;
    auto emit = [&](int from, int to) {
      out.insert(out.end(), p + from, p + to + 1);
      outCounts.push_back(to - from + 1);
    };
    int run = -1;
    for (int i = 0; i + 1 < n; ++i) {
      if (meets(p[i], p[i + 1])) {
        if (run < 0) run = i;
      } else if (run >= 0) {
        emit(run, i);
        run = -1;
      }
    }
    if (run >= 0) emit(run, n - 1);
  }
  if (!cut) return;
  d.swap(out);
  counts.swap(outCounts);
}
