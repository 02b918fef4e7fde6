// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/FontEngine.h"

#include "foundation/Stream.h"

std::int32_t FontEngine::TextWidth(const TFont& font, const std::string& utf8) {
  std::int32_t w = 0;
  for (char32_t ch : Utf8ToCodePoints(utf8)) w += CharWidth(font, ch);
  return w;
}

namespace {

// Outline points are y-up from the pen position; the layout is y-down.
TPoint Place(const TGlyphPoint& p, double penX, TPoint origin) {
  return {Round(origin.X + penX + p.X), Round(origin.Y - p.Y)};
}

void AppendPoint(std::vector<TPoint>& poly, TPoint p) {
  if (poly.empty() || !(poly.back() == p)) poly.push_back(p);
}

}  // namespace

TPolyPolygon FontEngine::TextOutline(const TFont& font, const std::string& utf8, TPoint origin,
                                     double curveStep) {
  if (!(curveStep > 0.001)) curveStep = 0.001;  // a step that never ends the loop is refused
  TPolyPolygon result;
  double penX = 0;
  for (char32_t ch : Utf8ToCodePoints(utf8)) {
    const TGlyphOutline g = GlyphOutline(font, ch);
    for (const TGlyphContour& c : g.Contours) {
      std::vector<TPoint> poly;
      TGlyphPoint cur = c.Start;
      AppendPoint(poly, Place(cur, penX, origin));
      auto quad = [&](TGlyphPoint p0, TGlyphPoint p1, TGlyphPoint p2) {
        for (double t = curveStep; t < 1; t += curveStep) {
          const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), d = t * t;
          AppendPoint(poly, Place({a * p0.X + b * p1.X + d * p2.X, a * p0.Y + b * p1.Y + d * p2.Y}, penX, origin));
        }
        AppendPoint(poly, Place(p2, penX, origin));
      };
      for (const TGlyphCurve& curve : c.Curves) {
        const auto& pts = curve.Points;
        switch (curve.Kind) {
          case TGlyphCurveKind::Line:
            for (const TGlyphPoint& p : pts) AppendPoint(poly, Place(p, penX, origin));
            if (!pts.empty()) cur = pts.back();
            break;
          case TGlyphCurveKind::QSpline:
            if (pts.size() == 1) {  // a spline of its end point alone is a line
              AppendPoint(poly, Place(pts[0], penX, origin));
              cur = pts[0];
            }
            for (std::size_t j = 0; j + 1 < pts.size(); ++j) {
              const TGlyphPoint end = j + 2 == pts.size()
                                          ? pts[j + 1]
                                          : TGlyphPoint{(pts[j].X + pts[j + 1].X) / 2, (pts[j].Y + pts[j + 1].Y) / 2};
              quad(cur, pts[j], end);
              cur = end;
            }
            break;
          case TGlyphCurveKind::CSpline:
            for (std::size_t j = 0; j + 2 < pts.size(); j += 3) {
              const TGlyphPoint p0 = cur, p1 = pts[j], p2 = pts[j + 1], p3 = pts[j + 2];
              for (double t = curveStep; t < 1; t += curveStep) {
                const double u = 1 - t, a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
                AppendPoint(poly, Place({a * p0.X + b * p1.X + d * p2.X + e * p3.X,
                                         a * p0.Y + b * p1.Y + d * p2.Y + e * p3.Y}, penX, origin));
              }
              AppendPoint(poly, Place(p3, penX, origin));
              cur = p3;
            }
            break;
        }
      }
      if (poly.size() > 1 && poly.back() == poly.front()) poly.pop_back();
      if (poly.size() >= 3) result.push_back(std::move(poly));
    }
    penX += CharWidth(font, ch);
  }
  return result;
}
