// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/EmfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
}

#include "foundation/BmpCodec.h"
#include "foundation/FontEngine.h"

namespace {

struct DPoint { double X = 0, Y = 0; };

struct Xf {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  DPoint Apply(double x, double y) const { return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy}; }
  // this applied first, then o.
  Xf Then(const Xf& o) const {
    return {m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22, m21 * o.m11 + m22 * o.m21,
            m21 * o.m12 + m22 * o.m22, dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
  }
};

struct PenObj { bool Null = false; double Width = 0; bool Cosmetic = true; TColor Color = clBlack; };
// A pattern brush tiles its bitmap from the reference device's origin, one
// bitmap pixel a reference pixel. A mono pattern keeps its bits (0 or 1) and
// takes the text colour for 0 and the background colour for 1 when it paints.
struct BrushObj {
  bool Null = false;
  TBrushStyle Style = bsSolid;
  TColor Color = clWhite;
  std::shared_ptr<const TBitmap> Pattern;
  bool Mono = false;
};
// A stock brush: no pattern, not mono.
BrushObj StockBrush(bool null, TBrushStyle style, TColor color) {
  BrushObj b;
  b.Null = null;
  b.Style = style;
  b.Color = color;
  return b;
}
struct FontObj { std::int32_t Height = 0; TFontStyles Style = 0; std::string Face = "Arial"; };
struct Obj {
  enum Kind { None, Pen, Brush, Font, Other } K = None;
  PenObj P;
  BrushObj B;
  FontObj F;
};

struct Dc {
  int MapMode = U_MM_TEXT;
  DPoint WinOrg{0, 0}, WinExt{1, 1}, VpOrg{0, 0}, VpExt{1, 1};
  Xf World;
  PenObj Pen;
  BrushObj Brush;
  bool Winding = false;
  DPoint Pos{0, 0};  // logical
  std::optional<Region> Clip;  // device pixels of the canvas; none: the canvas's own
  FontObj Font;
  TColor TextColor = clBlack, BkColor = clWhite;
  std::uint32_t TextAlign = 0;
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) out += char(c);
  else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
  else if (c < 0x10000) out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
  else
    out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
        out += char(0x80 | (c & 0x3F));
}

// UTF-16 little-endian text as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::uint8_t* p, std::size_t chars) {
  std::string out;
  for (std::size_t i = 0; i < chars; ++i) {
    char32_t c = char32_t(p[2 * i] | (p[2 * i + 1] << 8));
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < chars) {
      const char32_t d = char32_t(p[2 * i + 2] | (p[2 * i + 3] << 8));
      if (d >= 0xDC00 && d < 0xE000) { c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00); ++i; }
      else c = 0xFFFD;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

struct Figure {
  std::vector<DPoint> Pts;  // destination logical units
  bool Closed = false;
};

// The figures being built. Cleared figures keep their point buffers for the
// next ones: most records make one small figure, and a metafile has thousands.
class FigureList {
 public:
  void clear() { n_ = 0; }
  bool empty() const { return n_ == 0; }
  Figure& back() { return items_[n_ - 1]; }
  Figure& Add(bool closed) {
    if (n_ == items_.size()) items_.emplace_back();
    Figure& f = items_[n_++];
    f.Pts.clear();
    f.Closed = closed;
    return f;
  }
  const Figure* begin() const { return items_.data(); }
  const Figure* end() const { return items_.data() + n_; }

 private:
  std::vector<Figure> items_;
  std::size_t n_ = 0;
};

TColor Color(const U_COLORREF& c) { return RGB(c.Red, c.Green, c.Blue); }

