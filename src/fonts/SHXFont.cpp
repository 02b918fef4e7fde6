// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts/SHXFont.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "foundation/Paths.h"
#include "foundation/SafeFile.h"

namespace {

constexpr double kOddSlope = 0.41421356237309504880;  // tan 22.5 degrees
constexpr int kMaxStack = 10;
// Counted per item in depth_: an item at depth 16 may not insert another subshape, so a shape that
// calls itself stops after 16 insertions.
constexpr int kMaxSubshapeDepth = 16;
constexpr std::size_t kMaxItems = 65536;
constexpr int kMaxArcChords = 256;
constexpr double kPi = std::numbers::pi;

// Unit steps for the low four bits of a vector item, counter-clockwise from the right with y up.
// The larger component is 1, so the ends lie on a square, not a circle: direction 2 with length 3
// moves 3 across and 3 up.
const double kDirX[16] = {1, 1, 1, kOddSlope, 0, -kOddSlope, -1, -1, -1, -1, -1, -kOddSlope, 0, kOddSlope, 1, 1};
const double kDirY[16] = {0, kOddSlope, 1, 1, 1, 1, 1, kOddSlope, 0, -kOddSlope, -1, -1, -1, -1, -1, -kOddSlope};

// The pairs overlap, so their order matters. 223 and 225 change places first, then 225 and 160:
// the glyph that began in slot 223 ends in 160, and the one from 160 ends in 225.
const int kSwaps[40][2] = {
    {177, 241}, {223, 225}, {191, 168}, {209, 165}, {241, 164}, {250, 163}, {243, 162}, {237, 161},
    {225, 160}, {216, 157}, {163, 156}, {248, 155}, {220, 154}, {214, 153}, {255, 152}, {249, 151},
    {251, 150}, {242, 149}, {246, 148}, {244, 147}, {198, 146}, {230, 145}, {201, 144}, {197, 143},
    {196, 142}, {204, 141}, {206, 140}, {207, 139}, {235, 137}, {234, 136}, {231, 135}, {229, 134},
    {224, 133}, {228, 132}, {226, 131}, {233, 130}, {252, 129}, {199, 128}, {176, 127}, {167, 21}};

double Rad(double deg) { return deg * kPi / 180.0; }
bool Finite(TShxPoint p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Runs one glyph's item list. The list grows in place where a subshape is
// inserted, so a command near a subshape's end takes its operands from what
// follows it, as the items would read written out.
class GlyphBuilder {
 public:
  GlyphBuilder(const TShapeSource& src, TSHXGlyph& g) : src_(src), g_(g) {}

  // A builder serves one Run, since the read position, scale, pen and point are not reset. However
  // the shape ends, the advance is the x of the last point reached.
  void Run(const std::vector<std::int32_t>& items) {
    // A copy, because Subshape inserts into the list while it is being read and the source's own
    // list has to stay as it is.
    items_ = items;
    depth_.assign(items_.size(), 0);
    while (i_ < items_.size()) {
      const std::int32_t code = items_[i_++];
      if (code == 0) break;
      if (!Execute(code)) break;
    }
    g_.Advance = Round(p_.X);
  }

 private:
  bool Has(std::size_t n) const { return i_ + n <= items_.size(); }
  // Does not check the end of the list, so a Has call covering the operand must come first.
  double Next() { return items_[i_++]; }

  // False ends the shape.
  bool Execute(std::int32_t code) {
    switch (code) {
      case 1: pen_ = true; return true;
      // The break keeps the strokes before and after the move apart even when the pen comes down
      // again at the same point.
      case 2: pen_ = false; g_.AddBreak(); return true;
      case 3: {
        if (!Has(1)) return false;
        const double n = Next();
        // A divisor of zero or less is consumed but leaves the scale alone, which avoids dividing
        // by zero.
        if (n > 0) s_ /= n;
        return true;
      }
      case 4:
        if (!Has(1)) return false;
        s_ *= Next();
        return true;
      case 5:
        if (stack_.size() < kMaxStack) stack_.push_back(p_);
        return true;
      case 6:
        // Restores the position only; scale and pen state stay as they are. A pop on an empty
        // stack does nothing and adds no break.
        if (!stack_.empty()) {
          p_ = stack_.back();
          stack_.pop_back();
          g_.AddBreak();
        }
        return true;
      case 7: return Subshape();
      case 8: {
        if (!Has(2)) return false;
        const double dx = Next(), dy = Next();
        // Shape items count y upwards while points are kept with y downwards, hence the minus sign
        // here and in the other moves.
        return LineTo({p_.X + dx * s_, p_.Y - dy * s_});
      }
      case 9:
        while (Has(2)) {
          const double dx = Next(), dy = Next();
          // The pair is tested after scaling, so 0,0 ends the run, and so does a pair whose steps
          // both scale to zero.
          if (dx * s_ == 0 && dy * s_ == 0) return true;
          if (!LineTo({p_.X + dx * s_, p_.Y - dy * s_})) return false;
        }
        // The items ran out before a closing pair, which ends the whole shape. The lines already
        // added stay in the glyph.
        return false;
      case 10: {
        if (!Has(2)) return false;
        const double r = Next() * s_;
        const std::int32_t c = items_[i_++];
        // The operand holds the start octant times 16 plus the octants to sweep, and its sign
        // gives the direction. 18 is 16 + 2: k is 1, so the arc runs from 45 to 135 degrees.
        const std::int32_t k = std::abs(c) / 16;
        const double a = 45.0 * k;
        // For a negative operand, c - 16 * k is off by 32 octants per k, which is four whole turns
        // and vanishes in sine and cosine. With -18 the result is -1485 degrees, the same
        // direction as -45, which is 90 degrees clockwise from 45.
        const double b = 45.0 * (c - 16 * k) + a;
        return CircleArc(r, a, b, c > 0);
      }
      case 11: {
        if (!Has(5)) return false;
        // The radius comes in two parts, high and low: 1 and 44 give 1 * 256 + 44 = 300 before
        // scaling. A start offset counts 256ths of an octant, so 128 adds 22.5 degrees.
        const double so = Next(), eo = Next(), rh = Next(), rl = Next();
        const std::int32_t c = items_[i_++];
        const std::int32_t k = std::abs(c) / 16;
        double b0 = 45.0 * (c - 16 * k) + 45.0 * k;
        if (b0 > 360) b0 -= 360;
        return CircleArc((rh * 256 + rl) * s_, 45.0 * k + so * 45.0 / 256, b0 + eo * 45.0 / 256, c > 0);
      }
      case 12: {
        if (!Has(3)) return false;
        const double dx = Next(), dy = Next(), b = Next();
        return Bulge(dx, dy, b);
      }
      case 13:
        while (Has(2)) {
          // The closing pair has two items where a bulge segment has three, so it must be looked
          // at before a third operand is demanded. The test uses the raw items, not the scaled
          // steps.
          if (items_[i_] == 0 && items_[i_ + 1] == 0) {
            i_ += 2;
            return true;
          }
          if (!Has(3)) return false;
          const double dx = Next(), dy = Next(), b = Next();
          if (!Bulge(dx, dy, b)) return false;
        }
        return false;
      case 14: Skip(); return true;
      default:
        if (code >= 15) {
          // The item packs length times 16 plus direction. 36 is 2 * 16 + 4: length 2, direction
          // 4, so the point moves straight up by 2 times the scale.
          const double len = double(code / 16) * s_;
          const int d = code % 16;
          return LineTo({p_.X + len * kDirX[d], p_.Y - len * kDirY[d]});
        }
        return true;  // negative items as commands do nothing
    }
  }

  void Skip() {
    if (!Has(1)) return;
    std::size_t n = 0;
    const std::int32_t next = items_[i_];
    // n counts the command itself plus its operands, so that no operand is later read as a
    // command: 8 takes dx and dy, which makes three items.
    switch (next) {
      case 3: case 4: case 7: n = 2; break;
      case 8: case 10: n = 3; break;
      case 12: n = 4; break;
      case 11: n = 6; break;
      case 9: case 13: case 14: n = 0; break;
      default: n = 1; break;
    }
    // The command may be cut off by the end of the list; clamping keeps the position inside it,
    // and Run then stops.
    i_ = std::min(items_.size(), i_ + n);
  }

  // Splices the subshape in just behind its number, so Run simply reads on into it. Scale, pen,
  // position and stack carry into the subshape and out again, as nothing is saved around it.
  bool Subshape() {
    if (!Has(1)) return false;
    // Read from the number's own entry. Items behind the insertion keep their lower depth, so the
    // nesting level falls back by itself when the subshape has been read.
    const std::uint8_t depth = depth_[i_];
    const std::int32_t n = items_[i_++];
    const std::vector<std::int32_t>& sub = src_.Items(n);
    // An empty subshape is passed over with its number already consumed, and the outer shape goes
    // on.
    if (sub.empty()) return true;
    const std::size_t count = sub.size() - 1;
    if (depth >= kMaxSubshapeDepth || items_.size() + count > kMaxItems) return true;
    // The last item is left out, because a closing 0 copied along would end the outer shape as
    // well. The list and depth_ must grow at the same place by the same count.
    items_.insert(items_.begin() + std::ptrdiff_t(i_), sub.begin(), sub.end() - 1);
    depth_.insert(depth_.begin() + std::ptrdiff_t(i_), count, std::uint8_t(depth + 1));
    return true;
  }

  // With the pen up only the position changes. An end that is not finite is refused before p_ is
  // touched, so the advance is still taken from a finite point.
  bool LineTo(TShxPoint e) {
    if (!Finite(e)) return false;
    if (pen_) g_.AddLine(p_, e);
    p_ = e;
    return true;
  }

  // Arc about the centre that puts the current point at angle a (degrees, y up).
  bool CircleArc(double r, double a, double b, bool ccw) {
    // Solves point = centre + r * (cos a, -sin a) for the centre, the sine being negated because y
    // runs down. From (0,0) with r 10, a 180 and b 360 the centre is (10,0) and the end (20,0).
    const TShxPoint c{p_.X - r * std::cos(Rad(a)), p_.Y + r * std::sin(Rad(a))};
    const TShxPoint e{c.X + r * std::cos(Rad(b)), c.Y - r * std::sin(Rad(b))};
    if (!Finite(c) || !Finite(e)) return false;
    // A negative scale makes r negative. The centre and end are computed with the sign, and only
    // the stored radius drops it.
    if (pen_) g_.AddArc(p_, e, c, std::fabs(r), ccw);
    p_ = e;
    return true;
  }

  // Draws the segment to (dx, dy) as an arc whose height over the chord follows from b; its sign
  // picks the side and the direction.
  bool Bulge(double dx, double dy, double b) {
    const TShxPoint e{p_.X + dx * s_, p_.Y - dy * s_};
    if (!Finite(e)) return false;
    const TShxPoint m{p_.X + dx * s_ / 2, p_.Y - dy * s_ / 2};
    const double d = std::hypot(e.X - p_.X, e.Y - p_.Y);
    const double h = (b * s_ / 254) * d;
    // A flat segment has no finite radius, and the formula below divides by h, so it becomes a
    // straight line. A segment of zero length also lands here.
    if (b == 0 || h == 0) return LineTo(e);
    // Radius from chord d and height h. At scale 1, dx 10, dy 0 and b 127 give d 10, h 5 and r =
    // (25 + 25) / 10 = 5: a half circle with its centre at the chord's middle (5,0).
    const double r = (h * h + d * d / 4) / (2 * h);
    double theta = std::atan2(p_.Y - e.Y, p_.X - e.X);
    if (theta < 0) theta += 2 * kPi;
    // Goes from the chord's middle along its perpendicular by r - h. Both carry the sign of b, so
    // a negative bulge puts the centre on the other side without a case of its own.
    const TShxPoint c{m.X - (r - h) * std::cos(theta - kPi / 2), m.Y - (r - h) * std::sin(theta - kPi / 2)};
    if (!Finite(c) || !std::isfinite(r)) return false;
    if (pen_) g_.AddArc(p_, e, c, std::fabs(r), b > 0);
    p_ = e;
    return true;
  }

  // Held by reference: the source and the glyph must outlive the builder.
  const TShapeSource& src_;
  TSHXGlyph& g_;
  std::vector<std::int32_t> items_;
  // One entry for each entry of items_, at the same index: how many subshapes deep that item was
  // inserted.
  std::vector<std::uint8_t> depth_;
  std::size_t i_ = 0;
  // The current point in shape units, y down, starting at the glyph's origin.
  TShxPoint p_;
  double s_ = 1.0;
  bool pen_ = true;
  std::vector<TShxPoint> stack_;
};

void WritePoint(TWriter& w, TShxPoint p) {
  w.WriteFloat(p.X);
  w.WriteFloat(p.Y);
}

TShxPoint ReadShxPoint(TReader& r) {
  const double x = double(r.ReadFloat());
  const double y = double(r.ReadFloat());
  return {x, y};
}

// Touches the bytes a to z only, so the result does not depend on the locale and multi-byte UTF-8
// characters pass through unchanged.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// Returns the extension in capitals with its dot, or nothing. A dot in a folder name does not
// count: "a.b/txt" has no extension, "a.b/txt.shp" gives ".SHP".
std::string Extension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return UpperAscii(path.substr(dot));
}

std::string WithoutExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// stat follows symbolic links, so a link to a regular file is accepted, while folders and devices
// are not.
bool StatFile(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& out) { return ReadRegularFile(path, out) == 0; }

// Positions of far-out glyphs (a font may scale its vectors a billionfold)
// saturate like Round instead of overflowing.
int AddClamped(std::int64_t a, std::int64_t b) {
  // The sum is formed in 64 bits, where two int values cannot overflow, and then cut to the int
  // range: 2147483647 plus 10 stays 2147483647.
  return int(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---- primitives ---------------------------------------------------------------

void TSHXPrim_Line::ReadFrom(TStream&, TReader& r) {
  StartPoint = ReadShxPoint(r);
  EndPoint = ReadShxPoint(r);
}

void TSHXPrim_Line::WriteTo(TStream&, TWriter& w) const {
  WritePoint(w, StartPoint);
  WritePoint(w, EndPoint);
}

void TSHXPrim_Arc::ReadFrom(TStream&, TReader& r) {
  // The order must match WriteTo exactly. The cache code writes no version number, so changing the
  // order would make caches with a matching time be read wrongly.
  StartPoint = ReadShxPoint(r);
  EndPoint = ReadShxPoint(r);
  Centre = ReadShxPoint(r);
  Radius = double(r.ReadFloat());
  CounterClockwise = r.ReadBoolean();
}

void TSHXPrim_Arc::WriteTo(TStream&, TWriter& w) const {
  WritePoint(w, StartPoint);
  WritePoint(w, EndPoint);
  WritePoint(w, Centre);
  w.WriteFloat(Radius);
  w.WriteBoolean(CounterClockwise);
}

// ---- glyphs --------------------------------------------------------------------

void TSHXGlyph::AddLine(TShxPoint start, TShxPoint end) {
  auto l = std::make_unique<TSHXPrim_Line>();
  l->StartPoint = start;
  l->EndPoint = end;
  Primitives.push_back(std::move(l));
}

void TSHXGlyph::AddArc(TShxPoint start, TShxPoint end, TShxPoint centre, double radius, bool ccw) {
  auto a = std::make_unique<TSHXPrim_Arc>();
  a->StartPoint = start;
  a->EndPoint = end;
  a->Centre = centre;
  a->Radius = radius;
  a->CounterClockwise = ccw;
  Primitives.push_back(std::move(a));
}

void TSHXGlyph::AddBreak() { Primitives.push_back(std::make_unique<TSHXPrim_PenDown>()); }

void FlattenArc(const TSHXPrim_Arc& a, double tolerance, TShxPolyline& out) {
  // Angles as seen on the page (y up), so counter-clockwise is increasing.
  const double a0 = std::atan2(-(a.StartPoint.Y - a.Centre.Y), a.StartPoint.X - a.Centre.X);
  const double a1 = std::atan2(-(a.EndPoint.Y - a.Centre.Y), a.EndPoint.X - a.Centre.X);
  double sweep = a.CounterClockwise ? a1 - a0 : a0 - a1;
  // Brings the difference into one turn whichever side of the atan2 jump the two angles lie on.
  sweep = std::fmod(sweep, 2 * kPi);
  if (sweep < 0) sweep += 2 * kPi;
  if (sweep < 1e-9) sweep = 2 * kPi;  // end meets start: the whole circle, as a canvas draws it
  int n = 1;
  if (a.Radius > tolerance && tolerance > 0) {
    // The widest angle whose chord stays within tolerance of the circle. For radius 10 and
    // tolerance 0.1 that is 2 * acos(0.99), about 0.283, so a full circle takes 23 chords.
    const double step = 2 * std::acos(1 - tolerance / a.Radius);
    // The limit is applied before the conversion to int, which a huge quotient would overflow. A
    // tolerance too small to change 1 in the subtraction gives a step of 0 and the full 256
    // chords.
    n = step > 0 ? int(std::min<double>(kMaxArcChords, std::ceil(sweep / step))) : kMaxArcChords;
  }
  n = std::clamp(n, 1, kMaxArcChords);
  const double dir = a.CounterClockwise ? 1 : -1;
  // Adds the points in between only. The start is expected in the list already, as Strokes puts it
  // there.
  for (int k = 1; k < n; ++k) {
    const double t = a0 + dir * sweep * k / n;
    out.push_back({a.Centre.X + a.Radius * std::cos(t), a.Centre.Y - a.Radius * std::sin(t)});
  }
  // The stored end point, not a computed one, so the next primitive meets it without a rounding
  // gap.
  out.push_back(a.EndPoint);
}

std::vector<TShxPolyline> TSHXGlyph::Strokes(double tolerance) const {
  std::vector<TShxPolyline> strokes;
  bool broken = true;
  // Opens a new stroke after a break or where p lies more than 1e-9 from the last end; otherwise
  // the current stroke goes on. A stroke is created together with its first point, so back() on it
  // is valid.
  auto startAt = [&](TShxPoint p) {
    const double eps = 1e-9;
    if (broken || strokes.empty() || std::fabs(strokes.back().back().X - p.X) > eps ||
        std::fabs(strokes.back().back().Y - p.Y) > eps)
      strokes.push_back({p});
    broken = false;
  };
  for (const auto& prim : Primitives) {
    switch (prim->Kind()) {
      case TShxPrimKind::Line: {
        const auto& l = static_cast<const TSHXPrim_Line&>(*prim);
        startAt(l.StartPoint);
        strokes.back().push_back(l.EndPoint);
        break;
      }
      case TShxPrimKind::Arc: {
        const auto& a = static_cast<const TSHXPrim_Arc&>(*prim);
        startAt(a.StartPoint);
        FlattenArc(a, tolerance, strokes.back());
        break;
      }
      // Only sets the flag, so breaks in a row or at the end leave no empty strokes behind.
      case TShxPrimKind::PenDown: broken = true; break;
    }
  }
  return strokes;
}

TSHXGlyph BuildGlyph(const TShapeSource& source, int code) {
  TSHXGlyph g;
  const std::vector<std::int32_t>& items = source.Items(source.ShapeForCode(code));
  // Fewer than two items means nothing but a terminator at best: the glyph stays empty with an
  // advance of 0.
  if (items.size() < 2) return g;
  GlyphBuilder(source, g).Run(items);
  return g;
}

// To be run once per table. Because the pairs overlap, a second run does not bring the old order
// back.
void RemapGlyphs(TShxGlyphTable& glyphs) {
  for (const auto& s : kSwaps) std::swap(glyphs[std::size_t(s[0])], glyphs[std::size_t(s[1])]);
}

void WriteGlyphCache(TStream& s, const TShxGlyphTable& glyphs) {
  TWriter w(s);
  for (int code = 1; code <= 255; ++code) {
    const TSHXGlyph& g = glyphs[std::size_t(code)];
    w.WriteInteger(g.Advance);
    w.WriteInteger(std::int32_t(g.Primitives.size()));
    for (const auto& p : g.Primitives) {
      w.WriteInteger(std::int32_t(p->Kind()));
      p->WriteTo(s, w);
    }
  }
  w.Flush();
}

void ReadGlyphCache(TStream& s, TShxGlyphTable& glyphs) {
  TReader r(s);
  for (int code = 1; code <= 255; ++code) {
    TSHXGlyph& g = glyphs[std::size_t(code)];
    g.Primitives.clear();
    g.Advance = r.ReadInteger();
    const std::int32_t n = r.ReadInteger();
    // Every primitive takes at least its two-byte kind.
    if (n < 0 || std::uint64_t(n) > r.BytesLeft() / 2) r.Fail("primitive count beyond the data");
    // Reserved only after the count has been checked against the bytes left, so a damaged count
    // cannot ask for a huge block.
    g.Primitives.reserve(std::size_t(n));
    for (std::int32_t k = 0; k < n; ++k) {
      std::unique_ptr<TSHXPrimitive> p;
      switch (r.ReadInteger()) {
        case 0: p = std::make_unique<TSHXPrim_Line>(); break;
        case 1: p = std::make_unique<TSHXPrim_Arc>(); break;
        case 2: p = std::make_unique<TSHXPrim_PenDown>(); break;
        // p is still null here, so this relies on Fail throwing rather than returning.
        default: r.Fail("unknown glyph primitive");
      }
      p->ReadFrom(s, r);
      g.Primitives.push_back(std::move(p));
    }
  }
  // Left-over bytes mean the data does not match this layout; ReadCache then discards all of it.
  if (!r.AtEnd()) r.Fail("bytes after the last glyph");
}

std::string ShxCodesOf(const std::string& utf8) {
  std::string out;
  for (char32_t c : Utf8ToCodePoints(utf8)) {
    // Handled before the code page step, since neither character exists in Windows-1252.
    if (c == 0x03A9 || c == 0x2126) {
      out += char(136);
      continue;
    }
    std::string u;
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    // One character through the code page table.
    if (c < 0x800) {
      // The table function takes UTF-8, so the code point is encoded again: U+00E9 becomes C3 A9,
      // which comes back as the single byte E9.
      u += char(0xC0 | (c >> 6));
      u += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      u += char(0xE0 | (c >> 12));
      u += char(0x80 | ((c >> 6) & 0x3F));
      u += char(0x80 | (c & 0x3F));
    } else {
      // Windows-1252 holds nothing beyond U+FFFF. Each character yields exactly one code, which
      // keeps widths and drawing in step.
      out += '?';
      continue;
    }
    const std::string b = Utf8ToCp1252(u);
    out += b.size() == 1 ? b : std::string("?");
  }
  return out;
}

// ---- one font ------------------------------------------------------------------

TSHXFont::TSHXFont(const std::string& fileName) : FileName(fileName) {
  std::string bytes;
  // The bytes are dropped after the header is read. bytes_ stays empty, and BuildFromSource takes
  // that as the sign to read the file again.
  if (!ReadWholeFile(fileName, bytes)) throw ReadError("cannot be read", 0);
  const TShapeSource src = TShapeSource::Read(bytes);
  kind_ = src.Kind();
  Description = src.Description();
  Above = src.Above();
  Below = src.Below();
  Modes = src.Modes();
  // Must follow Above and Below, whose sum FactorAt divides by. At this height the factor is 1, so
  // one shape unit is one pixel.
  SetHeight(Above + Below);
}

TSHXFont::TSHXFont(const std::string& name, const std::string& bytes) : FileName(name), bytes_(bytes) {
  const TShapeSource src = TShapeSource::Read(bytes);
  kind_ = src.Kind();
  Description = src.Description();
  Above = src.Above();
  Below = src.Below();
  Modes = src.Modes();
  // FileName is only a label here, so a cache path derived from it would belong to no source file.
  WriteCache = false;
  SetHeight(Above + Below);
}

void TSHXFont::SetHeight(std::int32_t h) {
  Height = h;
  factor_ = FactorAt(h);
}

std::string TSHXFont::BaseName() const {
  const std::size_t slash = FileName.find_last_of('/');
  return UpperAscii(WithoutExtension(slash == std::string::npos ? FileName : FileName.substr(slash + 1)));
}

// A .SHP and a .SHX of one name share this cache file; LoadFonts offers only the .SHP of such a
// pair.
std::string TSHXFont::CacheFileName() const { return WithoutExtension(FileName) + ".FHX"; }

const TSHXGlyph* TSHXFont::GetGlyph(int code) {
  if (code < 1 || code > 255) return nullptr;
  // The acquire pairs with the release store in LoadGlyphs, so a thread that sees the flag set
  // also sees the finished table without taking the lock.
  if (!loaded_.load(std::memory_order_acquire)) LoadGlyphs();
  return &(*glyphs_)[std::size_t(code)];
}

bool TSHXFont::CacheIsCurrent() const {
  // The cache takes its source's modification time when written, so a source
  // that was edited, or replaced by an older or newer file, differs from it.
  struct stat src{}, cache{};
  if (!StatFile(FileName, src) || !StatFile(CacheFileName(), cache)) return false;
  return src.st_mtim.tv_sec == cache.st_mtim.tv_sec && src.st_mtim.tv_nsec == cache.st_mtim.tv_nsec;
}

bool TSHXFont::ReadCache() {
  try {
    TFileStream f(CacheFileName(), TFileStream::Mode::Read);
    ReadGlyphCache(f, *glyphs_);
    return true;
  } catch (const ReadError&) {
    // Reading may have failed halfway. Without the reset, glyphs already read would remain if
    // BuildFromSource then returns early.
    for (auto& g : *glyphs_) g = TSHXGlyph();
    return false;
  }
}

void TSHXFont::BuildFromSource() {
  std::string bytes = bytes_;
  if (bytes.empty() && !ReadWholeFile(FileName, bytes)) return;  // gone since: no glyphs
  TShapeSource src;
  try {
    src = TShapeSource::Read(bytes);
  } catch (const ReadError&) {
    return;
  }
  const std::string label = "Loading..." + BaseName();
  for (int code = 1; code <= 255; ++code) {
    if (Progress) Progress(label, Round(code / 255.0L * 100), false);
    (*glyphs_)[std::size_t(code)] = BuildGlyph(src, code);
  }
  // A unifont is already in Unicode order.
  if (src.Kind() != TShapeSource::TKind::Unifont) RemapGlyphs(*glyphs_);
  if (Progress) Progress(label, 100, true);
  // The cache is written after the exchange, so ReadCache uses its glyphs as they are and must not
  // remap them again.
  if (!WriteCache) return;
  try {
    TFileStream f(CacheFileName(), TFileStream::Mode::Create);
    WriteGlyphCache(f, *glyphs_);
    // Closed before the times are set, since a later write would move the modification time again.
    f.Close();
    struct stat st{};
    if (StatFile(FileName, st)) {
      // Gives the cache the source's times, which is what CacheIsCurrent compares. Without this
      // the cache would be taken as stale at the next start.
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      utimensat(AT_FDCWD, CacheFileName().c_str(), times, 0);
    }
  } catch (const WriteError&) {
    // A read-only folder only costs the next start the rebuild.
  }
}

void TSHXFont::LoadGlyphs() {
  std::lock_guard lock(loadMutex_);
  // Checked again under the lock, as another thread may have finished while this one waited.
  // loading_ can be true here only for the thread already loading, which comes back through a
  // progress report.
  if (loaded_.load(std::memory_order_relaxed) || loading_) return;
  loading_ = true;
  glyphs_ = std::make_unique<TShxGlyphTable>();
  // The order decides the source: memory fonts never look for a cache, a stale cache is not
  // opened, and an unreadable one falls through to a rebuild.
  if (!bytes_.empty() || !CacheIsCurrent() || !ReadCache()) BuildFromSource();
  loading_ = false;
  // Set even when the source could not be read, so the attempt is not repeated; the glyphs then
  // stay empty.
  loaded_.store(true, std::memory_order_release);
}

std::int32_t TSHXFont::TextWidth(const std::string& utf8) {
  std::int32_t w = 0;
  // The codes are read as unsigned char, because code 136 in a signed char would be negative and
  // GetGlyph would return null.
  for (unsigned char c : ShxCodesOf(utf8))
    if (const TSHXGlyph* g = GetGlyph(c)) w = AddClamped(w, g->ScaledAdvance(factor_));
  return w;
}

void TSHXFont::DrawText(Canvas& canvas, int x, const std::string& utf8, int y) {
  // y is the top of the line, while glyph points count from the baseline, which lies one ascent
  // lower.
  const int yb = AddClamped(y, Ascent());
  const double f = double(factor_);
  for (unsigned char c : ShxCodesOf(utf8)) {
    const TSHXGlyph* g = GetGlyph(c);
    if (!g) continue;
    auto px = [&](double v) { return AddClamped(x, Round(v * f)); };
    auto py = [&](double v) { return AddClamped(yb, Round(v * f)); };
    for (const auto& prim : g->Primitives) {
      // Breaks need no case here, since each line sets its own start with MoveTo.
      if (prim->Kind() == TShxPrimKind::Line) {
        const auto& l = static_cast<const TSHXPrim_Line&>(*prim);
        canvas.MoveTo(px(l.StartPoint.X), py(l.StartPoint.Y));
        canvas.LineTo(px(l.EndPoint.X), py(l.EndPoint.Y));
      } else if (prim->Kind() == TShxPrimKind::Arc) {
        const auto& a = static_cast<const TSHXPrim_Arc&>(*prim);
        // The canvas takes an arc as the box around its whole circle plus two points, so the box
        // comes from centre and radius, not from the ends.
        const int l = AddClamped(x, Round(a.Centre.X * f - a.Radius * f));
        const int t = AddClamped(yb, Round(a.Centre.Y * f - a.Radius * f));
        const int r = AddClamped(x, Round(a.Centre.X * f + a.Radius * f));
        const int b = AddClamped(yb, Round(a.Centre.Y * f + a.Radius * f));
        const int sx = px(a.StartPoint.X), sy = py(a.StartPoint.Y);
        const int ex = px(a.EndPoint.X), ey = py(a.EndPoint.Y);
        // The canvas call has no direction argument. A clockwise arc from start to end is the same
        // curve as a counter-clockwise one from end to start, so the points are exchanged.
        if (a.CounterClockwise)
          canvas.Arc(l, t, r, b, sx, sy, ex, ey);
        else
          canvas.Arc(l, t, r, b, ex, ey, sx, sy);
      }
    }
    x = AddClamped(x, g->ScaledAdvance(factor_));
  }
}

// ---- the font list ---------------------------------------------------------------

TSHXFonts::TSHXFonts() : TSHXFonts(UserDir() + "SHX/", FindCaseInsensitive(DataDir(), "Font.def")) {}

TSHXFonts::TSHXFonts(const std::string& folder, const std::string& defaultFont)
    : folder_(folder), defaultFont_(defaultFont) {
  // File names are appended to folder_ directly, so the closing slash must be there.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  LoadFonts();
}

void TSHXFonts::LoadFonts() {
  // Destroys the fonts, so pointers obtained earlier from the Find methods are no longer valid
  // after a reload.
  ClearFonts();
  // Creates each level in turn: "/a/b/" gives "/a", "/a/b" and "/a/b/". Levels that exist make
  // mkdir fail, and the result is ignored.
  for (std::size_t i = 1; i <= folder_.size(); ++i)
    if (i == folder_.size() || folder_[i] == '/') mkdir(folder_.substr(0, i).c_str(), 0755);
  std::vector<std::string> names;
  if (DIR* d = opendir(folder_.c_str())) {
    while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
  }
  // readdir gives no fixed order. Sorting also settles which of two fonts with the same
  // description the backward searches find.
  std::sort(names.begin(), names.end());
  // Compares without regard to ASCII case, so "txt.shp" stands in for "TXT.SHX".
  auto hasSource = [&](const std::string& compiled) {
    const std::string stem = UpperAscii(WithoutExtension(compiled));
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return Extension(n) == ".SHP" && UpperAscii(WithoutExtension(n)) == stem;
    });
  };
  std::vector<std::string> files;
  for (const std::string& n : names) {
    const std::string ext = Extension(n);
    struct stat st{};
    // Also drops the "." and ".." entries and any folder whose name ends like a font.
    if (!StatFile(folder_ + n, st)) continue;
    if (ext == ".SHP" || (ext == ".SHX" && !hasSource(n))) files.push_back(folder_ + n);
  }
  if (files.empty()) {
    std::string bytes;
    if (ReadWholeFile(defaultFont_, bytes) && SaveFileSafely(folder_ + "DIN1451.SHP", bytes) == 0)
      files.push_back(folder_ + "DIN1451.SHP");
  }
  for (const std::string& f : files) {
    try {
      auto font = std::make_unique<TSHXFont>(f);
      // A copy of the callback: changing the list's Progress later reaches only fonts loaded or
      // installed after that.
      font->Progress = Progress;
      Fonts.push_back(std::move(font));
    } catch (const ReadError&) {
      // Not a shape font: not offered.
    }
  }
}

bool TSHXFonts::InstallFont(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  try {
    // Parsed only to see whether it throws. This comes before the copy, so a file that is no font
    // cannot replace one in the folder.
    TShapeSource::Read(bytes);
  } catch (const ReadError&) {
    return false;
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string dest = folder_ + (slash == std::string::npos ? path : path.substr(slash + 1));
  struct stat a{}, b{};
  // Device and inode tell whether both paths name one file, even through a link; a font already in
  // the folder is then not written over itself.
  const bool same = StatFile(path, a) && StatFile(dest, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  if (!same && SaveFileSafely(dest, bytes) != 0) return false;
  std::unique_ptr<TSHXFont> font;
  try {
    font = std::make_unique<TSHXFont>(dest);
  } catch (const ReadError&) {
    return false;
  }
  font->Progress = Progress;
  const TSHXFont* existing = FindByFileName(font->BaseName());
  // FindByFileName falls back to the default font, so a result alone proves nothing and the names
  // are compared once more.
  if (!existing || existing->BaseName() != font->BaseName()) Fonts.push_back(std::move(font));
  return true;
}

TSHXFont* TSHXFonts::FindByDescription(const std::string& name) const {
  // Tries the wanted description first and the default one only if no font has it. Each pass runs
  // backwards, so the font added last wins; the result is null when neither is found.
  for (const std::string& n : {name, std::string(kDefaultShxDescription)})
    for (auto it = Fonts.rbegin(); it != Fonts.rend(); ++it)
      if ((*it)->Description == n) return it->get();
  return nullptr;
}

// The name must be given as BaseName forms it, in capitals without folder or extension: "TXT" for
// "txt.shp". The fallback can still return null.
TSHXFont* TSHXFonts::FindByFileName(const std::string& baseName) const {
  for (auto it = Fonts.rbegin(); it != Fonts.rend(); ++it)
    if ((*it)->BaseName() == baseName) return it->get();
  return FindByDescription("DIN1451");
}
