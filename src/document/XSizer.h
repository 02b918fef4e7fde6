// SPDX-License-Identifier: GPL-3.0-or-later
// TSizer: the selection frame's geometry. Eight handles sit just outside the
// selection's rectangle; dragging one sizes the rectangle (corner handles keep
// the aspect ratio about the opposite corner, edge handles move one side) or,
// in the rotate mode, turns the frame about its centre in steps of an angle.
// Plain geometry: the select tool asks it and applies the result to the
// selection; nothing here touches the panel.
#pragma once

#include <array>

#include "foundation/Geometry.h"

class TSizer {
 public:
  // Handles by number: 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left,
  // 5 top centre, 6 bottom centre, 7 right centre, 8 left centre. 0 is none.
  using Handles = std::array<TRect, 8>;

  // `frame`: the selection's core rectangle, which sizing and rotation work
  // on; `outer`: what the handles surround (the frame grown by the pen's
  // margin); `handleSize` in world units. All world units.
  TSizer(TWorldRect frame, TWorldRect outer, int handleSize);

  const TWorldRect& Frame() const { return frame_; }
  // Handle n (1 ... 8) as a world rectangle, index n - 1.
  Handles HandleRects() const;
  // The handle under a world point: 1, 2, 3, 4 (a later one wins), then 5 and 6
  // win over those, then 8, and 7 over all. 0 for none.
  int HandleAt(TWorldPoint w) const;

  // ---- sizing ----
  // The frame when handle `h` is dragged to the snapped point `to`, or `rect`
  // itself when the move is refused: a side may leave the panel (0 ... panel)
  // only if it does not move, and width and height may not fall below
  // `minSize` unless they grow. Proportional scales about the centre.
  static TWorldRect Sized(const TWorldRect& rect, int h, TWorldPoint to, bool proportional,
                          TWorldPoint panel, Extended minSize);

  // ---- rotating ----
  // Angle of a point seen from the frame's centre (radians), rounded down to
  // a multiple of `step` while snapping.
  TWorldPoint Centre() const { return RectCenter(frame_); }
  static Extended SnapAngle(Extended a, Extended step, bool snapping);
  // A rotation by `angle` about the centre is refused (0) when a corner of the
  // frame would leave 0 ... `limit` on either axis.
  Extended AllowedTurn(Extended angle, Extended limit) const;
  // Turns the frame's corners (kept for the next AllowedTurn).
  void Turn(Extended angle);
  const std::array<TWorldPoint, 4>& Corners() const { return corners_; }

 private:
  TWorldRect frame_, outer_;
  int size_;
  std::array<TWorldPoint, 4> corners_;
};
