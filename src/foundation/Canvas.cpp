// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Canvas.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void Canvas::SetMapMode(TMapMode m) { map_.Mode = m; }
void Canvas::SetWindowOrg(int x, int y) { map_.WindowOrg = {x, y}; }
void Canvas::SetWindowExt(int w, int h) {
  if (map_.Mode == TMapMode::Text || w == 0 || h == 0) return;
  map_.WindowExt = {w, h};
}
void Canvas::SetViewportOrg(int x, int y) { map_.ViewportOrg = {x, y}; }
void Canvas::SetViewportExt(int w, int h) {
  if (map_.Mode == TMapMode::Text || w == 0 || h == 0) return;
  if (map_.Mode == TMapMode::Isotropic) {
    // Isotropic: shrink one viewport extent so both axes get the same scale.
    double sx = double(w) / map_.WindowExt.X, sy = double(h) / map_.WindowExt.Y;
    if (std::fabs(sx) > std::fabs(sy)) w = int(std::lround(map_.WindowExt.X * std::fabs(sy) * (sx < 0 ? -1 : 1)));
    else if (std::fabs(sy) > std::fabs(sx)) h = int(std::lround(map_.WindowExt.Y * std::fabs(sx) * (sy < 0 ? -1 : 1)));
  }
  map_.ViewportExt = {w, h};
}
void Canvas::SetMapping(const TMapping& m) { map_ = m; }

double Canvas::ScaleX() const {
  return map_.Mode == TMapMode::Text ? 1.0 : double(map_.ViewportExt.X) / map_.WindowExt.X;
}
double Canvas::ScaleY() const {
  return map_.Mode == TMapMode::Text ? 1.0 : double(map_.ViewportExt.Y) / map_.WindowExt.Y;
}

int Canvas::DevicePenWidth() const {
  if (Pen.Width <= 0) return 1;
  double w = double(Pen.Width) * std::fabs(ScaleX());
  if (!(w < 1e6)) return 1000000;  // also catches NaN from a broken mapping
  return std::max(1, int(Round(w)));
}

// Half away from zero, as the device mapping of the platform rounds. Done by
// hand: the library call costs more than the mapping itself on dense curves.
static inline std::int32_t RoundHalfAway(double v) {
  v = v < 0 ? v - 0.5 : v + 0.5;
  if (!(v > -2147483648.0 && v < 2147483648.0)) return v < 0 ? INT32_MIN : v > 0 ? INT32_MAX : 0;
  return std::int32_t(v);
}

TPoint Canvas::LPtoDP(TPoint p) const {
  LPtoDP(&p, 1);
  return p;
}

TPoint Canvas::DPtoLP(TPoint p) const {
  DPtoLP(&p, 1);
  return p;
}

void Canvas::LPtoDP(TPoint* pts, int n) const {
  const double sx = ScaleX(), sy = ScaleY();
  const double ox = double(map_.ViewportOrg.X) - double(map_.WindowOrg.X) * sx;
  const double oy = double(map_.ViewportOrg.Y) - double(map_.WindowOrg.Y) * sy;
  int i = 0;
#if defined(__SSE2__)
  // Both coordinates of a point at once, with the same operations in the same
  // order: x * s + o, then half away from zero and truncation. A point beyond
  // the int range (or NaN) takes the scalar way below. Every point of every
  // figure passes here, once per band of a banded picture.
  const __m128d scale = _mm_set_pd(sy, sx), offset = _mm_set_pd(oy, ox);
  const __m128d half = _mm_set1_pd(0.5), sign = _mm_set1_pd(-0.0);
  const __m128d lo = _mm_set1_pd(-2147483648.0), hi = _mm_set1_pd(2147483648.0);
  for (; i < n; ++i) {
    const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pts + i));
    __m128d v = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(p), scale), offset);
    v = _mm_add_pd(v, _mm_or_pd(half, _mm_and_pd(v, sign)));
    // Both inside (lo, hi); false for NaN.
    if (_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(v, lo), _mm_cmplt_pd(v, hi))) != 3) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pts + i), _mm_cvttpd_epi32(v));
  }
#endif
  for (; i < n; ++i) pts[i] = {RoundHalfAway(pts[i].X * sx + ox), RoundHalfAway(pts[i].Y * sy + oy)};
}

void Canvas::DPtoLP(TPoint* pts, int n) const {
  const double sx = ScaleX(), sy = ScaleY();
  for (int i = 0; i < n; ++i)
    pts[i] = {RoundHalfAway((double(pts[i].X) - map_.ViewportOrg.X) / sx + map_.WindowOrg.X),
              RoundHalfAway((double(pts[i].Y) - map_.ViewportOrg.Y) / sy + map_.WindowOrg.Y)};
}

void Canvas::LineTo(int x, int y) {
  TPoint to{x, y};
  DrawLine(pos_, to);
  pos_ = to;
}
