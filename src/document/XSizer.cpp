// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/XSizer.h"

#include <algorithm>
#include <cmath>

TSizer::TSizer(TWorldRect frame, TWorldRect outer, int handleSize)
    : frame_(frame), outer_(outer), size_(std::max(1, handleSize)) {
  NormalizeRect(frame_);
  NormalizeRect(outer_);
  outer_ = UnionRect(outer_, frame_);
  corners_ = {TWorldPoint{frame_.Left, frame_.Top}, {frame_.Right, frame_.Top}, {frame_.Right, frame_.Bottom},
              {frame_.Left, frame_.Bottom}};
}

TSizer::Handles TSizer::HandleRects() const {
  const TRect r = RoundRect(outer_);
  const int hs = size_, h2 = hs / 2;
  const int cx = r.Left + (r.Right - r.Left) / 2, cy = r.Top + (r.Bottom - r.Top) / 2;
  return {{
      {r.Left - hs, r.Top - hs, r.Left, r.Top},         {r.Right, r.Top - hs, r.Right + hs, r.Top},
      {r.Right, r.Bottom, r.Right + hs, r.Bottom + hs}, {r.Left - hs, r.Bottom, r.Left, r.Bottom + hs},
      {cx - h2, r.Top - hs, cx - h2 + hs, r.Top},       {cx - h2, r.Bottom, cx - h2 + hs, r.Bottom + hs},
      {r.Right, cy - h2, r.Right + hs, cy - h2 + hs},   {r.Left - hs, cy - h2, r.Left, cy - h2 + hs},
  }};
}

int TSizer::HandleAt(TWorldPoint w) const {
  const Handles h = HandleRects();
  auto in = [&](int n) {
    const TRect& r = h[std::size_t(n - 1)];
    return w.X >= r.Left && w.X <= r.Right && w.Y >= r.Top && w.Y <= r.Bottom;
  };
  int hit = 0;
  for (int n : {1, 2, 3, 4, 5, 6, 8, 7})
    if (in(n)) hit = n;
  return hit;
}

TWorldRect TSizer::Sized(const TWorldRect& rect, int h, TWorldPoint to, bool proportional, TWorldPoint panel,
                         Extended minSize) {
  const Extended L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
  const Extended W = R - L, H = B - T;
  const Extended x = to.X, y = to.Y;
  TWorldRect n = rect;
  if (proportional) {
    const TWorldPoint c{(L + R) / 2, (T + B) / 2};
    TWorldPoint ref{R, B};
    if (h == 5 || h == 6) ref = {c.X, T};
    else if (h == 7 || h == 8) ref = {L, c.Y};
    const Extended d = Distance(c, ref);
    if (d == 0) return rect;
    const Extended f = Distance(c, to) / d;
    n = {Extended(Round(c.X - W * f / 2)), Extended(Round(c.Y - H * f / 2)), Extended(Round(c.X + W * f / 2)),
         Extended(Round(c.Y + H * f / 2))};
  } else {
    auto r = [](Extended v) { return Extended(Round(v)); };
    switch (h) {
      case 1:
      case 2:
      case 3:
      case 4: {
        if (H == 0 || W == 0) return rect;
        const bool fromBottom = h == 1 || h == 2;
        const Extended k = std::fabs((fromBottom ? B : T) - y) / H;
        if (h == 1 || h == 4) n.Left = r(R - W * k);
        else n.Right = r(L + W * k);
        if (fromBottom) n.Top = r(B - H * k);
        else n.Bottom = r(T + H * k);
        break;
      }
      case 5: n.Top = r(B - std::fabs(B - y)); break;
      case 6: n.Bottom = r(T + std::fabs(T - y)); break;
      case 7: n.Right = r(L + std::fabs(L - x)); break;
      case 8: n.Left = r(R - std::fabs(R - x)); break;
      default: return rect;
    }
  }
  // Each side stays inside the panel or does not move.
  const bool sides = (n.Left > 0 || n.Left == L) && (n.Top > 0 || n.Top == T) &&
                     (n.Right < panel.X || n.Right == R) && (n.Bottom < panel.Y || n.Bottom == B);
  const Extended nw = std::fabs(n.Right - n.Left), nh = std::fabs(n.Bottom - n.Top);
  const bool size = (nw >= minSize || nw >= std::fabs(W)) && (nh >= minSize || nh >= std::fabs(H));
  if (!sides || !size) return rect;
  NormalizeRect(n);
  return n;
}

Extended TSizer::SnapAngle(Extended a, Extended step, bool snapping) {
  if (!snapping || !(step > 0)) return a;
  return Trunc(a / step) * step;
}

Extended TSizer::AllowedTurn(Extended angle, Extended limit) const {
  if (angle == 0) return 0;
  const TWorldPoint c = Centre();
  for (const TWorldPoint& p : corners_) {
    const TWorldPoint q = RotatePoint(p, c, angle);
    if (q.X < 0 || q.X > limit || q.Y < 0 || q.Y > limit) return 0;
  }
  return angle;
}

void TSizer::Turn(Extended angle) {
  const TWorldPoint c = Centre();
  for (TWorldPoint& p : corners_) p = RotatePoint(p, c, angle);
}
