// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/BmpCodec.h"
#include "foundation/SysColors.h"

namespace {
// std::to_chars ignores the locale, so no digit grouping can slip into the markup; 24 bytes hold
// the longest 64-bit value with its sign.
void Num(std::string& s, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

// Writes at most four decimals and trims them: 12.5000 becomes 12.5 and 3.0000 becomes 3. The
// decimal mark is a point in every locale, as SVG requires.
void Num(std::string& s, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  // Trailing zeros and a bare point go.
  const char* begin = buf;
  const char* end = r.ptr;
  // The point ends the trimming, so the zeros of 100.0000 before it survive.
  if (std::find(begin, end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  s.append(begin, end);
}

void Pt(std::string& s, TPoint p) {
  Num(s, (long long)p.X);
  s += ' ';
  Num(s, (long long)p.Y);
}

// System colours are resolved to plain RGB first, since the file can only carry fixed values. The
// buffer fits '#', six digits and the terminator exactly.
std::string Hex(TColor c) {
  c = ColorToRGB(c);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Works byte by byte, so UTF-8 sequences pass unchanged. The apostrophe can stay because the
// result is placed in a double-quoted attribute.
std::string Escape(const std::string& t) {
  std::string r;
  for (char ch : t) {
    switch (ch) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += ch;
    }
  }
  return r;
}

std::string Base64(const std::vector<std::uint8_t>& in) {
  static constexpr char tbl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for an empty or one-byte input.
  for (; i + 2 < in.size(); i += 3) {
    const std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    out += tbl[v >> 18], out += tbl[(v >> 12) & 63], out += tbl[(v >> 6) & 63], out += tbl[v & 63];
  }
  // One or two bytes left over are padded with '=' to a full group of four: the single byte 0x4D
  // gives indices 19 and 16, hence "TQ==".
  if (i + 1 == in.size()) {
    const std::uint32_t v = in[i] << 16;
    out += tbl[v >> 18], out += tbl[(v >> 12) & 63], out += "==";
  } else if (i + 2 == in.size()) {
    const std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
    out += tbl[v >> 18], out += tbl[(v >> 12) & 63], out += tbl[(v >> 6) & 63], out += '=';
  }
  return out;
}
}  // namespace

TSvgCanvas::TSvgCanvas(int width, int height, double pixelsPerMm) : TVectorCanvas(width, height, pixelsPerMm) {}

// Pushes an entry for every object, even a null one, so that each EndObject removes exactly its
// own. An object without a label inherits the layer of the object around it; null at the outermost
// level sends the output to the drawing layer. The stack holds pointers into layers_, so its
// elements must not move when further layers are inserted.
void TSvgCanvas::BeginObject(const TBauteil& b) {
  TSvgLayer l = LayerOf ? LayerOf(b) : TSvgLayer{};
  Layer* into = nullptr;
  if (!l.Label.empty()) {
    Layer& layer = layers_[Key{l.Order, l.Size, l.Label}];
    layer.Label = l.Label;
    into = &layer;
  } else if (!stack_.empty()) {
    into = stack_.back();
  }
  stack_.push_back(into);
}

void TSvgCanvas::EndObject() {
  if (!stack_.empty()) stack_.pop_back();
}

// Every drawing method gets its target here, which also brings the clip group of that layer up to
// date. Fetch it anew for each shape, as the layer or the clip may have changed since the last
// one.
std::string& TSvgCanvas::Out() {
  Layer* l = stack_.empty() ? nullptr : stack_.back();
  if (!l) {
    // The drawing layer sorts before every tool layer.
    Layer& d = layers_[Key{-1, 0, ""}];
    d.Label = DrawingLayerLabel;
    l = &d;
  }
  // Each layer remembers the clip group open in its own body, so a clip change costs nothing in
  // layers that draw nothing under it. Going from clip 0 to clip 2 closes one group and opens
  // another; going to -1 only closes.
  if (l->OpenClip != clipId_) {
    if (l->OpenClip >= 0) l->Body += "</g>\n";
    if (clipId_ >= 0) {
      l->Body += "<g clip-path=\"url(#c";
      Num(l->Body, (long long)clipId_);
      l->Body += ")\">\n";
    }
    l->OpenClip = clipId_;
  }
  return l->Body;
}

std::string TSvgCanvas::HatchId() {
  const auto key = std::make_pair(ColorToRGB(Brush.Color), int(Brush.Style));
  auto it = hatches_.find(key);
  if (it != hatches_.end()) return it->second;
  // One millimetre apart, a tenth of a millimetre wide.
  const double s = PixelsPerMm(), w = PixelsPerMm() / 10;
  std::string id = "h" + std::to_string(hatches_.size());
  std::string d;
  auto line = [&](double x1, double y1, double x2, double y2) {
    d += 'M', Num(d, x1), d += ' ', Num(d, y1), d += 'L', Num(d, x2), d += ' ', Num(d, y2);
  };
  const TBrushStyle st = Brush.Style;
  if (st == bsHorizontal || st == bsCross) line(0, s / 2, s, s / 2);
  if (st == bsVertical || st == bsCross) line(s / 2, 0, s / 2, s);
  if (st == bsFDiagonal || st == bsDiagCross) line(0, 0, s, s);
  if (st == bsBDiagonal || st == bsDiagCross) line(0, s, s, 0);
  defs_ += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"";
  Num(defs_, s), defs_ += "\" height=\"", Num(defs_, s);
  defs_ += "\"><path d=\"" + d + "\" stroke=\"" + Hex(Brush.Color) + "\" stroke-width=\"";
  Num(defs_, w);
  defs_ += "\" stroke-linecap=\"square\"/></pattern>\n";
  hatches_.emplace(key, id);
  return id;
}

// May append a pattern to defs_ through HatchId, but never touches a layer body, so the caller's
// reference from Out() stays valid.
void TSvgCanvas::Style(std::string& s, Paint p, bool closed) {
  if (p.Fill) {
    if (Brush.Style == bsSolid) s += " fill=\"" + Hex(Brush.Color) + '"';
    else s += " fill=\"url(#" + HatchId() + ")\"";
    // SVG fills by the nonzero rule by default, which matches winding; only the alternate rule has
    // to be written.
    if (PolyFillWinding == false && closed) s += " fill-rule=\"evenodd\"";
  } else {
    s += " fill=\"none\"";
  }
  if (p.Stroke) {
    s += " stroke=\"" + Hex(Pen.Color) + "\" stroke-width=\"";
    Num(s, (long long)PenPixels());
    s += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    // A pen of width 0 is one pixel of whatever device shows the file.
    if (Pen.Width == 0) s += " vector-effect=\"non-scaling-stroke\"";
  }
}

// The outlines lie one after another in pts: with counts {4, 3} the second starts at index 4. They
// share one path element so that the fill rule works across them and an inner outline can cut a
// hole.
void TSvgCanvas::DevPolys(const std::vector<TPoint>& pts, const std::vector<int>& counts, bool closed, Paint p) {
  std::string& s = Out();
  s += "<path d=\"";
  std::size_t at = 0;
  for (int n : counts) {
    s += 'M';
    Pt(s, pts[at]);
    s += 'L';
    for (int i = 1; i < n; ++i) {
      if (i > 1) s += ' ';
      Pt(s, pts[at + i]);
    }
    if (closed) s += 'Z';
    at += std::size_t(n);
  }
  s += '"';
  Style(s, p, closed);
  s += "/>\n";
}

void TSvgCanvas::DevEllipse(const TRect& box, Paint p) {
  std::string& s = Out();
  s += "<ellipse cx=\"";
  // Halves are kept: a box from 0 to 5 has its centre and radius at 2.5.
  Num(s, (box.Left + box.Right) / 2.0), s += "\" cy=\"", Num(s, (box.Top + box.Bottom) / 2.0);
  s += "\" rx=\"", Num(s, (box.Right - box.Left) / 2.0), s += "\" ry=\"", Num(s, (box.Bottom - box.Top) / 2.0);
  s += '"';
  Style(s, p, true);
  s += "/>\n";
}

void TSvgCanvas::DevArc(ArcKind kind, const TRect& box, TPoint start, TPoint end, Paint p) {
  const double a1 = RayAngle(box, start), a2 = RayAngle(box, end);
  double span = a2 - a1;
  // An arc across the zero angle comes out negative: from 350 to 10 degrees is -340, which becomes
  // 20.
  if (span <= 0) span += 360.0;  // equal rays: the whole ellipse
  const double rx = (box.Right - box.Left) / 2.0, ry = (box.Bottom - box.Top) / 2.0;
  std::string& s = Out();
  s += "<path d=\"";
  const TPoint from = EllipsePoint(box, a1);
  if (kind == ArcKind::Pie) {
    s += 'M', Num(s, (box.Left + box.Right) / 2.0), s += ' ', Num(s, (box.Top + box.Bottom) / 2.0), s += 'L';
  } else {
    s += 'M';
  }
  Pt(s, from);
  // Counter-clockwise on a y-down device is the negative sweep direction; a
  // whole ellipse is two half arcs.
  auto arc = [&](double toDeg, bool large) {
    s += 'A', Num(s, rx), s += ' ', Num(s, ry), s += large ? " 0 1 0 " : " 0 0 0 ";
    Pt(s, EllipsePoint(box, toDeg));
  };
  // SVG draws nothing for an arc whose end points coincide, so a full turn needs a point in
  // between.
  if (span >= 360.0) {
    arc(a1 + 180.0, false);
    arc(a1 + 360.0, false);
  } else {
    arc(a1 + span, span > 180.0);
  }
  // For a pie this closes back to the centre, where the path began; otherwise it draws the chord
  // between the arc's ends.
  if (kind != ArcKind::Arc) s += 'Z';
  s += '"';
  Style(s, p, kind != ArcKind::Arc);
  s += "/>\n";
}

// The three points are where the bitmap's top-left, top-right and bottom-left corners land. The
// matrix maps one bitmap pixel to its step along each edge, so 100 pixels across 200 units scale
// by 2, and rotation or mirroring follows from the points.
void TSvgCanvas::DevImage(const TPoint dest[3], const TBitmap& bmp) {
  const double w = bmp.Width, h = bmp.Height;
  std::string& s = Out();
  s += "<image width=\"";
  Num(s, (long long)bmp.Width), s += "\" height=\"", Num(s, (long long)bmp.Height);
  s += "\" preserveAspectRatio=\"none\" transform=\"matrix(";
  Num(s, (dest[1].X - dest[0].X) / w), s += ' ', Num(s, (dest[1].Y - dest[0].Y) / w), s += ' ';
  Num(s, (dest[2].X - dest[0].X) / h), s += ' ', Num(s, (dest[2].Y - dest[0].Y) / h), s += ' ';
  Pt(s, dest[0]);
  s += ")\" href=\"data:image/bmp;base64,";
  s += Base64(EncodeBmp24(bmp));
  s += "\"/>\n";
}

void TSvgCanvas::DevClipChanged() {
  if (!Clip()) {
    clipId_ = -1;
    return;
  }
  // Every change gets a new id, even for a region used before, because shapes already written
  // still refer to the old definitions.
  clipId_ = clips_++;
  defs_ += "<clipPath id=\"c";
  Num(defs_, (long long)clipId_);
  defs_ += "\"><path d=\"";
  // Each span becomes a closed rectangle. A region without spans leaves the path empty, which
  // hides everything drawn under it.
  for (const Region::Band& b : Clip()->Bands())
    for (const Region::Span& sp : b.Spans) {
      defs_ += 'M', Pt(defs_, {sp.X1, b.Y1}), defs_ += 'H', Num(defs_, (long long)sp.X2);
      defs_ += 'V', Num(defs_, (long long)b.Y2), defs_ += 'H', Num(defs_, (long long)sp.X1), defs_ += 'Z';
    }
  defs_ += "\"/></clipPath>\n";
}

// The size is in millimetres and the viewBox in device pixels, so coordinates go out unscaled:
// 2100 pixels at 10 per millimetre make 210 mm.
std::string TSvgCanvas::Finish() {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                  "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"";
  Num(s, DeviceWidth() / PixelsPerMm()), s += "mm\" height=\"", Num(s, DeviceHeight() / PixelsPerMm());
  s += "mm\" viewBox=\"0 0 ";
  Num(s, (long long)DeviceWidth()), s += ' ', Num(s, (long long)DeviceHeight());
  s += "\">\n";
  if (!defs_.empty()) s += "<defs>\n" + defs_ + "</defs>\n";
  int n = 0;
  // Key order is also paint order, with later layers on top.
  for (auto& [key, l] : layers_) {
    s += "<g id=\"layer" + std::to_string(++n) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
         Escape(l.Label) + "\">\n";
    s += l.Body;
    // The open clip group is closed in the result only; the stored body stays as it is, so drawing
    // could go on afterwards.
    if (l.OpenClip >= 0) s += "</g>\n";
    s += "</g>\n";
  }
  s += "</svg>\n";
  return s;
}
