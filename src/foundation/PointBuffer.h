// SPDX-License-Identifier: GPL-3.0-or-later
// TPointBuffer: the integer polylines (logical units) one paint, region, hit
// test or plot pass builds from an object. The caller owns the buffer, so an
// object keeps no point state of its own: two passes over the same object, on
// two threads with their own canvases, write nothing the other reads.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/Geometry.h"

struct TPointBuffer {
  std::vector<TPoint> Points;
  std::vector<int> Counts;  // points of each polyline, in order

  void Clear() {
    Points.clear();
    Counts.clear();
  }
  bool Empty() const { return Counts.empty(); }
  int Polys() const { return static_cast<int>(Counts.size()); }
  // Closes the polyline begun at `start` (an index into Points), if it got points.
  void EndPolyline(std::size_t start) {
    if (Points.size() > start) Counts.push_back(static_cast<int>(Points.size() - start));
  }
  void Append(const TPointBuffer& o) {
    Points.insert(Points.end(), o.Points.begin(), o.Points.end());
    Counts.insert(Counts.end(), o.Counts.begin(), o.Counts.end());
  }
};

// An empty buffer lent for the life of this value from the calling thread's
// spares, given back (emptied) when it ends. Passes nest (a bounds query
// inside a hit test), so each takes its own; the spares keep their capacity,
// so a paint of many objects allocates once rather than once per object.
class TScratchPoints {
 public:
  TScratchPoints();
  ~TScratchPoints();
  TScratchPoints(const TScratchPoints&) = delete;
  TScratchPoints& operator=(const TScratchPoints&) = delete;
  TPointBuffer& operator*() { return *buf_; }
  TPointBuffer* operator->() { return buf_; }
  TPointBuffer& Get() { return *buf_; }

 private:
  TPointBuffer* buf_;
};
