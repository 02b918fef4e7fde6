// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/DxfReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "foundation/Texts.h"

namespace {
constexpr double kPi = std::numbers::pi;
// Values beyond this are broken, not big: 1000 km in any unit we know.
constexpr double kMaxValue = 1e9;
// Entities visited, blocks' once per insert.
constexpr std::size_t kMaxWork = 20'000'000;

constexpr Text3 txBinaryDxf{"Binäre DXF-Dateien werden nicht gelesen; bitte als ASCII-DXF speichern.",
                            "Binary DXF files are not read; please save the drawing as ASCII DXF.",
                            "Les fichiers DXF binaires ne sont pas lus ; enregistrez le dessin en DXF ASCII."};
constexpr Text3 txNoDxf{"Das ist keine DXF-Datei.", "This is not a DXF file.", "Ce n'est pas un fichier DXF."};
constexpr Text3 txTooLarge{"Die Zeichnung ist zu groß (zu viele Punkte nach dem Auflösen der Blöcke).",
                           "The drawing is too large (too many points once its blocks are expanded).",
                           "Le dessin est trop grand (trop de points une fois ses blocs développés)."};
constexpr Text3 txSelfInsert{"Ein Block fügt sich selbst ein: ", "A block inserts itself: ",
                             "Un bloc s'insère lui-même : "};
constexpr Text3 txTooDeep{"Blöcke sind zu tief verschachtelt: ", "Blocks are nested too deeply: ",
                          "Les blocs sont imbriqués trop profondément : "};

struct Pair {
  int Code;
  std::string_view Value;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The group pairs of the file; false when a code line is no number.
bool SplitPairs(std::string_view bytes, std::vector<Pair>& out) {
  std::size_t at = 0;
  auto line = [&](std::string_view& l) {
    if (at >= bytes.size()) return false;
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    l = bytes.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string_view code, value;
  while (line(code)) {
    code = Trim(code);
    if (code.empty() && at >= bytes.size()) break;  // a last line break
    int c = 0;
    const auto r = std::from_chars(code.data(), code.data() + code.size(), c);
    if (r.ec != std::errc() || r.ptr != code.data() + code.size()) return false;
    if (!line(value)) break;  // a cut-off last pair
    out.push_back({c, Trim(value)});
  }
  return true;
}

bool Number(std::string_view s, double& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v) && std::fabs(v) <= kMaxValue;
}

// x' = A x + B y + E, y' = C x + D y + F.
struct Affine {
  double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
  TDxfPoint operator()(TDxfPoint p) const { return {A * p.X + B * p.Y + E, C * p.X + D * p.Y + F}; }
  Affine operator*(const Affine& o) const {  // this after o
    return {A * o.A + B * o.C, A * o.B + B * o.D, C * o.A + D * o.C, C * o.B + D * o.D,
            A * o.E + B * o.F + E, C * o.E + D * o.F + F};
  }
  // A circle stays a circle: no shear, the same scale on both axes.
  bool Similar() const {
    const double sx = std::hypot(A, C), sy = std::hypot(B, D);
    return std::fabs(sx - sy) <= 1e-9 * std::max(sx, sy) && std::fabs(A * B + C * D) <= 1e-9 * sx * sy;
  }
  double Scale() const { return std::sqrt(std::fabs(A * D - B * C)); }
  static Affine Move(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine Turn(double deg) {
    const double a = deg * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {c, -s, s, c, 0, 0};
  }
  static Affine Stretch(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// The fields of one entity that the figures need; repeated codes (vertices,
// knots) are kept in order.
struct Fields {
  std::string_view Type, Block;
  std::map<int, double> Num;  // the first value of each code
  bool Bad = false;
  double Get(int code, double dflt = 0) const {
    const auto it = Num.find(code);
    return it == Num.end() ? dflt : it->second;
  }
  bool Has(int code) const { return Num.count(code) != 0; }
};

class Reader {
 public:
  Reader(const std::vector<Pair>& pairs, const TDxfReadLimits& limits, TDxfDrawing& out)
      : p_(pairs), lim_(limits), out_(out) {}

  void Run() {
    Index();
    out_.MmPerUnit = DxfUnitToMm(units_);
    const Affine root = Affine::Stretch(out_.MmPerUnit, out_.MmPerUnit);
    std::vector<std::string_view> chain;
    for (const auto& [b, e] : topRuns_) Entities({b, e}, root, chain, 0);
  }

 private:
  using Run_ = std::pair<std::size_t, std::size_t>;
  struct Vertex {
    TDxfPoint P;
    double Bulge = 0;
  };

  // Where the header's units, the blocks and the entities lie.
  void Index() {
    std::size_t i = 0;
    const std::size_t n = p_.size();
    while (i < n) {
      if (!(p_[i].Code == 0 && p_[i].Value == "SECTION")) {
        ++i;
        continue;
      }
      ++i;
      const std::string_view name = (i < n && p_[i].Code == 2) ? p_[i].Value : std::string_view();
      const std::size_t start = i;
      std::size_t end = start;
      while (end < n && !(p_[end].Code == 0 && (p_[end].Value == "ENDSEC" || p_[end].Value == "EOF"))) ++end;
      if (name == "HEADER") {
        for (std::size_t k = start; k + 1 < end; ++k)
          if (p_[k].Code == 9 && p_[k].Value == "$INSUNITS" && p_[k + 1].Code == 70) {
            double v = 0;
            if (Number(p_[k + 1].Value, v)) units_ = int(v);
          }
      } else if (name == "BLOCKS") {
        IndexBlocks(start, end);
      } else if (name == "ENTITIES") {
        topRuns_.push_back({start + 1, end});
      }
      i = end + 1;
    }
  }

  void IndexBlocks(std::size_t from, std::size_t to) {
    std::size_t i = from;
    while (i < to) {
      if (!(p_[i].Code == 0 && p_[i].Value == "BLOCK")) {
        ++i;
        continue;
      }
      std::string_view name;
      double bx = 0, by = 0;
      std::size_t k = i + 1;
      for (; k < to && p_[k].Code != 0; ++k) {
        if (p_[k].Code == 2) name = p_[k].Value;
        if (p_[k].Code == 10) Number(p_[k].Value, bx);
        if (p_[k].Code == 20) Number(p_[k].Value, by);
      }
      std::size_t e = k;
      while (e < to && !(p_[e].Code == 0 && p_[e].Value == "ENDBLK")) ++e;
      if (!name.empty() && !blocks_.count(name)) blocks_[name] = {{k, e}, {bx, by}};
      i = e + 1;
    }
  }

  // The entities of one run of pairs, each starting at a code 0.
  void Entities(Run_ run, const Affine& m, std::vector<std::string_view>& chain, int depth) {
    std::size_t i = run.first;
    while (i < run.second && out_.Ok()) {
      if (p_[i].Code != 0) {
        ++i;
        continue;
      }
      std::size_t e = i + 1;
      bool paperSpace = false;
      for (; e < run.second && p_[e].Code != 0; ++e) paperSpace = paperSpace || (p_[e].Code == 67 && p_[e].Value == "1");
      // Every entity visited counts, so blocks inserted in arrays or inside
      // each other cannot keep the reader busy without end.
      if (!Work()) return;
      const std::string_view type = p_[i].Value;
      if (paperSpace) {
        // The sheet's frame and title block are no part of the drawing.
        if (type == "POLYLINE") e = Polyline(i, e, run.second, m, true);
      } else if (type == "POLYLINE") {
        e = Polyline(i, e, run.second, m);
      } else if (type == "INSERT") {
        Insert(i, e, m, chain, depth);
      } else {
        Figure(i, e, m);
      }
      i = e;
    }
  }

  Fields Read(std::size_t b, std::size_t e) const {
    Fields f;
    f.Type = p_[b].Value;
    for (std::size_t k = b + 1; k < e; ++k) {
      const Pair& q = p_[k];
      if (q.Code == 2) f.Block = q.Value;
      if ((q.Code >= 10 && q.Code <= 59) || (q.Code >= 70 && q.Code <= 79) || (q.Code >= 210 && q.Code <= 239)) {
        double v;
        if (!Number(q.Value, v)) {
          f.Bad = true;
          continue;
        }
        f.Num.emplace(q.Code, v);
      }
    }
    return f;
  }

  // Object coordinates whose z axis points down are mirrored in x.
  static Affine Ocs(const Fields& f, const Affine& m) {
    return f.Get(230, 1) < 0 ? m * Affine::Stretch(-1, 1) : m;
  }

  bool Work() {
    if (++work_ <= kMaxWork) return true;
    out_.Error = Tr(txTooLarge);
    return false;
  }

  bool Room(std::size_t more) {
    if (points_ + more <= lim_.MaxPoints) return true;
    out_.Error = Tr(txTooLarge);
    return false;
  }

  void Emit(TDxfShape s, const Affine& m) {
    if (s.Points.size() < 2 || !Room(s.Points.size())) return;
    for (TDxfPoint& q : s.Points) q = m(q);
    points_ += s.Points.size();
    ++out_.Entities;
    out_.Shapes.push_back(std::move(s));
  }

  // Segments for a sweep on a radius (drawing units under m) so no chord strays
  // further than the tolerance; at most 256 to the whole turn.
  int ArcParts(double sweep, double radius, const Affine& m) const {
    const double r = radius * m.Scale();
    const double tol = lim_.Tolerance;
    const double step = r > tol ? 2 * std::acos(1 - tol / r) : kPi / 2;
    const double turns = std::fabs(sweep) / (2 * kPi);
    const double n = std::min(std::ceil(std::fabs(sweep) / step), std::ceil(turns * 256));
    return std::max(1, int(std::min(n, 256.0)));
  }

  // Points of an arc after its start point.
  void AppendArc(std::vector<TDxfPoint>& pts, TDxfPoint c, double r, double a0, double sweep, const Affine& m) {
    const int n = ArcParts(sweep, r, m);
    if (!Room(pts.size() + std::size_t(n))) return;
    for (int k = 1; k <= n; ++k) {
      const double a = a0 + sweep * k / n;
      pts.push_back({c.X + r * std::cos(a), c.Y + r * std::sin(a)});
    }
  }

  // A polyline segment from the last point to `to` with a bulge (tan of a
  // quarter of the included angle, counter-clockwise positive).
  void AppendBulge(std::vector<TDxfPoint>& pts, TDxfPoint to, double bulge, const Affine& m) {
    const TDxfPoint from = pts.back();
    const double dx = to.X - from.X, dy = to.Y - from.Y, chord = std::hypot(dx, dy);
    if (std::fabs(bulge) < 1e-9 || chord == 0) {
      pts.push_back(to);
      return;
    }
    const double k = (1 - bulge * bulge) / (4 * bulge);
    const TDxfPoint c{(from.X + to.X) / 2 - dy * k, (from.Y + to.Y) / 2 + dx * k};
    const double r = std::hypot(from.X - c.X, from.Y - c.Y);
    const double a0 = std::atan2(from.Y - c.Y, from.X - c.X);
    const std::size_t before = pts.size();
    AppendArc(pts, c, r, a0, 4 * std::atan(bulge), m);
    if (pts.size() > before) pts.back() = to;
  }

  void Figure(std::size_t b, std::size_t e, const Affine& m0) {
    const std::string_view type = p_[b].Value;
    const bool known = type == "LINE" || type == "ARC" || type == "CIRCLE" || type == "ELLIPSE" ||
                       type == "LWPOLYLINE" || type == "SPLINE";
    if (!known) {
      if (type != "SEQEND" && type != "VERTEX" && type != "EOF" && type != "ENDSEC") ++out_.Skipped;
      return;
    }
    if (type == "LWPOLYLINE") return LwPolyline(b, e, m0);
    if (type == "SPLINE") return Spline(b, e, m0);
    const Fields f = Read(b, e);
    if (f.Bad) {
      ++out_.Skipped;
      return;
    }
    TDxfShape s;
    const TDxfPoint c{f.Get(10), f.Get(20)};
    if (type == "LINE") {
      s.Points = {c, {f.Get(11), f.Get(21)}};
      if (s.Points[0] == s.Points[1]) return;
      return Emit(std::move(s), m0);
    }
    if (type == "ELLIPSE") {
      const double mx = f.Get(11), my = f.Get(21), ratio = f.Get(40, 1);
      double t0 = f.Get(41, 0), t1 = f.Get(42, 2 * kPi);
      if (!(ratio > 0 && ratio <= 1) || (mx == 0 && my == 0)) return void(++out_.Skipped);
      double sweep = t1 - t0;
      while (sweep <= 0) sweep += 2 * kPi;
      sweep = std::min(sweep, 2 * kPi);
      s.Closed = sweep >= 2 * kPi - 1e-9;
      const int n = ArcParts(sweep, std::hypot(mx, my), m0);
      for (int k = 0; k <= n; ++k) {
        const double t = t0 + sweep * k / n, ct = std::cos(t), st = std::sin(t);
        s.Points.push_back({c.X + mx * ct - ratio * my * st, c.Y + my * ct + ratio * mx * st});
      }
      if (s.Closed) s.Points.pop_back();
      return Emit(std::move(s), m0);
    }
    const Affine m = Ocs(f, m0);
    const double r = f.Get(40);
    if (!(r > 0)) return void(++out_.Skipped);
    if (type == "CIRCLE") {
      s.Closed = true;
      s.Points.push_back({c.X + r, c.Y});
      AppendArc(s.Points, c, r, 0, 2 * kPi, m);
      s.Points.pop_back();
      if (m.Similar()) s.Circle = true, s.Centre = m(c), s.Radius = r * m.Scale();
      return Emit(std::move(s), m);
    }
    // ARC: counter-clockwise from the start angle to the end angle.
    const double a0 = f.Get(50) * kPi / 180;
    double sweep = f.Get(51, 360) * kPi / 180 - a0;
    while (sweep <= 0) sweep += 2 * kPi;
    s.Points.push_back({c.X + r * std::cos(a0), c.Y + r * std::sin(a0)});
    AppendArc(s.Points, c, r, a0, sweep, m);
    Emit(std::move(s), m);
  }

  // Vertices start at each code 10; a bulge belongs to the vertex before it.
  void LwPolyline(std::size_t b, std::size_t e, const Affine& m0) {
    bool closed = false;
    double z = 1;
    std::vector<Vertex> v;
    for (std::size_t k = b + 1; k < e; ++k) {
      const Pair& q = p_[k];
      if (q.Code != 10 && q.Code != 20 && q.Code != 42 && q.Code != 70 && q.Code != 230) continue;
      double x;
      if (!Number(q.Value, x)) return void(++out_.Skipped);
      if (q.Code == 70) closed = (int(x) & 1) != 0;
      if (q.Code == 230) z = x;
      if (q.Code == 10) v.push_back({{x, 0}});
      if (v.empty()) continue;
      if (q.Code == 20) v.back().P.Y = x;
      if (q.Code == 42) v.back().Bulge = x;
    }
    if (v.size() < 2 || !Room(v.size())) return;
    Bulged(v, closed, z < 0 ? m0 * Affine::Stretch(-1, 1) : m0);
  }

  // A polyline through its vertices, each segment bent by its start's bulge.
  void Bulged(const std::vector<Vertex>& v, bool closed, const Affine& m) {
    TDxfShape s;
    s.Closed = closed;
    s.Points.push_back(v[0].P);
    for (std::size_t k = 1; k < v.size() && out_.Ok(); ++k) AppendBulge(s.Points, v[k].P, v[k - 1].Bulge, m);
    if (closed) {
      AppendBulge(s.Points, v[0].P, v.back().Bulge, m);
      s.Points.pop_back();
    }
    Emit(std::move(s), m);
  }

  // POLYLINE, its VERTEX entities and SEQEND; returns where the next entity starts.
  std::size_t Polyline(std::size_t b, std::size_t e, std::size_t limit, const Affine& m0, bool pass = false) {
    const Fields head = Read(b, e);
    const int flags = int(head.Get(70));
    std::vector<Vertex> v;
    bool bad = head.Bad;
    std::size_t i = e;
    while (i < limit && p_[i].Code == 0 && p_[i].Value == "VERTEX") {
      std::size_t ve = i + 1;
      while (ve < limit && p_[ve].Code != 0) ++ve;
      const Fields f = Read(i, ve);
      bad = bad || f.Bad;
      // Spline frame points are not on the curve.
      if (!(int(f.Get(70)) & 16) && !bad && Room(v.size() + 1)) v.push_back({{f.Get(10), f.Get(20)}, f.Get(42)});
      i = ve;
    }
    if (i < limit && p_[i].Code == 0 && p_[i].Value == "SEQEND") {
      ++i;
      while (i < limit && p_[i].Code != 0) ++i;
    }
    if (pass) return i;
    // Meshes and face sets are no outlines.
    if (bad || (flags & (16 | 64))) {
      ++out_.Skipped;
      return i;
    }
    if (v.size() < 2 || !out_.Ok()) return i;
    Bulged(v, flags & 1, Ocs(head, m0));
    return i;
  }

  // A B-spline from its control points and knots (rational with weights), or
  // the polyline through its fit points when it has no control points.
  void Spline(std::size_t b, std::size_t e, const Affine& m) {
    int flags = 0, degree = 3;
    std::vector<double> knots, weights;
    std::vector<TDxfPoint> ctrl, fit;
    for (std::size_t k = b + 1; k < e; ++k) {
      const Pair& q = p_[k];
      if (q.Code != 10 && q.Code != 20 && q.Code != 11 && q.Code != 21 && q.Code != 40 && q.Code != 41 &&
          q.Code != 70 && q.Code != 71)
        continue;
      double x;
      if (!Number(q.Value, x)) return void(++out_.Skipped);
      if (!Room(ctrl.size() + fit.size() + knots.size())) return;
      switch (q.Code) {
        case 70: flags = int(x); break;
        case 71: degree = int(x); break;
        case 40: knots.push_back(x); break;
        case 41: weights.push_back(x); break;
        case 10: ctrl.push_back({x, 0}); break;
        case 20: if (!ctrl.empty()) ctrl.back().Y = x; break;
        case 11: fit.push_back({x, 0}); break;
        case 21: if (!fit.empty()) fit.back().Y = x; break;
      }
    }
    TDxfShape s;
    s.Closed = flags & 1;
    const std::size_t n = ctrl.size();
    if (n == 0) {
      s.Points = std::move(fit);
    } else {
      if (degree < 1 || degree > 10 || n < std::size_t(degree) + 1) return void(++out_.Skipped);
      const std::size_t p = std::size_t(degree);
      // Knots that do not fit the points give way to clamped uniform ones.
      bool ok = knots.size() == n + p + 1;
      for (std::size_t k = 1; ok && k < knots.size(); ++k) ok = knots[k] >= knots[k - 1];
      if (ok) ok = knots[n] > knots[p];
      if (!ok) {
        knots.assign(n + p + 1, 0);
        for (std::size_t k = 0; k < knots.size(); ++k)
          knots[k] = double(std::clamp<std::ptrdiff_t>(std::ptrdiff_t(k) - std::ptrdiff_t(p), 0,
                                                         std::ptrdiff_t(n - p)));
      }
      if (weights.size() != n || !(flags & 4)) weights.assign(n, 1.0);
      for (double w : weights)
        if (!(w > 0)) return void(++out_.Skipped);
      // Each span is sampled evenly, finer where the polygon is long.
      for (std::size_t span = p; span < n; ++span) {
        const double u0 = knots[span], u1 = knots[span + 1];
        if (u1 <= u0) continue;
        double len = 0;
        for (std::size_t k = span - p; k < span; ++k)
          len += std::hypot(ctrl[k + 1].X - ctrl[k].X, ctrl[k + 1].Y - ctrl[k].Y);
        const int parts = std::clamp(int(std::ceil(len * m.Scale() / 0.5)), 4, 64);
        if (!Room(s.Points.size() + std::size_t(parts) + 1)) return;
        for (int j = s.Points.empty() ? 0 : 1; j <= parts; ++j)
          s.Points.push_back(DeBoor(span, u0 + (u1 - u0) * j / parts, p, knots, ctrl, weights));
      }
    }
    if (s.Closed && s.Points.size() > 2 && s.Points.front() == s.Points.back()) s.Points.pop_back();
    Emit(std::move(s), m);
  }

  static TDxfPoint DeBoor(std::size_t span, double u, std::size_t p, const std::vector<double>& t,
                          const std::vector<TDxfPoint>& c, const std::vector<double>& w) {
    double x[11], y[11], h[11];
    for (std::size_t j = 0; j <= p; ++j) {
      const std::size_t i = span - p + j;
      h[j] = w[i], x[j] = c[i].X * w[i], y[j] = c[i].Y * w[i];
    }
    for (std::size_t r = 1; r <= p; ++r)
      for (std::size_t j = p; j >= r; --j) {
        const std::size_t i = span - p + j;
        const double den = t[i + p + 1 - r] - t[i];
        const double a = den > 0 ? (u - t[i]) / den : 0;
        x[j] = (1 - a) * x[j - 1] + a * x[j];
        y[j] = (1 - a) * y[j - 1] + a * y[j];
        h[j] = (1 - a) * h[j - 1] + a * h[j];
      }
    return {x[p] / h[p], y[p] / h[p]};
  }

  void Insert(std::size_t b, std::size_t e, const Affine& m0, std::vector<std::string_view>& chain, int depth) {
    const Fields f = Read(b, e);
    const auto it = blocks_.find(f.Block);
    if (f.Bad || it == blocks_.end()) return void(++out_.Skipped);
    if (std::find(chain.begin(), chain.end(), f.Block) != chain.end()) {
      out_.Error = Tr(txSelfInsert) + std::string(f.Block);
      return;
    }
    if (depth >= lim_.MaxBlockDepth) {
      out_.Error = Tr(txTooDeep) + std::string(f.Block);
      return;
    }
    const Affine m = Ocs(f, m0);
    const double sx = f.Get(41, 1), sy = f.Get(42, 1);
    const long cols = std::max(1L, long(f.Get(70, 1))), rows = std::max(1L, long(f.Get(71, 1)));
    const double dx = f.Get(44), dy = f.Get(45);
    const Affine local = Affine::Turn(f.Get(50)) * Affine::Stretch(sx, sy) *
                         Affine::Move(-it->second.Base.X, -it->second.Base.Y);
    chain.push_back(f.Block);
    // The array runs along the rotated axes; its size is bounded by the points.
    for (long r = 0; r < rows && out_.Ok(); ++r)
      for (long c = 0; c < cols && out_.Ok(); ++c) {
        if (!Room(1) || !Work()) break;
        const TDxfPoint at = Affine::Turn(f.Get(50))(TDxfPoint{c * dx, r * dy});
        Entities(it->second.Run, m * Affine::Move(f.Get(10) + at.X, f.Get(20) + at.Y) * local, chain, depth + 1);
      }
    chain.pop_back();
  }

  struct Block {
    Run_ Run;
    TDxfPoint Base;
  };
  const std::vector<Pair>& p_;
  const TDxfReadLimits& lim_;
  TDxfDrawing& out_;
  int units_ = 0;
  std::vector<Run_> topRuns_;
  std::map<std::string_view, Block> blocks_;
  std::size_t points_ = 0;
  std::size_t work_ = 0;
};
}  // namespace

double DxfUnitToMm(int code) {
  switch (code) {
    case 1: return 25.4;
    case 2: return 304.8;
    case 3: return 1609344.0;
    case 5: return 10.0;
    case 6: return 1000.0;
    case 7: return 1e6;
    case 8: return 25.4e-6;
    case 9: return 0.0254;
    case 10: return 914.4;
    case 11: return 1e-7;
    case 12: return 1e-6;
    case 13: return 1e-3;
    case 14: return 100.0;
    default: return 1.0;
  }
}

TDxfDrawing ReadDxf(std::string_view bytes, const TDxfReadLimits& limits) {
  TDxfDrawing out;
  if (bytes.substr(0, 18) == "AutoCAD Binary DXF") {
    out.Error = Tr(txBinaryDxf);
    return out;
  }
  std::vector<Pair> pairs;
  if (!SplitPairs(bytes, pairs) || pairs.empty() || (pairs.front().Code != 0 && pairs.front().Code != 999)) {
    out.Error = Tr(txNoDxf);
    return out;
  }
  Reader(pairs, limits, out).Run();
  if (!out.Ok()) out.Shapes.clear();
  return out;
}
