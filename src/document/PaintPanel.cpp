// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PaintPanel.h"

#include <algorithm>
#include <cmath>

#include "document/Frontplatte.h"
#include "foundation/Region.h"

namespace {
// Grid lines per direction beyond which a paint stops (far beyond any screen).
constexpr int kMaxGridLines = 100000;

TWorldRect Grow(TWorldRect r, Extended n) {
  NormalizeRect(r);
  return {r.Left - n, r.Top - n, r.Right + n, r.Bottom + n};
}

// What an object's bounds must meet for it to be painted: its paint bounds and
// a margin, in logical units.
TRect CullBox(TBauteil& b) { return SafeRoundRect(Grow(b.GetPaintBounds(), 20)); }

// Logical rectangle to device pixels, normalised.
TRect ToDevice(const Canvas& c, const TRect& lr) {
  const TPoint a = c.LPtoDP(TPoint{lr.Left, lr.Top}), b = c.LPtoDP(TPoint{lr.Right, lr.Bottom});
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

void Intersect(TRect& r, const TRect& with) {
  r.Left = std::max(r.Left, with.Left);
  r.Top = std::max(r.Top, with.Top);
  r.Right = std::min(r.Right, with.Right);
  r.Bottom = std::min(r.Bottom, with.Bottom);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
}

void PaintGrid(Canvas& c, const TPlatine& p, double zoom) {
  const Extended f = p.Fangraster;
  Extended step = (f > 0 && std::isfinite(f)) ? f : TPlatine::DefaultFangraster;
  // Lines at least 5 pixels apart. A zoom that is not a positive number
  // thins as the smallest zoom does, so the loop ends.
  const double z = zoom >= 0.5 ? zoom : 0.5;
  while (step * z < 250) step *= 2;
  c.Pen = TPen{p.RasterFarbe, 0, TPenStyle::Solid, TPenMode::Copy};

  // Lines through the origin every `step`, one beyond each edge. Lines outside
  // the clip box are skipped rather than drawn and clipped, so an origin far
  // off the panel costs nothing.
  const TRect clip = c.ClipRect();
  auto lines = [&](Extended origin, Extended extent, Extended clipLo, Extended clipHi, auto draw) {
    const Extended lo = std::max<Extended>(clipLo, 0) - step, hi = std::min<Extended>(clipHi, extent) + step;
    // Forward: k = 1, 2, ... while the previous line (origin first) lay before the far edge.
    Extended k0 = std::max<Extended>(1, std::ceil((lo - origin) / step));
    int n = 0;
    for (Extended k = k0; n < kMaxGridLines; k += 1, ++n) {
      const Extended prev = k == 1 ? origin : origin + (k - 1) * step;
      const Extended v = origin + k * step;
      if (!(prev < extent) || v > hi) break;
      draw(v);
    }
    // Backward: k = 0, 1, ... while the previous line lay beyond the near edge.
    k0 = std::max<Extended>(0, std::ceil((origin - hi) / step));
    n = 0;
    for (Extended k = k0; n < kMaxGridLines; k += 1, ++n) {
      const Extended prev = k == 0 ? origin : origin - (k - 1) * step;
      const Extended v = origin - k * step;
      if (!(prev > 0) || v < lo) break;
      draw(v);
    }
  };
  const int w = Round(ClampCoord(p.Breite)), h = Round(ClampCoord(p.Hoehe));
  lines(ClampCoord(p.Ursprung.Y), ClampCoord(p.Hoehe), clip.Top, clip.Bottom, [&](Extended y) {
    const int iy = Round(y);
    c.MoveTo(0, iy);
    c.LineTo(w, iy);
  });
  lines(ClampCoord(p.Ursprung.X), ClampCoord(p.Breite), clip.Left, clip.Right, [&](Extended x) {
    const int ix = Round(x);
    c.MoveTo(ix, 0);
    c.LineTo(ix, h);
  });
}

void PaintOrigin(Canvas& c, const TPlatine& p, const TPaintOptions& o) {
  const double z = o.Zoom > 0 ? o.Zoom : 1.0;
  const int r = Round(400 / z);
  const TPoint at = RoundPoint({ClampCoord(p.Ursprung.X), ClampCoord(p.Ursprung.Y)});
  c.Pen = TPen{p.MarkerColor(o.Outline), 0, TPenStyle::Solid, TPenMode::Copy};
  c.Brush.Style = bsClear;
  c.MoveTo(at.X, at.Y - 2 * r);
  c.LineTo(at.X, at.Y + 2 * r);
  c.MoveTo(at.X - 2 * r, at.Y);
  c.LineTo(at.X + 2 * r, at.Y);
  c.Ellipse(at.X - r, at.Y - r, at.X + r, at.Y + r);
}
}  // namespace

void PaintPanel(Canvas& c, const TPlatine& p, const TPaintOptions& o) {
  // The objects read the view's rule and look from the canvas; the caller's
  // are back in place afterwards.
  const TVisibility* const savedRule = c.Visibility;
  const bool savedOutline = c.Outline;
  c.Visibility = o.Visibility;
  c.Outline = o.Outline;

  const TWorldRect area = o.OnlySelected ? p.SelectionBounds(true) : TWorldRect{0, 0, p.Breite, p.Hoehe};
  TRect dr = ToDevice(c, SafeRoundRect(area));
  // Within what the canvas shows already (the device, or a caller's clip), so
  // that culling below skips whatever lies outside a zoomed-in view.
  Intersect(dr, ToDevice(c, c.ClipRect()));
  if (o.Tile) Intersect(dr, ToDevice(c, SafeRoundRect(*o.Tile)));
  const Region clip = Region::FromRect(dr);
  c.SelectClipRegion(&clip);

  const TColor farbe = p.StoredFrontplattenFarbe();
  if (o.Background || o.Frame) {
    const TRect r{0, 0, Round(ClampCoord(p.Breite)), Round(ClampCoord(p.Hoehe))};
    c.Pen = TPen{o.Frame ? clBlack : clWhite, 0, TPenStyle::Solid, TPenMode::Copy};
    c.Brush = TBrush{o.Outline ? clWhite : farbe, o.Background ? bsSolid : bsClear};
    if (o.Background && !o.Outline &&
        GradientFillRect(c, r, farbe, TFarbStil(std::min<int>(p.PlattenVerlaufStil, fsDiagonal2)),
                         p.PlattenVerlaufFarbe))
      c.Brush.Style = bsClear;
    c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  c.Brush.Style = bsSolid;
  if (o.Grid && p.RasterSichtbar) PaintGrid(c, p, o.Zoom);

  const TRect box = c.ClipRect();
  auto visible = [&](TBauteil* b) { return RectsIntersect(CullBox(*b), box); };
  auto paint = [&](TBauteil* b) {
    if ((o.OnlySelected && !b->IsMarkiert()) || b->HiddenOn(c) || (o.Cull && !visible(b))) return;
    if (o.ObjectBrush) c.Brush = *o.ObjectBrush;
    c.BeginObject(*b);
    b->Paint(c);
    c.EndObject();
  };
  if (o.Candidates && o.Cull) {
    for (std::uint32_t i : *o.Candidates)
      if (i < p.Bauteile.size()) paint(p.Bauteile[i].get());
  } else {
    for (auto& b : p.Bauteile) paint(b.get());
  }
  if (o.Selection)
    for (TBauteil* b : p.Markierte)
      if (b->Visible && visible(b)) b->PaintNodes(c);
  c.SelectClipRegion(nullptr);

  if (o.Origin) PaintOrigin(c, p, o);
  c.Visibility = savedRule;
  c.Outline = savedOutline;
}

std::vector<std::vector<std::uint32_t>> ObjectsByBand(const Canvas& c, const TPlatine& p,
                                                      const std::vector<int>& rowEdges) {
  std::vector<std::vector<std::uint32_t>> out(rowEdges.size() > 1 ? rowEdges.size() - 1 : 0);
  if (out.empty()) return out;
  // A pixel each way covers the rounding between the device rows here and the
  // logical clip box a band's culling compares with.
  constexpr long long kSlack = 2;
  for (std::size_t i = 0; i < p.Bauteile.size(); ++i) {
    const TRect r = CullBox(*p.Bauteile[i]);
    const int y1 = c.LPtoDP(TPoint{r.Left, r.Top}).Y, y2 = c.LPtoDP(TPoint{r.Right, r.Bottom}).Y;
    const long long top = std::min(y1, y2) - kSlack, bottom = std::max(y1, y2) + kSlack;
    // The first band whose last row lies at or below `top`, then on while bands start above `bottom`.
    std::size_t band = std::size_t(std::upper_bound(rowEdges.begin() + 1, rowEdges.end(), top) - rowEdges.begin() - 1);
    for (; band < out.size() && rowEdges[band] <= bottom; ++band) out[band].push_back(std::uint32_t(i));
  }
  return out;
}