// A coordinate computed from a file's values, kept within 32 bits.
std::int32_t ClampI32(double v) {
  if (!(v == v)) return 0;
  return std::int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

template <class T>
T Field(const char* rec, std::size_t offset = 0) {
  T v;
  std::memcpy(&v, rec + offset, sizeof v);
  return v;
}

class Player {
 public:
  Player(Canvas& c, const TEmfHeader& h, const TRect& dest) : c_(c) {
    // Frame in reference device pixels; an empty frame falls back to the bounds.
    double fl = h.Frame.Left, ft = h.Frame.Top, fr = h.Frame.Right, fb = h.Frame.Bottom;
    pxPerMmX_ = h.DeviceMmX > 0 ? double(h.DevicePxX) / h.DeviceMmX : 96 / 25.4;
    pxPerMmY_ = h.DeviceMmY > 0 ? double(h.DevicePxY) / h.DeviceMmY : 96 / 25.4;
    fl *= pxPerMmX_ / 100, fr *= pxPerMmX_ / 100, ft *= pxPerMmY_ / 100, fb *= pxPerMmY_ / 100;
    if (fr - fl <= 0 || fb - ft <= 0) fl = h.Bounds.Left, ft = h.Bounds.Top, fr = h.Bounds.Right + 1, fb = h.Bounds.Bottom + 1;
    const double w = std::max(fr - fl, 1.0), hgt = std::max(fb - ft, 1.0);
    const double kx = (dest.Right - dest.Left) / w, ky = (dest.Bottom - dest.Top) / hgt;
    toDest_ = {kx, 0, 0, ky, dest.Left - fl * kx, dest.Top - ft * ky};
    devicePerDest_ = std::sqrt(std::fabs(c.ScaleX() * c.ScaleY()));
    Recompute();
  }

  void Record(const char* rec, std::uint32_t type, std::uint32_t size);
  void Finish() {
    if (clipTouched_) c_.SelectClipRegion(&baseClip_);
  }
  void Start() { baseClip_ = Region::FromRect(DeviceBox(c_.ClipRect())); }

 private:
  TRect DeviceBox(const TRect& logical) const {
    TPoint a = c_.LPtoDP({logical.Left, logical.Top}), b = c_.LPtoDP({logical.Right, logical.Bottom});
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1};
  }
  // Logical -> destination, through world, page and frame.
  void Recompute() {
    double sx = 1, sy = 1;
    switch (dc_.MapMode) {
      case U_MM_LOMETRIC: sx = pxPerMmX_ / 10, sy = -pxPerMmY_ / 10; break;
      case U_MM_HIMETRIC: sx = pxPerMmX_ / 100, sy = -pxPerMmY_ / 100; break;
      case U_MM_LOENGLISH: sx = pxPerMmX_ * 0.254, sy = -pxPerMmY_ * 0.254; break;
      case U_MM_HIENGLISH: sx = pxPerMmX_ * 0.0254, sy = -pxPerMmY_ * 0.0254; break;
      case U_MM_TWIPS: sx = pxPerMmX_ * 25.4 / 1440, sy = -pxPerMmY_ * 25.4 / 1440; break;
      case U_MM_ISOTROPIC:
      case U_MM_ANISOTROPIC:
        sx = dc_.WinExt.X ? dc_.VpExt.X / dc_.WinExt.X : 1;
        sy = dc_.WinExt.Y ? dc_.VpExt.Y / dc_.WinExt.Y : 1;
        if (dc_.MapMode == U_MM_ISOTROPIC) {
          const double m = std::min(std::fabs(sx), std::fabs(sy));
          sx = std::copysign(m, sx), sy = std::copysign(m, sy);
        }
        break;
      default: break;
    }
    const Xf page{sx, 0, 0, sy, dc_.VpOrg.X - dc_.WinOrg.X * sx, dc_.VpOrg.Y - dc_.WinOrg.Y * sy};
    full_ = dc_.World.Then(page).Then(toDest_);
    scale_ = std::sqrt(std::fabs(full_.m11 * full_.m22 - full_.m12 * full_.m21));
    devScale_ = std::sqrt(std::fabs(toDest_.m11 * toDest_.m22));
  }
  DPoint Map(double x, double y) const { return full_.Apply(x, y); }

  // ---- figures ----
  void NewFigure(DPoint logical) {
    figs_.Add(false).Pts.push_back(Map(logical.X, logical.Y));
  }
  Figure& Current() {
    if (figs_.empty()) NewFigure(dc_.Pos);
    return figs_.back();
  }
  void LineToL(double x, double y) { Current().Pts.push_back(Map(x, y)); dc_.Pos = {x, y}; }
  void BezierToL(DPoint p1, DPoint p2, DPoint p3) {
    const DPoint p0 = dc_.Pos;
    for (int i = 1; i <= 16; ++i) {
      const double t = i / 16.0, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
      Current().Pts.push_back(Map(a * p0.X + b * p1.X + cc * p2.X + d * p3.X, a * p0.Y + b * p1.Y + cc * p2.Y + d * p3.Y));
    }
    dc_.Pos = p3;
  }
  // Points on an ellipse box from angle a0 over sweep (radians, counter-clockwise on the page).
  void ArcPoints(const U_RECTL& box, double a0, double sweep, bool join) {
    const double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
    const double rx = (double(box.right) - box.left) / 2.0, ry = (double(box.bottom) - box.top) / 2.0;
    // About one segment every four device pixels of the curve, 64 at most a full turn.
    const double px = std::max(std::fabs(rx), std::fabs(ry)) * scale_ * devicePerDest_;
    const int full = std::isfinite(px) ? int(std::clamp(px * 2 * M_PI / 4, 8.0, 64.0)) : 8;
    if (!std::isfinite(a0) || !std::isfinite(sweep)) return;
    // Beyond one turn the curve only goes round again: one turn and the rest
    // draw the same and end at the same point, without a point count the
    // file could choose.
    if (std::fabs(sweep) > 2 * M_PI) sweep = std::copysign(2 * M_PI + std::fmod(std::fabs(sweep), 2 * M_PI), sweep);
    const int n = std::max(2, int(std::ceil(std::fabs(sweep) / (2 * M_PI) * full)));
    const std::vector<DPoint>& unit = UnitArc(a0, sweep, n);
    for (int i = 0; i <= n; ++i) {
      const double x = cx + rx * unit[std::size_t(i)].X, y = cy - ry * unit[std::size_t(i)].Y;
      if (i == 0 && !join) NewFigure({x, y});
      else Current().Pts.push_back(Map(x, y));
      if (i == n) dc_.Pos = {x, y};
    }
  }
  // Cosine and sine of the n + 1 angles of an arc (finite ones), kept: a
  // metafile draws its ellipses and rounded corners again and again with the same few.
  const std::vector<DPoint>& UnitArc(double a0, double sweep, int n) {
    auto fill = [&](std::vector<DPoint>& v) -> const std::vector<DPoint>& {
      v.resize(std::size_t(n) + 1);
      for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        v[std::size_t(i)] = {std::cos(a), std::sin(a)};
      }
      return v;
    };
    const auto key = std::make_tuple(a0, sweep, n);
    auto it = unitArcs_.find(key);
    if (it != unitArcs_.end()) return it->second;
    if (unitArcs_.size() >= 256) unitArcs_.clear();
    return fill(unitArcs_[key]);
  }
  static double Angle(const U_RECTL& box, const U_POINTL& p) {
    const double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
    return std::atan2(-(p.y - cy), p.x - cx);
  }
  static double CcwSweep(double a0, double a1) {
    double s = a1 - a0;
    while (s <= 0) s += 2 * M_PI;
    return s;
  }

  // Draws (or, inside a path bracket, keeps) the figures built since the last call.
  void Emit(bool fill, bool stroke) {
    if (inPath_) return;
    Draw(fill, stroke);
    figs_.clear();
  }
  void Draw(bool fill, bool stroke) {
    if (figs_.empty()) return;
    fill = fill && !dc_.Brush.Null;
    pts_.clear();
    counts_.clear();
    for (const Figure& f : figs_) {
      if (f.Pts.size() < 2) continue;
      for (const DPoint& p : f.Pts) pts_.push_back({Round(p.X), Round(p.Y)});
      if (f.Closed && !fill) pts_.push_back({Round(f.Pts[0].X), Round(f.Pts[0].Y)});
      counts_.push_back(int(f.Pts.size() + (f.Closed && !fill ? 1 : 0)));
    }
    if (counts_.empty()) return;
    if (fill && dc_.Brush.Pattern) {
      PatternFill();
      fill = false;
      // The outline closes each figure the fill closed.
      if (stroke && !dc_.Pen.Null) {
        std::vector<TPoint> closed;
        std::vector<int> counts;
        std::size_t at = 0;
        for (int n : counts_) {
          closed.insert(closed.end(), pts_.begin() + std::ptrdiff_t(at), pts_.begin() + std::ptrdiff_t(at + n));
          closed.push_back(pts_[at]);
          counts.push_back(n + 1);
          at += std::size_t(n);
        }
        pts_ = std::move(closed);
        counts_ = std::move(counts);
      }
    }
    ApplyPen(stroke);
    if (fill) {
      c_.Brush.Style = dc_.Brush.Style;
      c_.Brush.Color = dc_.Brush.Color;
      c_.PolyFillWinding = dc_.Winding;
      // One figure goes the canvas's direct way, which costs less than a poly-figure.
      if (counts_.size() == 1) c_.Polygon(pts_.data(), counts_[0]);
      else c_.PolyPolygon(pts_.data(), counts_.data(), int(counts_.size()));
    } else if (stroke && !dc_.Pen.Null) {
      if (counts_.size() == 1) c_.Polyline(pts_.data(), counts_[0]);
      else c_.PolyPolyline(pts_.data(), counts_.data(), int(counts_.size()));
    }
  }
  // The figures in pts_/counts_ filled with the pattern: the pattern, tiled
  // over their box, drawn through a clip of their shape.
  void PatternFill() {
    const TBitmap& pat = *dc_.Brush.Pattern;
    const Region clip = CurrentClip();
    std::vector<TPoint> dev(pts_.size());
    for (std::size_t i = 0; i < pts_.size(); ++i) dev[i] = c_.LPtoDP(pts_[i]);
    Region shape = Region::FromPolyPolygon(dev.data(), counts_.data(), int(counts_.size()),
                                           dc_.Winding ? Region::Fill::Winding : Region::Fill::Alternate,
                                           clip.Bounds());
    shape.CombineAnd(clip);
    if (shape.Empty() || !toDest_.m11 || !toDest_.m22) return;
    // The figures' box in reference pixels, where the tiles are counted.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const TPoint& q : pts_) {
      const double rx = (q.X - toDest_.dx) / toDest_.m11, ry = (q.Y - toDest_.dy) / toDest_.m22;
      x0 = std::min(x0, rx), x1 = std::max(x1, rx), y0 = std::min(y0, ry), y1 = std::max(y1, ry);
    }
    const double tx = std::floor(x0), ty = std::floor(y0);
    const double spanX = std::ceil(x1) - tx + 1, spanY = std::ceil(y1) - ty + 1;
    if (!(spanX > 0 && spanY > 0) || spanX * spanY > 1e12) return;
    // At most about four million samples: a bigger box takes every k-th pixel.
    const double k = std::max(1.0, std::ceil(std::sqrt(spanX * spanY / 4e6)));
    TBitmap tile;
    tile.Width = int(std::ceil(spanX / k)), tile.Height = int(std::ceil(spanY / k));
    tile.Pixels.resize(std::size_t(tile.Width) * std::size_t(tile.Height));
    auto argb = [](TColor c) {
      return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    const std::uint32_t zero = argb(dc_.TextColor), one = argb(dc_.BkColor);
    auto wrap = [](double v, int n) {
      const long long m = (long long)(v) % n;
      return int(m < 0 ? m + n : m);
    };
    for (int j = 0; j < tile.Height; ++j) {
      const std::uint32_t* row = &pat.Pixels[std::size_t(wrap(ty + j * k, pat.Height)) * pat.Width];
      std::uint32_t* out = &tile.Pixels[std::size_t(j) * tile.Width];
      for (int i = 0; i < tile.Width; ++i) {
        const std::uint32_t v = row[wrap(tx + i * k, pat.Width)];
        out[i] = dc_.Brush.Mono ? (v ? one : zero) : v;
      }
    }
    const DPoint a = toDest_.Apply(tx, ty), b = toDest_.Apply(tx + tile.Width * k, ty + tile.Height * k);
    c_.SelectClipRegion(&shape);
    c_.StretchDraw({Round(a.X), Round(a.Y), Round(b.X), Round(b.Y)}, tile);
    clipTouched_ = true;
    c_.SelectClipRegion(&clip);
  }
  // A brush from a pattern record (device-independent or mono bitmap).
  void PatternBrush(const char* rec, std::uint32_t size, bool mono) {
    Obj* o = Slot(Field<std::uint32_t>(rec, 8));
    if (!o || size < 32) return;
    const std::uint32_t offBmi = Field<std::uint32_t>(rec, 16), cbBmi = Field<std::uint32_t>(rec, 20);
    const std::uint32_t offBits = Field<std::uint32_t>(rec, 24), cbBits = Field<std::uint32_t>(rec, 28);
    *o = {};
    o->K = Obj::Brush;
    o->B = {false, bsSolid, clGray, nullptr, false};  // a pattern that does not decode paints grey
    if (std::uint64_t(offBmi) + cbBmi > size || std::uint64_t(offBits) + cbBits > size || cbBmi < 40) return;
    auto bmp = std::make_shared<TBitmap>();
    const auto* base = reinterpret_cast<const std::uint8_t*>(rec);
    if (!DecodeDib(base + offBmi, cbBmi, base + offBits, cbBits, *bmp, nullptr, nullptr) || bmp->Empty()) return;
    if (mono) {
      // Bit 0 is the colour of palette entry 0 as decoded.
      const std::uint32_t first = cbBmi >= 44 ? 0xFF000000u | (std::uint32_t(base[offBmi + 42]) << 16) |
                                                    (std::uint32_t(base[offBmi + 41]) << 8) | base[offBmi + 40]
                                              : 0xFF000000u;
      for (std::uint32_t& v : bmp->Pixels) v = (v | 0xFF000000u) == first ? 0 : 1;
    }
    o->B.Pattern = std::move(bmp);
    o->B.Mono = mono;
  }
  void ApplyPen(bool stroke) {
    TPen p;
    p.Style = !stroke || dc_.Pen.Null ? TPenStyle::Clear : TPenStyle::Solid;
    p.Color = dc_.Pen.Color;
    // A cosmetic pen is one pixel at any scale; a geometric one scales with the picture.
    p.Width = dc_.Pen.Cosmetic ? 0 : std::max(0, Round(dc_.Pen.Width * scale_));
    c_.Pen = p;
  }
  void FillAndStroke() { Emit(true, true); }

  void SelectObject(std::uint32_t ih) {
    if (ih & 0x80000000u) {
      switch (ih & 0x7FFFFFFF) {
        case 0: dc_.Brush = StockBrush(false, bsSolid, clWhite); break;
        case 1: dc_.Brush = StockBrush(false, bsSolid, 0xC0C0C0); break;
        case 2: dc_.Brush = StockBrush(false, bsSolid, 0x808080); break;
        case 3: dc_.Brush = StockBrush(false, bsSolid, 0x404040); break;
        case 4: dc_.Brush = StockBrush(false, bsSolid, clBlack); break;
        case 5: dc_.Brush = StockBrush(true, bsClear, clWhite); break;
        case 6: dc_.Pen = {false, 0, true, clWhite}; break;
        case 7: dc_.Pen = {false, 0, true, clBlack}; break;
        case 8: dc_.Pen = {true, 0, true, clBlack}; break;
        default: break;
      }
      return;
    }
    if (ih >= objs_.size()) return;
    const Obj& o = objs_[ih];
    if (o.K == Obj::Pen) dc_.Pen = o.P;
    else if (o.K == Obj::Brush) dc_.Brush = o.B;
    else if (o.K == Obj::Font) dc_.Font = o.F;
  }

  // Text as filled glyph outlines of the font engine, upright, without spacing arrays.
  void Text(const char* rec, std::uint32_t size) {
    if (size < 76) return;
    const auto ref = Field<U_POINTL>(rec, 36);
    const std::uint32_t n = Field<std::uint32_t>(rec, 44), off = Field<std::uint32_t>(rec, 48);
    if (n == 0 || off < 76 || std::uint64_t(off) + 2ull * n > size) return;
    const std::string text = Utf16ToUtf8(reinterpret_cast<const std::uint8_t*>(rec) + off, n);
    TFont font;
    font.Name = dc_.Font.Face;
    font.Style = dc_.Font.Style;
    const double ys = std::hypot(full_.m21, full_.m22);
    font.Height = Round(dc_.Font.Height * ys);
    if (font.Height == 0) font.Height = Round(12 * ys);
    FontEngine& fe = AppFontEngine();
    const TFontMetrics m = fe.Metrics(font);
    const DPoint at = Map(ref.x, ref.y);
    double x = at.X, y = at.Y;
    const std::uint32_t align = dc_.TextAlign;
    if ((align & 24) == 0) y += m.Ascent;         // top
    else if ((align & 24) == 8) y -= m.Descent;   // bottom; 24 is the baseline
    const int width = fe.TextWidth(font, text);
    if ((align & 6) == 6) x -= width / 2.0;
    else if ((align & 6) == 2) x -= width;
    const TPolyPolygon glyphs = fe.TextOutline(font, text, {Round(x), Round(y)});
    pts_.clear();
    counts_.clear();
    for (const auto& poly : glyphs) {
      if (poly.size() < 3) continue;
      pts_.insert(pts_.end(), poly.begin(), poly.end());
      counts_.push_back(int(poly.size()));
    }
    if (counts_.empty()) return;
    c_.Pen.Style = TPenStyle::Clear;
    c_.Brush = {dc_.TextColor, bsSolid};
    c_.PolyFillWinding = true;
    c_.PolyPolygon(pts_.data(), counts_.data(), int(counts_.size()));
  }
  Obj* Slot(std::uint32_t ih) {
    // Handle indexes are small; a lying one is ignored rather than allocated.
    if (ih == 0 || ih > 65535) return nullptr;
    if (ih >= objs_.size()) objs_.resize(ih + 1);
    return &objs_[ih];
  }

  void SetClip(const Region* r) {
    clipTouched_ = true;
    if (!r) {
      dc_.Clip.reset();
      c_.SelectClipRegion(&baseClip_);
      return;
    }
    Region x = *r;
    x.CombineAnd(baseClip_);
    dc_.Clip = x;
    c_.SelectClipRegion(&x);
  }
  Region CurrentClip() const { return dc_.Clip ? *dc_.Clip : baseClip_; }
  // The clip combined with a region (canvas device pixels) as a region mode says.
  void CombineClip(Region rgn, std::uint32_t mode) {
    Region r = CurrentClip();
    switch (mode) {
      case U_RGN_COPY: r = std::move(rgn); break;
      case U_RGN_AND: r.CombineAnd(rgn); break;
      case U_RGN_OR: r.CombineOr(rgn); break;
      case U_RGN_XOR: r.CombineXor(rgn); break;
      case U_RGN_DIFF: r.CombineDiff(rgn); break;
      default: return;
    }
    SetClip(&r);
  }
  // The figures of the path as canvas device pixels, filled as the fill mode
  // says; only the rows of the canvas's clip are built.
  Region PathRegion() const {
    std::vector<TPoint> dev;
    std::vector<int> counts;
    for (const Figure& f : figs_) {
      if (f.Pts.size() < 3) continue;
      for (const DPoint& p : f.Pts) dev.push_back(c_.LPtoDP({Round(p.X), Round(p.Y)}));
      counts.push_back(int(f.Pts.size()));
    }
    if (counts.empty()) return {};
    // A canvas without a device (a recording, a file) clips nothing; there the
    // rows are those a device could have, not the billions a path may span.
    constexpr int kDeviceReach = 1 << 16;
    TRect within = baseClip_.Bounds();
    within = {std::max(within.Left, -kDeviceReach), std::max(within.Top, -kDeviceReach),
              std::min(within.Right, kDeviceReach), std::min(within.Bottom, kDeviceReach)};
    return Region::FromPolyPolygon(dev.data(), counts.data(), int(counts.size()),
                                   dc_.Winding ? Region::Fill::Winding : Region::Fill::Alternate, within);
  }
  // A logical rectangle as canvas device pixels (its bounding box when rotated).
  TRect DeviceRectOf(double l, double t, double r, double b, const Xf& xf) const {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (DPoint q : {xf.Apply(l, t), xf.Apply(r, t), xf.Apply(r, b), xf.Apply(l, b)}) {
      const TPoint d = c_.LPtoDP({Round(q.X), Round(q.Y)});
      minX = std::min<double>(minX, d.X), maxX = std::max<double>(maxX, d.X);
      minY = std::min<double>(minY, d.Y), maxY = std::max<double>(maxY, d.Y);
    }
    return {int(minX), int(minY), int(maxX), int(maxY)};
  }

  void Blit(const char* rec, std::uint32_t size, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
            int32_t sw, int32_t sh, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
            std::uint32_t cbBits) {
    const DPoint a = Map(dx, dy), b = Map(double(dx) + dw, double(dy) + dh);
    const TRect target{Round(a.X), Round(a.Y), Round(b.X), Round(b.Y)};
    if (!cbBmi) {  // no source: a pattern fill with the brush
      if (dc_.Brush.Null) return;
      c_.Brush = {dc_.Brush.Color, dc_.Brush.Style};
      c_.FillRect({std::min(target.Left, target.Right), std::min(target.Top, target.Bottom),
                   std::max(target.Left, target.Right), std::max(target.Top, target.Bottom)});
      return;
    }
    if (std::uint64_t(offBmi) + cbBmi > size || std::uint64_t(offBits) + cbBits > size) return;
    TBitmap bmp;
    if (!DecodeDib(reinterpret_cast<const std::uint8_t*>(rec) + offBmi, cbBmi,
                   reinterpret_cast<const std::uint8_t*>(rec) + offBits, cbBits, bmp, nullptr, nullptr))
      return;
    // The source rectangle of the picture, cut to the picture.
    sx = std::clamp(sx, 0, bmp.Width), sy = std::clamp(sy, 0, bmp.Height);
    sw = std::clamp(sw, 0, bmp.Width - sx), sh = std::clamp(sh, 0, bmp.Height - sy);
    if (sw <= 0 || sh <= 0) return;
    if (sx || sy || sw != bmp.Width || sh != bmp.Height) {
      TBitmap part;
      part.Width = sw, part.Height = sh;
      part.Pixels.resize(std::size_t(sw) * sh);
      for (int y = 0; y < sh; ++y)
        std::memcpy(&part.Pixels[std::size_t(y) * sw], &bmp.Pixels[std::size_t(y + sy) * bmp.Width + sx],
                    std::size_t(sw) * 4);
      bmp = std::move(part);
    }
    c_.StretchDraw(target, bmp);
  }

  Canvas& c_;
  Dc dc_;
  std::vector<Dc> saved_;
  std::vector<Obj> objs_;
  FigureList figs_;
  std::map<std::tuple<double, double, int>, std::vector<DPoint>> unitArcs_;
  bool inPath_ = false;
  Xf toDest_, full_;
  double scale_ = 1, devScale_ = 1, devicePerDest_ = 1, pxPerMmX_ = 1, pxPerMmY_ = 1;
  Region baseClip_;
  bool clipTouched_ = false;
  std::vector<TPoint> pts_;
  std::vector<int> counts_;
};

void Player::Record(const char* rec, std::uint32_t type, std::uint32_t size) {
  auto poly = [&](bool small, bool closed, bool to, bool bezier) {
    const std::uint32_t n = Field<std::uint32_t>(rec, 24);
    const std::size_t each = small ? 4 : 8;
    if (28 + std::uint64_t(n) * each > size) return;
    auto pt = [&](std::uint32_t i) -> DPoint {
      if (small) return {double(Field<std::int16_t>(rec, 28 + i * 4)), double(Field<std::int16_t>(rec, 30 + i * 4))};
      return {double(Field<std::int32_t>(rec, 28 + i * 8)), double(Field<std::int32_t>(rec, 32 + i * 8))};
    };
    std::uint32_t i = 0;
    if (!to) {
      if (n == 0) return;
      if (!inPath_) figs_.clear();
      NewFigure(pt(0));
      dc_.Pos = pt(0);
      i = 1;
    }
    if (bezier) {
      for (; i + 2 < n + (to ? 0 : 0) && i + 2 < n; i += 3) BezierToL(pt(i), pt(i + 1), pt(i + 2));
    } else {
      for (; i < n; ++i) LineToL(pt(i).X, pt(i).Y);
    }
    if (to) {
      if (!inPath_) { Emit(false, true); NewFigure(dc_.Pos); }
      return;
    }
    figs_.back().Closed = closed;
    if (!inPath_) {
      Emit(closed, true);
    } else if (closed) {
      NewFigure(dc_.Pos);
    }
  };
  auto polypoly = [&](bool small, bool closed) {
    const std::uint32_t polys = Field<std::uint32_t>(rec, 24), total = Field<std::uint32_t>(rec, 28);
    const std::size_t each = small ? 4 : 8;
    if (32 + std::uint64_t(polys) * 4 + std::uint64_t(total) * each > size) return;
    if (!inPath_) figs_.clear();
    std::size_t at = 32 + std::size_t(polys) * 4;
    std::uint64_t used = 0;
    for (std::uint32_t k = 0; k < polys; ++k) {
      const std::uint32_t cnt = Field<std::uint32_t>(rec, 32 + k * 4);
      if (used + cnt > total) break;
      used += cnt;
      Figure& f = figs_.Add(closed);
      for (std::uint32_t i = 0; i < cnt; ++i, at += each) {
        const double x = small ? Field<std::int16_t>(rec, at) : Field<std::int32_t>(rec, at);
        const double y = small ? Field<std::int16_t>(rec, at + each / 2) : Field<std::int32_t>(rec, at + each / 2);
        f.Pts.push_back(Map(x, y));
      }
    }
    Emit(closed, true);
  };
  auto box = [&](std::size_t off) { return Field<U_RECTL>(rec, off); };

  switch (type) {
    case U_EMR_POLYBEZIER: poly(false, false, false, true); break;
    case U_EMR_POLYGON: poly(false, true, false, false); break;
    case U_EMR_POLYLINE: poly(false, false, false, false); break;
    case U_EMR_POLYBEZIERTO: poly(false, false, true, true); break;
    case U_EMR_POLYLINETO: poly(false, false, true, false); break;
    case U_EMR_POLYBEZIER16: poly(true, false, false, true); break;
    case U_EMR_POLYGON16: poly(true, true, false, false); break;
    case U_EMR_POLYLINE16: poly(true, false, false, false); break;
    case U_EMR_POLYBEZIERTO16: poly(true, false, true, true); break;
    case U_EMR_POLYLINETO16: poly(true, false, true, false); break;
    case U_EMR_POLYPOLYLINE: polypoly(false, false); break;
    case U_EMR_POLYPOLYGON: polypoly(false, true); break;
    case U_EMR_POLYPOLYLINE16: polypoly(true, false); break;
    case U_EMR_POLYPOLYGON16: polypoly(true, true); break;
    case U_EMR_SETWINDOWEXTEX: {
      const auto e = Field<U_SIZEL>(rec, 8);
      dc_.WinExt = {double(e.cx), double(e.cy)};
      Recompute();
      break;
    }
    case U_EMR_SETWINDOWORGEX: {
      const auto p = Field<U_POINTL>(rec, 8);
      dc_.WinOrg = {double(p.x), double(p.y)};
      Recompute();
      break;
    }
    case U_EMR_SETVIEWPORTEXTEX: {
      const auto e = Field<U_SIZEL>(rec, 8);
      dc_.VpExt = {double(e.cx), double(e.cy)};
      Recompute();
      break;
    }
    case U_EMR_SETVIEWPORTORGEX: {
      const auto p = Field<U_POINTL>(rec, 8);
      dc_.VpOrg = {double(p.x), double(p.y)};
      Recompute();
      break;
    }
    case U_EMR_SETMAPMODE: dc_.MapMode = int(Field<std::uint32_t>(rec, 8)); Recompute(); break;
    case U_EMR_SETPOLYFILLMODE: dc_.Winding = Field<std::uint32_t>(rec, 8) == U_WINDING; break;
    case U_EMR_SETWORLDTRANSFORM: {
      const auto x = Field<U_XFORM>(rec, 8);
      dc_.World = {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
      Recompute();
      break;
    }
    case U_EMR_MODIFYWORLDTRANSFORM: {
      const auto x = Field<U_XFORM>(rec, 8);
      const Xf m{x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
      switch (Field<std::uint32_t>(rec, 32)) {
        case U_MWT_IDENTITY: dc_.World = {}; break;
        case U_MWT_LEFTMULTIPLY: dc_.World = m.Then(dc_.World); break;
        case U_MWT_RIGHTMULTIPLY: dc_.World = dc_.World.Then(m); break;
        default: break;
      }
      Recompute();
      break;
    }
    case U_EMR_MOVETOEX: {
      const auto p = Field<U_POINTL>(rec, 8);
      dc_.Pos = {double(p.x), double(p.y)};
      if (inPath_) NewFigure(dc_.Pos);
      else figs_.clear();
      break;
    }
    case U_EMR_LINETO: {
      const auto p = Field<U_POINTL>(rec, 8);
      if (!inPath_) { figs_.clear(); NewFigure(dc_.Pos); }
      LineToL(p.x, p.y);
      Emit(false, true);
      break;
    }
    case U_EMR_SAVEDC: if (saved_.size() < 1000) saved_.push_back(dc_); break;
    case U_EMR_RESTOREDC: {
      const std::int32_t rel = Field<std::int32_t>(rec, 8);
      if (rel >= 0 || std::size_t(-std::int64_t(rel)) > saved_.size()) break;
      saved_.resize(saved_.size() - std::size_t(-std::int64_t(rel)) + 1);
      dc_ = saved_.back();
      saved_.pop_back();
      Recompute();
      if (clipTouched_) {
        const Region r = CurrentClip();
        c_.SelectClipRegion(&r);
      }
      break;
    }
    case U_EMR_SELECTOBJECT: SelectObject(Field<std::uint32_t>(rec, 8)); break;
    case U_EMR_DELETEOBJECT: {
      const std::uint32_t ih = Field<std::uint32_t>(rec, 8);
      if (ih < objs_.size()) objs_[ih] = {};
      break;
    }
    case U_EMR_CREATEPEN: {
      const auto r = Field<U_EMRCREATEPEN>(rec);
      if (Obj* o = Slot(r.ihPen)) {
        o->K = Obj::Pen;
        const bool null = (r.lopn.lopnStyle & U_PS_STYLE_MASK) == U_PS_NULL;
        o->P = {null, double(r.lopn.lopnWidth.x), r.lopn.lopnWidth.x <= 1, Color(r.lopn.lopnColor)};
      }
      break;
    }
    case U_EMR_EXTCREATEPEN: {
      if (size < sizeof(U_EMREXTCREATEPEN) - sizeof(U_STYLEENTRY)) break;
      const auto r = Field<U_EMREXTCREATEPEN>(rec);
      if (Obj* o = Slot(r.ihPen)) {
        o->K = Obj::Pen;
        const bool null = (r.elp.elpPenStyle & U_PS_STYLE_MASK) == U_PS_NULL || r.elp.elpBrushStyle == U_BS_NULL;
        const bool geometric = (r.elp.elpPenStyle & U_PS_TYPE_MASK) == U_PS_GEOMETRIC;
        o->P = {null, double(r.elp.elpWidth), !geometric || r.elp.elpWidth <= 1, Color(r.elp.elpColor)};
      }
      break;
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
      const auto r = Field<U_EMRCREATEBRUSHINDIRECT>(rec);
      if (Obj* o = Slot(r.ihBrush)) {
        o->K = Obj::Brush;
        o->B.Color = Color(r.lb.lbColor);
        o->B.Null = r.lb.lbStyle == U_BS_NULL;
        static constexpr TBrushStyle hatch[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
        o->B.Style = r.lb.lbStyle == U_BS_HATCHED && r.lb.lbHatch < 6 ? hatch[r.lb.lbHatch] : bsSolid;
      }
      break;
    }
    case U_EMR_CREATEDIBPATTERNBRUSHPT: PatternBrush(rec, size, false); break;
    case U_EMR_CREATEMONOBRUSH: PatternBrush(rec, size, true); break;
    case U_EMR_EXTCREATEFONTINDIRECTW:
      if (size >= 12 + 28 + 64) {
        if (Obj* o = Slot(Field<std::uint32_t>(rec, 8))) {
          o->K = Obj::Font;
          const std::int32_t h = Field<std::int32_t>(rec, 12), weight = Field<std::int32_t>(rec, 28);
          o->F.Height = h;
          o->F.Style = TFontStyles((weight >= 600 ? fsBold : 0) | (rec[32] ? fsItalic : 0));
          std::size_t len = 0;
          while (len < 32 && (rec[40 + 2 * len] || rec[41 + 2 * len])) ++len;
          o->F.Face = len ? Utf16ToUtf8(reinterpret_cast<const std::uint8_t*>(rec) + 40, len) : "Arial";
        }
      }
      break;
    case U_EMR_SETTEXTCOLOR: dc_.TextColor = Color(Field<U_COLORREF>(rec, 8)); break;
    case U_EMR_SETBKCOLOR: dc_.BkColor = Color(Field<U_COLORREF>(rec, 8)); break;
    case U_EMR_SETTEXTALIGN: dc_.TextAlign = Field<std::uint32_t>(rec, 8); break;
    case U_EMR_EXTTEXTOUTW: Text(rec, size); break;
    case U_EMR_CREATEPALETTE:
      if (Obj* o = Slot(Field<std::uint32_t>(rec, 8))) *o = Obj{Obj::Other, {}, {}, {}};
      break;
    case U_EMR_RECTANGLE: {
      const auto b = box(8);
      if (!inPath_) figs_.clear();
      NewFigure({double(b.left), double(b.top)});
      LineToL(b.right, b.top);
      LineToL(b.right, b.bottom);
      LineToL(b.left, b.bottom);
      figs_.back().Closed = true;
      FillAndStroke();
      break;
    }
    case U_EMR_ROUNDRECT: {
      const auto b = box(8);
      const auto corner = Field<U_SIZEL>(rec, 24);
      const double rx = std::min<double>(std::fabs(double(corner.cx)) / 2.0, (double(b.right) - b.left) / 2.0);
      const double ry = std::min<double>(std::fabs(double(corner.cy)) / 2.0, (double(b.bottom) - b.top) / 2.0);
      if (!inPath_) figs_.clear();
      const DPoint save = dc_.Pos;
      auto quarter = [&](double cx, double cy, double a0, bool join) {
        U_RECTL q{ClampI32(cx - rx), ClampI32(cy - ry), ClampI32(cx + rx), ClampI32(cy + ry)};
        ArcPoints(q, a0, M_PI / 2, join);
      };
      quarter(b.right - rx, b.top + ry, 0, false);
      quarter(b.left + rx, b.top + ry, M_PI / 2, true);
      quarter(b.left + rx, b.bottom - ry, M_PI, true);
      quarter(b.right - rx, b.bottom - ry, 3 * M_PI / 2, true);
      figs_.back().Closed = true;
      dc_.Pos = save;
      FillAndStroke();
      break;
    }
    case U_EMR_ELLIPSE: {
      const DPoint save = dc_.Pos;
      if (!inPath_) figs_.clear();
      ArcPoints(box(8), 0, 2 * M_PI, false);
      figs_.back().Closed = true;
      dc_.Pos = save;
      FillAndStroke();
      break;
    }
    case U_EMR_ARC:
    case U_EMR_ARCTO:
    case U_EMR_CHORD:
    case U_EMR_PIE: {
      const auto r = Field<U_EMRARC>(rec);
      const double a0 = Angle(r.rclBox, r.ptlStart), sweep = CcwSweep(a0, Angle(r.rclBox, r.ptlEnd));
      const DPoint save = dc_.Pos;
      if (!inPath_ && type != U_EMR_ARCTO) figs_.clear();
      if (type == U_EMR_ARCTO) {
        if (!inPath_) { figs_.clear(); NewFigure(dc_.Pos); }
        ArcPoints(r.rclBox, a0, sweep, true);
        Emit(false, true);
        if (!inPath_) NewFigure(dc_.Pos);
        break;
      }
      ArcPoints(r.rclBox, a0, sweep, false);
      if (type == U_EMR_PIE)
        Current().Pts.push_back(Map((double(r.rclBox.left) + r.rclBox.right) / 2.0, (double(r.rclBox.top) + r.rclBox.bottom) / 2.0));
      dc_.Pos = save;
      if (type == U_EMR_ARC) {
        Emit(false, true);
      } else {
        figs_.back().Closed = true;
        FillAndStroke();
      }
      break;
    }
    case U_EMR_ANGLEARC: {
      const auto r = Field<U_EMRANGLEARC>(rec);
      const double rad = r.nRadius;
      const U_RECTL b{ClampI32(r.ptlCenter.x - rad), ClampI32(r.ptlCenter.y - rad), ClampI32(r.ptlCenter.x + rad),
                      ClampI32(r.ptlCenter.y + rad)};
      if (!inPath_) { figs_.clear(); NewFigure(dc_.Pos); }
      ArcPoints(b, r.eStartAngle * M_PI / 180, r.eSweepAngle * M_PI / 180, true);
      Emit(false, true);
      break;
    }
    case U_EMR_BEGINPATH: inPath_ = true; figs_.clear(); break;
    case U_EMR_ENDPATH: inPath_ = false; break;
    case U_EMR_ABORTPATH: inPath_ = false; figs_.clear(); break;
    case U_EMR_CLOSEFIGURE:
      if (!figs_.empty()) {
        figs_.back().Closed = true;
        if (!figs_.back().Pts.empty()) NewFigure(dc_.Pos);
      }
      break;
    case U_EMR_FILLPATH: Draw(true, false); figs_.clear(); break;
    case U_EMR_STROKEPATH: Draw(false, true); figs_.clear(); break;
    case U_EMR_STROKEANDFILLPATH: Draw(true, true); figs_.clear(); break;
    case U_EMR_SELECTCLIPPATH:
      CombineClip(PathRegion(), Field<std::uint32_t>(rec, 8));
      figs_.clear();
      inPath_ = false;
      break;
    case U_EMR_INTERSECTCLIPRECT: {
      const auto b = box(8);
      Region r = CurrentClip();
      r.CombineAnd(Region::FromRect(DeviceRectOf(b.left, b.top, b.right, b.bottom, full_)));
      SetClip(&r);
      break;
    }
    case U_EMR_EXCLUDECLIPRECT: {
      // The clip less the rectangle: the four bands around it.
      const TRect x = DeviceRectOf(box(8).left, box(8).top, box(8).right, box(8).bottom, full_);
      const TRect all = Region::Everything();
      Region around = Region::FromRect({all.Left, all.Top, all.Right, x.Top});
      around.CombineOr(Region::FromRect({all.Left, x.Bottom, all.Right, all.Bottom}));
      around.CombineOr(Region::FromRect({all.Left, x.Top, x.Left, x.Bottom}));
      around.CombineOr(Region::FromRect({x.Right, x.Top, all.Right, x.Bottom}));
      Region r = CurrentClip();
      r.CombineAnd(around);
      SetClip(&r);
      break;
    }
    case U_EMR_EXTSELECTCLIPRGN: {
      const std::uint32_t cb = Field<std::uint32_t>(rec, 8), mode = Field<std::uint32_t>(rec, 12);
      if (mode == U_RGN_COPY && cb == 0) { SetClip(nullptr); break; }
      if (cb < sizeof(U_RGNDATAHEADER) || 16 + std::uint64_t(cb) > size) break;
      const auto hdr = Field<U_RGNDATAHEADER>(rec, 16);
      if (32 + std::uint64_t(hdr.nCount) * 16 > cb) break;
      Region rgn;
      for (std::uint32_t i = 0; i < hdr.nCount; ++i) {
        const auto q = Field<U_RECTL>(rec, 16 + 32 + i * 16);
        // Region rectangles are in reference device pixels.
        rgn.CombineOr(Region::FromRect(DeviceRectOf(q.left, q.top, q.right, q.bottom, toDest_)));
      }
      CombineClip(std::move(rgn), mode);
      break;
    }
    case U_EMR_STRETCHDIBITS: {
      const auto r = Field<U_EMRSTRETCHDIBITS>(rec);
      Blit(rec, size, r.Dest.x, r.Dest.y, r.cDest.x, r.cDest.y, r.Src.x, r.Src.y, r.cSrc.x, r.cSrc.y, r.offBmiSrc,
           r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc);
      break;
    }
    case U_EMR_SETDIBITSTODEVICE: {
      const auto r = Field<U_EMRSETDIBITSTODEVICE>(rec);
      Blit(rec, size, r.Dest.x, r.Dest.y, r.cSrc.x, r.cSrc.y, r.Src.x, r.Src.y, r.cSrc.x, r.cSrc.y, r.offBmiSrc,
           r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc);
      break;
    }
    case U_EMR_BITBLT: {
      const auto r = Field<U_EMRBITBLT>(rec);
      Blit(rec, size, r.Dest.x, r.Dest.y, r.cDest.x, r.cDest.y, r.Src.x, r.Src.y, r.cDest.x, r.cDest.y, r.offBmiSrc,
           r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc);
      break;
    }
    case U_EMR_STRETCHBLT: {
      const auto r = Field<U_EMRSTRETCHBLT>(rec);
      Blit(rec, size, r.Dest.x, r.Dest.y, r.cDest.x, r.cDest.y, r.Src.x, r.Src.y, r.cSrc.x, r.cSrc.y, r.offBmiSrc,
           r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc);
      break;
    }
    default: break;  // records that do not draw, or that we do not draw
  }
}

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

bool Fail(std::string* e, const char* what) {
  if (e) *e = what;
  return false;
}
}  // namespace

std::uint32_t EmfLength(const std::uint8_t* data, std::size_t n) {
  if (n < 52 || U32(data) != U_EMR_HEADER || U32(data + 40) != U_ENHMETA_SIGNATURE) return 0;
  const std::uint32_t headerSize = U32(data + 4), bytes = U32(data + 48);
  if (headerSize < 88 || headerSize % 4 || bytes < headerSize + 20) return 0;
  return bytes;
}

bool ReadEmfHeader(const std::uint8_t* data, std::size_t n, TEmfHeader& h, std::string* error) {
  const std::uint32_t len = EmfLength(data, n);
  if (!len) return Fail(error, "not an enhanced metafile");
  if (len > n || U32(data + 4) > n) return Fail(error, "metafile length beyond the data");
  U_EMRHEADER r;
  std::memcpy(&r, data, std::min<std::size_t>(sizeof r, U32(data + 4)));
  h.Bounds = {r.rclBounds.left, r.rclBounds.top, r.rclBounds.right, r.rclBounds.bottom};
  h.Frame = {r.rclFrame.left, r.rclFrame.top, r.rclFrame.right, r.rclFrame.bottom};
  h.DevicePxX = r.szlDevice.cx, h.DevicePxY = r.szlDevice.cy;
  h.DeviceMmX = r.szlMillimeters.cx, h.DeviceMmY = r.szlMillimeters.cy;
  h.Bytes = r.nBytes, h.Records = r.nRecords;
  return true;
}

bool CheckEmf(const std::uint8_t* data, std::size_t n, std::string* error) {
  TEmfHeader h;
  if (!ReadEmfHeader(data, n, h, error)) return false;
  std::size_t at = 0;
  const std::size_t end = h.Bytes;
  while (at + 8 <= end) {
    const std::uint32_t type = U32(data + at), size = U32(data + at + 4);
    if (size < 8 || size % 4 || size > end - at) return Fail(error, "metafile record beyond the data");
    at += size;
    if (type == U_EMR_EOF) return at == end ? true : Fail(error, "metafile data after its end record");
  }
  return Fail(error, "metafile without end record");
}

void PlayEmf(Canvas& c, const std::uint8_t* data, std::size_t n, const TRect& dest) {
  TEmfHeader h;
  if (!ReadEmfHeader(data, n, h, nullptr)) return;
  const TPen pen = c.Pen;
  const TBrush brush = c.Brush;
  const bool winding = c.PolyFillWinding;
  const TPoint pos = c.PenPos();
  Player p(c, h, dest);
  p.Start();
  std::size_t at = U32(data + 4);
  std::vector<char> scratch;
  while (at + 8 <= h.Bytes) {
    const std::uint32_t type = U32(data + at), size = U32(data + at + 4);
    if (size < 8 || size % 4 || size > h.Bytes - at) break;
    if (type == U_EMR_EOF) break;
    // libUEMF's checks want the record aligned and readable as one block.
    const char* rec = reinterpret_cast<const char*>(data + at);
    if (reinterpret_cast<std::uintptr_t>(rec) % 4) {
      scratch.assign(rec, rec + size);
      rec = scratch.data();
    }
    // Types libUEMF does not know are skipped without asking it.
    if (type >= U_EMR_MIN && type <= U_EMR_MAX && U_emf_record_safe(rec)) p.Record(rec, type, size);
    at += size;
  }
  p.Finish();
  c.Pen = pen;
  c.Brush = brush;
  c.PolyFillWinding = winding;
  c.MoveTo(pos.X, pos.Y);
}
