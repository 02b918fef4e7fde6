// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fonts/SHX_Fonts.h"
#include "foundation/FontEngine.h"
#include "foundation/Texts.h"
#include "foundation/ToolPath.h"
#include "objects/AttributeChange.h"
#include "objects/Limits.h"

namespace {
// Keeps a text as a four-cornered frame plus font settings and turns it into outlines for
// painting, point export and machine moves. Corners runs top left, top right, bottom right, bottom
// left as the text itself is read, so rotation, stretch and slant live in the frame, with two
// flags for mirroring. MakeLayout derives character origins and the glyph transform from it;
// BuildOutline then appends TrueType or shape-font contours to one flat point list with a count
// per contour. Text and height edits rescale the frame by the ratio of measured widths, while
// ScaleBy derives the font height back from the frame.
constexpr Text3 txTextName{"Text", "Text", "Texte"};
constexpr Text3 txDefaultText{"Beschriftung", "Inscription", "Inscription"};
constexpr Text3 txCornerRange{"Textrahmen außerhalb des Bereichs", "text frame out of range",
                              "cadre de texte hors limites"};
constexpr Text3 txHeightRange{"Schrifthöhe außerhalb des Bereichs", "font height out of range",
                              "hauteur de police hors limites"};
constexpr const char* kDefaultShxName = "DIN1451";
// A height beyond the stored coordinate range lays out nothing a panel can hold.
constexpr Extended kMaxFontHoehe = Limits::MaxCoord;
// Outline points are kept where the canvas mapping cannot overflow, however a
// damaged frame stretches the glyphs.
constexpr Extended kMaxOutlineCoord = 64 * Limits::MaxCoord;
// An arc of a shape glyph gets at most this many chords.
constexpr int kMaxArcSegments = 4096;

std::string UpperAscii(std::string s) {
  // The cast matters because toupper is undefined for negative values, which the bytes of UTF-8
  // umlauts become where char is signed.
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

bool ContainsNoCase(const std::string& hay, const std::string& needle) {
  return UpperAscii(hay).find(UpperAscii(needle)) != std::string::npos;
}

// Clamping comes before rounding, so the value handed to Round already lies within the outline
// limit.
TPoint RoundClamped(Extended x, Extended y) {
  return {Round(std::clamp(x, -kMaxOutlineCoord, kMaxOutlineCoord)),
          Round(std::clamp(y, -kMaxOutlineCoord, kMaxOutlineCoord))};
}

// 16.16 fixed point as the platform's glyph transform takes it: the integer
// part is the floor, the fraction counts 65535ths.
std::int32_t ToFixed(Extended v) {
  // NaN and infinity become 0, and the clamp keeps the integer part within the signed 16 bits it
  // is stored in. For example -0.25 has floor -1 and fraction 0.75 * 65535 = 49151, giving
  // 0xFFFFBFFF.
  v = std::clamp<Extended>(std::isfinite(v) ? v : 0, -32768, 32767);
  const Extended whole = std::floor(v);
  std::int32_t frac = Round((v - whole) * 65535);
  return std::int32_t(std::uint32_t(std::int32_t(whole)) << 16) | (frac & 0xFFFF);
}
// The int16 cast restores the sign of the integer part; the fraction is then added upwards.
// 0xFFFFBFFF reads back as -1 + 49151 / 65535, about -0.250004, so a round trip through ToFixed
// leaves the error of one 16.16 step.
Extended FromFixed(std::int32_t f) { return Extended(std::int16_t(f >> 16)) + Extended(f & 0xFFFF) / 65535; }

std::string FormatPlain(Extended v) {
  std::string s = FormatFixed(v, 2);
  // Zeros are stripped only behind a decimal point, so a whole number such as 100 keeps its own.
  // "4.00" becomes "4" and "2.50" becomes "2.5".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}
}  // namespace

// What one layout pass needs for all characters.
struct TTextLabel::TLayout {
  bool Shx = false;
  // Points at the font found by ShxFont, which the layout does not own. It stays null when the
  // font is not found; Codes and Origins are then empty and the text draws nothing.
  TSHXFont* Font = nullptr;  // shape text
  TFont TrueType;            // TrueType text
  std::u32string Chars;      // TrueType characters
  std::string Codes;         // shape-font codes, one per character
  // Baseline start of each character in world units, parallel to Chars or Codes.
  std::vector<TPoint> Origins;
  // Cosine and sine of the baseline angle, counter-clockwise on a screen whose y axis points down.
  Extended CosQ = 1, SinQ = 0;
  // TrueType: glyph transform (x' = M11 x + M21 y, y' = M22 y), in the steps
  // of the platform's 16.16 glyph matrix.
  Extended M11 = 1, M21 = 0, M22 = -1;
  bool MachineTool = false;  // strokes of the machine-tool font stay open
  // Shape font: factor, stretch and slant.
  Extended Factor = 1, K = 1, Slant = 0;
  int Count() const { return Shx ? int(Codes.size()) : int(Chars.size()); }
};

// Sets a default text in Arial at height 200, which GetInfoText shows as 4 mm. The frame is not
// fitted to the text here; FitFrameToText does that.
TTextLabel::TTextLabel() {
  Typ = TypText;
  StiftBreite = 0;
  StiftFarbe = clBlack;
  BrushFarbe = clBlack;
  BrushStyle = bsSolid;
  Text = txDefaultText.Get();
  FontParams.FontName = "Arial";
  FontParams.FontHoehe = 200;
  FontParams.FontStyle = 0;
  FontParams.FontSHX = false;
  FontParams.SHXFontname = kDefaultShxName;
}

TTextLabel::~TTextLabel() = default;

// ---------------------------------------------------------------- fonts

TSHXFont* TTextLabel::ShxFont() const { return AppShxFonts().FindByFileName(UpperAscii(FontParams.SHXFontname)); }

TFont TTextLabel::TrueTypeFont() const {
  TFont f;
  FontParams.ApplyToFont(f);
  return f;
}

bool TTextLabel::IsMachineToolFont() const { return ContainsNoCase(FontParams.FontName, "Machine Tool"); }

// Measures with the TrueType font and the current height, so callers comparing two widths must
// change the font settings between the calls. An empty text counts as one "A", which keeps the
// width ratios of an edit usable when the text starts or ends up empty.
std::int32_t TTextLabel::MeasureText(const std::string& text) {
  FontEngine& fe = AppFontEngine();
  const TFont f = TrueTypeFont();
  std::int32_t w = fe.TextWidth(f, text.empty() ? std::string("A") : text);
  // An italic glyph leans out past its advance, so half the width of a W is added once for the
  // whole text.
  if (f.Style & fsItalic) w += fe.CharWidth(f, U'W') / 2;
  return w;
}

// ---------------------------------------------------------------- frame

void TTextLabel::FitFrameToText() {
  // Rebuilds an upright rectangle from the top left corner, dropping whatever rotation, slant or
  // stretch the frame had.
  const std::int32_t w = MeasureText(Text);
  const std::int32_t h = AppFontEngine().Metrics(TrueTypeFont()).Height;
  const TWorldPoint o = Corners[0];
  Corners[1] = {o.X + w, o.Y};
  Corners[2] = {o.X + w, o.Y + h};
  Corners[3] = {o.X, o.Y + h};
}

// Angle at the bottom left corner, from the bottom edge counter-clockwise to the left edge. An
// upright frame gives Pi / 2. Mirrored on one axis only, it gives 3 * Pi / 2: the bottom edge
// points to Pi, the left edge to Pi / 2, which is raised by a full turn before subtracting.
Extended TTextLabel::CornerAngle() const {
  const Extended bottom = DirectionAngle(Corners[3], Corners[2]);
  Extended left = DirectionAngle(Corners[3], Corners[0]);
  while (left < bottom) left += 2 * Pi;
  return left - bottom;
}

void TTextLabel::HeightFromFrame() {
  // The sine takes the height perpendicular to the baseline, not the length of a slanted side: a
  // left side of 200 at 30 degrees gives 100. A frame mirrored on one axis yields a negative
  // height, which is why the shape-font code works with the absolute value.
  const Extended h = Distance(Corners[0], Corners[3]) * std::sin(CornerAngle());
  FontParams.FontHoehe = Round(std::clamp(h, -kMaxFontHoehe, kMaxFontHoehe));
}

// Moves the two right corners along their own edges and leaves the left ones in place, so baseline
// direction and slant survive.
void TTextLabel::ScaleWidth(Extended g) {
  Corners[2] = ScalePoint(Corners[2], Corners[3], g, g);
  Corners[1] = ScalePoint(Corners[1], Corners[0], g, g);
}

void TTextLabel::SetText(const std::string& text) { Text = CutUtf8(text, MaxTextChars); }

// Records the height and measured width that ApplyEditedText scales from. SetFontName uses the
// same two fields for TrueType text, so a font change in between replaces them.
std::string TTextLabel::BeginEdit() {
  SavedHeight = FontParams.FontHoehe;
  SavedWidth = MeasureText(Text);
  return Text;
}

void TTextLabel::ApplyEditedText(const std::string& text) {
  FontParams.FontHoehe = SavedHeight;
  SetText(text);
  if (SavedWidth <= 0) return;
  // The frame grows with the text relative to the width saved by BeginEdit: from 400 to 600 it
  // becomes 1.5 times as wide, and a stretch given by hand is kept. SavedWidth is not renewed
  // here, so each edit needs its own BeginEdit.
  const Extended f = Extended(MeasureText(Text)) / SavedWidth;
  if (f > 0 && std::isfinite(f)) ScaleWidth(f);
}

void TTextLabel::SetFontHoehe(std::int32_t h) {
  const std::int32_t old = FontParams.FontHoehe;
  // A height of 0 has no frame to scale from or to: the frame stays.
  if (old == 0 || h == 0 || old == h) {
    FontParams.FontHoehe = h;
    return;
  }
  // Remembered because the scaling below holds the bottom and left edges; the last step moves the
  // frame back onto this centre.
  const TWorldPoint centre = RectCenter(GetBounds());
  const Extended f = Extended(h) / old;
  // The top corners slide along the left and right sides, so a slanted frame keeps its slant.
  // Going from 200 to 300 makes both sides 1.5 times as long.
  Corners[0] = ScalePoint(Corners[0], Corners[3], f, f);
  Corners[1] = ScalePoint(Corners[1], Corners[2], f, f);
  Extended oldW, newW;
  if (FontParams.FontSHX) {
    TSHXFont* font = ShxFont();
    // With no shape font found both widths stay 0, the width step is skipped and only the sides of
    // the frame change.
    oldW = newW = 0;
    if (font) {
      font->SetHeight(std::abs(old));
      oldW = font->TextWidth(Text);
      font->SetHeight(std::abs(h));
      newW = font->TextWidth(Text);
    }
    FontParams.FontHoehe = h;
  } else {
    // The old width must be measured before FontHoehe changes, because MeasureText builds its font
    // from the current settings.
    oldW = MeasureText(Text);
    FontParams.FontHoehe = h;
    newW = MeasureText(Text);
  }
  if (oldW > 0 && newW > 0) ScaleWidth(newW / oldW);
  const TWorldPoint now = RectCenter(GetBounds());
  MoveBy({centre.X - now.X, centre.Y - now.Y});
}

void TTextLabel::SetFontName(const std::string& name) {
  // A shape text does not draw with this font, so the name is merely stored and the frame stays as
  // it is.
  if (FontParams.FontSHX) {
    FontParams.FontName = name;
    return;
  }
  SavedHeight = FontParams.FontHoehe;
  SavedWidth = MeasureText(Text);
  const std::int32_t h = AppFontEngine().Metrics(TrueTypeFont()).Height;
  FontParams.FontName = name;
  if (SavedHeight != 0 && h != 0) {
    const Extended f = Extended(h) / SavedHeight;
    Corners[0] = ScalePoint(Corners[0], Corners[3], f, f);
    Corners[1] = ScalePoint(Corners[1], Corners[2], f, f);
  }
  const std::int32_t w = MeasureText(Text);
  if (SavedWidth > 0 && w > 0) ScaleWidth(Extended(w) / SavedWidth);
}

// Pen and brush both take the colour, since filled glyphs use the two together while stroke glyphs
// are drawn with the pen alone.
void TTextLabel::SetFontFarbe(TColor colour) {
  SetStiftFarbe(colour);
  SetBrushFarbe(colour);
  SetVerlaufStyle(fsEinfach);
  SetBrushStyle(bsSolid);
}

void TTextLabel::ApplyAttributeChange(const TAttributeChange& c) {
  if (c.TextTakesPenFill) return TBauteil::ApplyAttributeChange(c);
  // Pen and fill stay the text's own; the tool is still taken.
  TAttributeChange own = c;
  // Clears the pen and fill bits except the tool bit, on a copy because the caller's change is
  // const.
  own.Which &= ~std::uint32_t((atStift | atFuellung) & ~atStiftTool);
  TBauteil::ApplyAttributeChange(own);
}

void TTextLabel::ApplyFontParams(const TFontParams& p) {
  // The name goes in before the font kind, so SetFontName still sees the old kind: a shape text
  // turning into TrueType takes the name without touching the frame. Height follows the kind
  // because its rescaling measures with whichever font is then active.
  if (p.FontSHX) SetSHXFontname(p.SHXFontname);
  else SetFontName(p.FontName);
  SetFontSHX(p.FontSHX);
  SetFontHoehe(p.FontHoehe);
  SetFontStyle(p.FontStyle);
  ApplyStiftParams(p.Stift);
  ApplyFuellparams(p.Fuellung);
}

void TTextLabel::StoreFontParams(TFontParams& p) {
  p.Assign(FontParams);
  p.Stift = GetStiftParams();
  p.Fuellung = GetFuellparams();
}

// Shape fonts count too: one replaced by the default font draws, but not as designed.
void TTextLabel::CollectFonts(std::vector<TFontParams>& list) { AddUsedFont(list, FontParams); }

// ---------------------------------------------------------------- layout

TTextLabel::TLayout TTextLabel::MakeLayout() {
  TLayout l;
  l.Shx = FontParams.FontSHX;
  l.MachineTool = IsMachineToolFont();
  const TWorldPoint b{Extended(Round(Corners[3].X)), Extended(Round(Corners[3].Y))};
  // With X mirrored the top edge runs right to left, so it is taken backwards. The angle then
  // describes the rotation alone, and the mirroring is applied separately through the signs below.
  const Extended q = MirroredX ? DirectionAngle(Corners[1], Corners[0]) : DirectionAngle(Corners[0], Corners[1]);
  l.CosQ = std::cos(q);
  l.SinQ = std::sin(q);
  const Extended e = CornerAngle();
  const Extended stretchTo = Distance(Corners[3], Corners[2]);

  std::vector<std::int32_t> widths;
  Extended descent = 0, full = 0;
  if (l.Shx) {
    l.Font = ShxFont();
    if (!l.Font) return l;
    // The shared font's own height is left alone: texts paint on several threads.
    l.Factor = l.Font->FactorAt(std::abs(FontParams.FontHoehe));
    l.Codes = ShxCodesOf(Text);
    descent = l.Font->DescentAt(std::abs(FontParams.FontHoehe));
    for (unsigned char code : l.Codes) {
      const TSHXGlyph* g = l.Font->GetGlyph(code);
      // A code without a glyph still gets an entry of width 0, which keeps the widths in step with
      // Codes.
      widths.push_back(g ? g->ScaledAdvance(l.Factor) : 0);
      full += widths.back();
    }
    // Stretches the natural width to the length of the bottom edge: advances totalling 400 on an
    // edge of 600 give 1.5. A text without any advance keeps 1 instead of dividing by zero.
    l.K = full > 0 ? stretchTo / full : 1;
    // Deviation of the left edge from upright. At 45 degrees to the baseline it is -Pi / 4 and
    // Slant is -1; a point 100 above the baseline has y = -100 and so moves 100 to the right.
    Extended a = e - Pi / 2;
    if (MirroredY) a = -a;
    l.Slant = a != 0 ? std::tan(a) : 0;
  } else {
    FontEngine& fe = AppFontEngine();
    l.TrueType = TrueTypeFont();
    l.Chars = Utf8ToCodePoints(Text);
    descent = fe.Metrics(l.TrueType).Descent;
    for (char32_t ch : l.Chars) {
      widths.push_back(fe.CharWidth(l.TrueType, ch));
      full += widths.back();
    }
    l.K = full > 0 ? stretchTo / full : 1;
    const std::int32_t measured = MeasureText(Text);
    // The glyphs use their own factor from MeasureText, which includes the italic overhang, while
    // K spaces the origins by plain advances. For upright text the two differ only as far as the
    // measured width differs from the sum of advances.
    const Extended k2 = measured > 0 ? stretchTo / measured : 1;
    const Extended e2 = MirroredY ? -e : e;
    const Extended s2 = std::sin(e2);
    // Going through ToFixed and back gives the values the steps of the 16.16 matrix. M21 is the
    // cotangent of the corner angle, 1 at 45 degrees; a frame collapsed to a line has no usable
    // slant and gets 0.
    l.M11 = FromFixed(ToFixed(MirroredX ? -k2 : k2));
    l.M21 = FromFixed(ToFixed(s2 != 0 ? std::cos(e2) / s2 : 0));
    l.M22 = FromFixed(ToFixed(MirroredY ? 1 : -1));
  }

  // Signs for the reading direction and for the side on which the baseline lies, seen from the
  // bottom left corner.
  const Extended dx = MirroredX ? -1 : 1, n = MirroredY ? 1 : -1;
  Extended before = 0;
  l.Origins.reserve(widths.size());
  for (std::int32_t w : widths) {
    // Only the scaled position is rounded, never the running sum, so rounding errors do not build
    // up along a long text.
    const Extended g = Round(l.K * before);
    // Steps from the bottom left corner by the descent to the baseline, then along it. With the
    // corner at (100, 500), no rotation, descent 40, K 1.5 and a first advance of 100, the second
    // character starts at (250, 460).
    l.Origins.push_back(RoundClamped(b.X + n * descent * l.SinQ + dx * g * l.CosQ,
                                     b.Y + n * descent * l.CosQ - dx * g * l.SinQ));
    before += w;
  }
  return l;
}

std::vector<TPoint> TTextLabel::LayoutCharacters() { return MakeLayout().Origins; }

namespace {
// Rotation of Q about O by the baseline angle (counter-clockwise on screen).
struct TPlace {
  TPoint O;
  Extended CosQ, SinQ;
  TPoint operator()(Extended qx, Extended qy) const {
    const Extended dx = qx - O.X, dy = qy - O.Y;
    return RoundClamped(O.X + dx * CosQ + dy * SinQ, O.Y + dy * CosQ - dx * SinQ);
  }
};

// Collects one contour at a time at the end of the shared lists. Between contours the Counts
// appended here add up to the Points appended, so consumers can walk both together. The outline is
// held by reference and must outlive the builder.
class TContourBuilder {
 public:
  explicit TContourBuilder(TTextOutline& out) : out_(out) {}
  void Begin() { start_ = out_.Points.size(); }
  void Add(TPoint p) {
    // Drops a point equal to the previous one in the same contour. The curve loops rely on this,
    // because each segment starts again at the point where the last one ended.
    if (out_.Points.size() > start_ && out_.Points.back() == p) return;
    out_.Points.push_back(p);
  }
  void End() {
    const std::size_t n = out_.Points.size() - start_;
    // A single point draws no line, so it is taken out again rather than leaving a point without a
    // count. The start then moves on, which lets the next contour begin without calling Begin.
    if (n >= 2) out_.Counts.push_back(int(n));
    else out_.Points.resize(start_);
    start_ = out_.Points.size();
  }
  std::size_t Size() const { return out_.Points.size() - start_; }
  TPoint First() const { return out_.Points[start_]; }

 private:
  TTextOutline& out_;
  std::size_t start_ = 0;
};
}  // namespace

namespace {
// The glyph transform and rotation of one TrueType character in doubles: the
// points are rounded to whole world units, far coarser than a double's error.
struct TGlyphPlace {
  double Ox, Oy, M11, M21, M22, Cos, Sin;
  TPoint operator()(double x, double y) const {
    // Outline y points up; M22 of -1 turns it downwards for the screen, or 1 leaves it when Y is
    // mirrored. Slant is applied before the rotation, so it follows the baseline.
    const double dx = M11 * x + M21 * y, dy = M22 * y;
    constexpr double lim = double(kMaxOutlineCoord);
    return {std::int32_t(std::lrint(std::clamp(Ox + dx * Cos + dy * Sin, -lim, lim))),
            std::int32_t(std::lrint(std::clamp(Oy + dy * Cos - dx * Sin, -lim, lim)))};
  }
};

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

// Parameters t of the points a curve segment contributes before its end. At
// full detail they are the outline step's: t from 0 while t <= 1, summed in
// extended precision (with 0.2 the sum passes 1 after five steps, so 1 itself
// is left to the segment's end). On a device where the segment bends less
// than about a pixel, fewer evenly spaced ones.
struct TCurveSteps {
  Extended Step;
  int Full;  // points of a segment at full detail
  double DevicePerUnit;  // 0: full detail
  explicit TCurveSteps(Extended step, double devicePerUnit) : Step(step), DevicePerUnit(devicePerUnit) {
    Full = 0;
    // Counts the points by the same summing, so a step of 0.3 gives 0, 0.3, 0.6 and 0.9, four
    // points. The step must be above zero or the loop would not end.
    for (Extended t = 0; t <= 1; t += step) ++Full;
  }
  // `bend`: how far the controls stand off the chord, outline units.
  int Count(double bend) const {
    if (DevicePerUnit <= 0) return Full;
    // The chord error falls with the square of the count, hence the root: a bend of 9 pixels takes
    // 3 points. A straight segment still gets 1, its start.
    const int n = int(std::ceil(std::sqrt(bend * DevicePerUnit)));
    return std::clamp(n, 1, Full);
  }
  // At full detail the parameters are multiples of Step and may stop short of an even division;
  // with fewer points they divide the segment evenly, as 0, 0.25, 0.5 and 0.75 for four.
  double T(int j, int n) const { return n == Full ? double(j * Step) : double(j) / n; }
};
}  // namespace

void TTextLabel::AppendTrueTypeChar(TTextOutline& out, const TLayout& l, char32_t ch, TPoint origin,
                                    double devicePerUnit) {
  // A space has an advance but no outline, so the font engine need not be asked for one.
  if (ch == U' ') return;
  const TGlyphOutline g = AppFontEngine().GlyphOutline(l.TrueType, ch);
  const TGlyphPlace at{double(origin.X), double(origin.Y), double(l.M11), double(l.M21), double(l.M22),
                       double(l.CosQ), double(l.SinQ)};
  auto atP = [&](const TGlyphPoint& p) { return at(p.X, p.Y); };
  // Curves flatten in outline space: the glyph transform is affine, so this is
  // the curve of the transformed points. Its largest stretch turns outline
  // units into world units for the level of detail.
  const double stretch = std::max({std::fabs(double(l.M11)) + std::fabs(double(l.M21)), 1.0});
  // The lower bound keeps the counting loop in TCurveSteps finite for a zero or negative
  // CurveStep.
  const TCurveSteps steps(CurveStep > 0.001 ? CurveStep : 0.001, devicePerUnit * stretch);
  TContourBuilder cb(out);
  for (const TGlyphContour& c : g.Contours) {
    cb.Begin();
    TGlyphPoint cur = c.Start;
    cb.Add(atP(cur));
    for (const TGlyphCurve& curve : c.Curves) {
      const auto& pts = curve.Points;
      if (pts.empty()) continue;
      switch (curve.Kind) {
        case TGlyphCurveKind::Line:
          for (const TGlyphPoint& p : pts) cb.Add(atP(p));
          cur = pts.back();
          break;
        case TGlyphCurveKind::QSpline:
          // All points but the last are controls, and between two neighbouring controls the curve
          // passes through their midpoint. For controls A and B with end E the first piece ends
          // halfway between A and B, the second at E.
          for (std::size_t j = 0; j + 1 < pts.size(); ++j) {
            const TGlyphPoint c1 = pts[j];
            const TGlyphPoint end = j + 2 == pts.size() ? pts[j + 1]
                                                        : TGlyphPoint{(c1.X + pts[j + 1].X) / 2, (c1.Y + pts[j + 1].Y) / 2};
            // The second difference of the three points is zero for an evenly spaced straight
            // line. With the square root in Count, the chords stay within about a quarter of a
            // device pixel unless the full-detail count caps them.
            const int n = steps.Count(Length(cur.X - 2 * c1.X + end.X, cur.Y - 2 * c1.Y + end.Y));
            for (int k = 0; k < n; ++k) {
              const double t = steps.T(k, n), a = (1 - t) * (1 - t), b = 2 * t * (1 - t), d = t * t;
              cb.Add(at(a * cur.X + b * c1.X + d * end.X, a * cur.Y + b * c1.Y + d * end.Y));
            }
            cur = end;
          }
          cb.Add(atP(pts.back()));
          cur = pts.back();
          break;
        case TGlyphCurveKind::CSpline:
          // Cubic outlines (CFF fonts) flatten the same way instead of being cut off.
          for (std::size_t j = 0; j + 2 < pts.size(); j += 3) {
            const TGlyphPoint p1 = pts[j], p2 = pts[j + 1], p3 = pts[j + 2];
            // The larger second difference of the two control pairs bounds the curvature over the
            // whole cubic piece.
            const double bend = std::max(Length(cur.X - 2 * p1.X + p2.X, cur.Y - 2 * p1.Y + p2.Y),
                                         Length(p1.X - 2 * p2.X + p3.X, p1.Y - 2 * p2.Y + p3.Y));
            const int n = steps.Count(1.5 * bend);
            for (int k = 0; k < n; ++k) {
              const double t = steps.T(k, n), u = 1 - t, a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t,
                           e = t * t * t;
              cb.Add(at(a * cur.X + b * p1.X + d * p2.X + e * p3.X, a * cur.Y + b * p1.Y + d * p2.Y + e * p3.Y));
            }
            cb.Add(atP(p3));
            cur = p3;
          }
          break;
      }
    }
    // Filled glyphs are closed by repeating their first point, which Add drops if the contour
    // already ended there. Machine-tool strokes stay open, otherwise a line would be drawn back to
    // the start.
    if (!l.MachineTool && cb.Size() > 0) {
      const TPoint first = cb.First();
      cb.Add(first);
    }
    cb.End();
  }
}

void TTextLabel::AppendShxChar(TTextOutline& out, const TLayout& l, unsigned char code, TPoint origin) {
  const TSHXGlyph* g = l.Font ? l.Font->GetGlyph(code) : nullptr;
  if (!g) return;
  const TPlace place{origin, l.CosQ, l.SinQ};
  const Extended f = l.Factor;
  auto at = [&](Extended x, Extended y) {
    // Stretch comes before slant, so K widens the strokes without changing how far they lean.
    x *= l.K;
    if (l.Slant != 0) x = MirroredX ? x - l.Slant * y : x + l.Slant * y;
    return place(MirroredX ? origin.X - x : origin.X + x, MirroredY ? origin.Y - y : origin.Y + y);
  };
  TContourBuilder cb(out);
  cb.Begin();
  // True while the next primitive still has to supply its start point. Later primitives add only
  // what follows, as each continues from the end of the one before.
  bool pending = true;
  for (const auto& prim : g->Primitives) {
    switch (prim->Kind()) {
      case TShxPrimKind::Line: {
        const auto& ln = static_cast<const TSHXPrim_Line&>(*prim);
        if (pending) {
          pending = false;
          cb.Add(at(ln.StartPoint.X * f, ln.StartPoint.Y * f));
        }
        cb.Add(at(ln.EndPoint.X * f, ln.EndPoint.Y * f));
        break;
      }
      case TShxPrimKind::Arc: {
        const auto& arc = static_cast<const TSHXPrim_Arc&>(*prim);
        const TWorldPoint c{arc.Centre.X * f, arc.Centre.Y * f};
        const Extended r = arc.Radius * std::fabs(f);
        const Extended a = DirectionAngle(c, {arc.StartPoint.X * f, arc.StartPoint.Y * f});
        Extended b = DirectionAngle(c, {arc.EndPoint.X * f, arc.EndPoint.Y * f});
        // An arc that ends where it starts is a whole circle.
        if (arc.StartPoint == arc.EndPoint) b = arc.CounterClockwise ? a + 2 * Pi : a - 2 * Pi;
        // Shifts the end angle by full turns until it lies on the side the arc runs to.
        // Counter-clockwise from 3 * Pi / 2 to Pi / 2 the end becomes 5 * Pi / 2, a sweep of Pi.
        if (arc.CounterClockwise) while (b < a) b += 2 * Pi;
        else while (b > a) b -= 2 * Pi;
        // Chords grow with the root of the radius and with the sweep, plus six so that small arcs
        // stay round: a full circle of radius 100 gets 20 + 6 = 26, a quarter of it 5 + 6 = 11.
        const int n = std::clamp(Round(std::fabs(b - a) * std::sqrt(4 * r) / (2 * Pi) + 6), 1, kMaxArcSegments);
        auto point = [&](Extended phi) { return at(c.X + r * std::cos(phi), c.Y - r * std::sin(phi)); };
        if (pending) {
          pending = false;
          cb.Add(point(a));
        }
        for (int j = 1; j <= n; ++j) cb.Add(point(a + j * (b - a) / n));
        break;
      }
      case TShxPrimKind::PenDown:
        // Finishes the current stroke only if one was started; several of these in a row leave no
        // empty contours.
        if (!pending) {
          cb.End();
          pending = true;
        }
        break;
    }
  }
  cb.End();
}

TTextOutline TTextLabel::BuildOutline(double devicePerUnit) {
  TTextOutline out;
  const TLayout l = MakeLayout();
  out.Strokes = l.Shx || l.MachineTool;
  const int n = l.Count();
  // One entry more than there are characters: the contours of character i run from entry i up to
  // entry i + 1. Counts of 2, 0 for a space and 3 give 0, 2, 2, 5.
  out.CharContours.reserve(std::size_t(n) + 1);
  for (int i = 0; i < n; ++i) {
    out.CharContours.push_back(int(out.Counts.size()));
    if (l.Shx) AppendShxChar(out, l, static_cast<unsigned char>(l.Codes[std::size_t(i)]), l.Origins[std::size_t(i)]);
    else AppendTrueTypeChar(out, l, l.Chars[std::size_t(i)], l.Origins[std::size_t(i)], devicePerUnit);
  }
  out.CharContours.push_back(int(out.Counts.size()));
  return out;
}

// ---------------------------------------------------------------- painting

// The whole text in one figure: a canvas call per character costs more than
// its points. The winding rule keeps every glyph's holes (their contours turn
// against the outer ones) and, unlike even-odd, keeps glyphs that touch or
// overlap whole.
void TTextLabel::DrawOutline(Canvas& c, const TTextOutline& o) {
  const int n = int(o.Counts.size());
  if (n == 0) return;
  if (o.Strokes) {
    c.PolyPolyline(o.Points.data(), o.Counts.data(), n);
    return;
  }
  c.PolyFillWinding = true;
  c.PolyPolygon(o.Points.data(), o.Counts.data(), n);
  c.PolyFillWinding = false;
}

void TTextLabel::Paint(Canvas& c) {
  if (PaintSuppressed(c)) return;
  // While this flag is set only the frame is drawn, as a closed line through the four corners, and
  // no glyphs are laid out.
  if (XORFlag) {
    c.Pen.Width = 2;
    c.Pen.Style = TPenStyle::Solid;
    c.Pen.Color = XorColor(clBlue, clSilver);
    c.Brush.Style = bsClear;
    TPoint frame[5];
    for (int i = 0; i < 4; ++i) frame[i] = RoundPoint(Corners[std::size_t(i)]);
    frame[4] = frame[0];
    c.Polyline(frame, 5);
    return;
  }
  // Curves only as fine as this canvas shows them.
  const TTextOutline o = BuildOutline(std::max(std::fabs(c.ScaleX()), std::fabs(c.ScaleY())));
  ApplyPen(c);
  ApplyBrush(c);
  if (o.Points.empty()) return;
  if (UsesGradient(c)) {
    // The gradient fills the text's box, clipped to the letters.
    std::vector<TPoint> dev(o.Points);
    c.LPtoDP(dev.data(), int(dev.size()));
    const TRect devClip = DeviceClip(c);
    Region letters = Region::FromPolyPolygon(dev.data(), o.Counts.data(), int(o.Counts.size()),
                                             Region::Fill::Winding, devClip);
    const TRect box = c.ClipRect();
    TPoint a = c.LPtoDP(TPoint{box.Left, box.Top}), b = c.LPtoDP(TPoint{box.Right, box.Bottom});
    // The corners are sorted because a mapping with a flipped axis exchanges them.
    TRect prevRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    Region previous = Region::FromRect(prevRect);
    // The letters are cut with the clip box already in force, so the gradient cannot paint outside
    // it. That box is set again afterwards.
    letters.CombineAnd(previous);
    c.SelectClipRegion(&letters);
    GradientFillRect(c, RoundRect(GetBounds()), BrushFarbe, VerlaufStyle, VerlaufFarbe);
    c.SelectClipRegion(&previous);
    // Leaves the brush empty so that the outline drawn next does not fill over the gradient.
    c.Brush.Style = bsClear;
  }
  if (o.Strokes) c.Pen.Style = TPenStyle::Solid;
  DrawOutline(c, o);
  // Machined text gets a thin silver line over its contours. The brush is cleared for that call
  // and put back along with the pen's width and colour.
  if (IsMachined()) {
    const TColor pen = c.Pen.Color;
    c.Pen.Color = clSilver;
    c.Pen.Width = 0;
    c.Pen.Style = TPenStyle::Solid;
    const TBrushStyle brush = c.Brush.Style;
    c.Brush.Style = bsClear;
    c.PolyPolyline(o.Points.data(), o.Counts.data(), int(o.Counts.size()));
    c.Brush.Style = brush;
    c.Pen.Width = Round(StiftBreite);
    c.Pen.Color = pen;
  }
}

Region TTextLabel::GetRegion(Canvas& c, const TRect& within) {
  // The region is the frame as a polygon in device coordinates, not the letters.
  TPoint pts[4];
  for (int i = 0; i < 4; ++i) pts[i] = c.LPtoDP(RoundPoint(Corners[std::size_t(i)]));
  return Region::FromPolygon(pts, 4, Region::Fill::Winding, within);
}

bool TTextLabel::HitTest(TPoint device, Canvas& c) {
  if (HiddenOn(c)) return false;
  const TRect r = RoundRect(GetBounds());
  const TPoint a = c.LPtoDP(TPoint{r.Left, r.Top}), b = c.LPtoDP(TPoint{r.Right, r.Bottom});
  TRect d{a.X, a.Y, b.X, b.Y};
  NormalizeDeviceRect(d);
  // The bounding box rules out most points cheaply; the polygon test then handles rotated and
  // slanted frames. The whole frame counts, so the gaps between letters hit as well.
  if (!PtInRect(d, device)) return false;
  TPoint pts[4];
  for (int i = 0; i < 4; ++i) pts[i] = c.LPtoDP(RoundPoint(Corners[std::size_t(i)]));
  const int count = 4;
  return Region::PolyPolygonContains(pts, &count, 1, Region::Fill::Winding, device.X, device.Y);
}

void TTextLabel::Invalidate(InvalidateFn fn, void* ctx, Canvas& c) {
  if (fn) {
    // Glyphs reach beyond the frame (italics, accents, the pen): a fifth of
    // its size on every side covers them.
    const TRect r = RoundRect(GetPaintBounds());
    const TPoint a = c.LPtoDP(TPoint{r.Left, r.Top}), b = c.LPtoDP(TPoint{r.Right, r.Bottom});
    TRect d{a.X, a.Y, b.X, b.Y};
    NormalizeDeviceRect(d);
    // Two more pixels on every side absorb the rounding of the corners to device coordinates.
    d.Left -= 2;
    d.Top -= 2;
    d.Right += 2;
    d.Bottom += 2;
    fn(ctx, d);
  }
  if (WillsteKnoten) InvalidateNodes(fn, ctx, c);
}

// Shape text consists of open strokes with no interior for a gradient to fill.
bool TTextLabel::UsesGradient() { return !FontParams.FontSHX && TBauteil::UsesGradient(); }

// ---------------------------------------------------------------- geometry

TWorldRect TTextLabel::GetBounds() {
  TWorldRect r{Corners[0].X, Corners[0].Y, Corners[0].X, Corners[0].Y};
  for (const TWorldPoint& p : Corners) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

TWorldRect TTextLabel::GetPaintBounds() {
  TWorldRect r = GetBounds();
  // A frame 500 wide and 200 high with a pen of 10 gets margins of 110 and 50.
  const Extended mx = (r.Right - r.Left) / 5 + StiftBreite, my = (r.Bottom - r.Top) / 5 + StiftBreite;
  return {r.Left - mx, r.Top - my, r.Right + mx, r.Bottom + my};
}

void TTextLabel::MoveBy(TWorldPoint d) {
  for (TWorldPoint& p : Corners) p = OffsetPoint(p, d);
}

void TTextLabel::ScaleBy(TWorldPoint centre, Extended fx, Extended fy) {
  for (TWorldPoint& p : Corners) p = ScalePoint(p, centre, fx, fy);
  // The height must follow the new frame, since advances and descent are computed from FontHoehe.
  // Moving and rotating keep the side lengths and angles, so they do without this.
  HeightFromFrame();
}

void TTextLabel::Rotate(TWorldPoint centre, Extended angle) {
  for (TWorldPoint& p : Corners) p = RotatePoint(p, centre, angle);
}

void TTextLabel::Mirror(bool vertical, TWorldRect axis) {
  // The corners move but keep their index, so Corners[0] stays the top left of the text as read.
  // The flags tell MakeLayout which way the frame now faces and must change together with the
  // corners.
  if (vertical) MirroredY = !MirroredY;
  else MirroredX = !MirroredX;
  for (TWorldPoint& p : Corners) p = MirrorPoint(p, axis, vertical);
}

// ---------------------------------------------------------------- points and plot

void TTextLabel::BuildPoints(TPointBuffer& out) {
  // Brings the font height in line with the frame before the layout uses it, so building points
  // can change FontParams.
  HeightFromFrame();
  TTextOutline o = BuildOutline();
  if (out.Points.empty()) {
    out.Points = std::move(o.Points);
    out.Counts = std::move(o.Counts);
  } else {
    // Counts holds lengths, not offsets, so it can be appended to earlier contours without
    // adjustment.
    out.Points.insert(out.Points.end(), o.Points.begin(), o.Points.end());
    out.Counts.insert(out.Counts.end(), o.Counts.begin(), o.Counts.end());
  }
}

void TTextLabel::Plot(TToolPathSink& f) {
  // Coarser curves for the machine: fewer, longer moves.
  CurveStep = 0.3;
  const TTextOutline o = BuildOutline();
  // The step is a member that every TrueType outline reads, so it goes back to 0.2 before anything
  // else is built.
  CurveStep = 0.2;
  // Index of the first point of the current contour. Counts of 4 and 3 start at 0 and 4, each with
  // a move followed by lines.
  std::size_t k = 0;
  for (int count : o.Counts) {
    for (int i = 0; i < count; ++i) {
      if (i == 0) f.MoveTo(o.Points[k]);
      else f.LineTo(o.Points[k + std::size_t(i)]);
    }
    k += std::size_t(count);
  }
}

// ---------------------------------------------------------------- names

std::string TTextLabel::GetName() { return NameWithDefault(txTextName.De, txTextName.En, txTextName.Fr); }

std::string TTextLabel::GetTypeName() { return std::string(txTextName.Get()) + " " + FontParams.FontName; }

// Fifty height units make one millimetre, so a height of 125 reads "[2.5 mm]".
std::string TTextLabel::GetInfoText() { return "[" + FormatPlain(Extended(FontParams.FontHoehe) / 50) + " mm]"; }

// ---------------------------------------------------------------- record

void TTextLabel::WriteRecord(TWriter& w) {
  TBauteil::WriteRecord(w);
  for (const TWorldPoint& p : Corners) w.WritePoint(p);
  w.WriteString(FontParams.FontName);
  w.WriteInteger(FontParams.FontHoehe);
  // Fills a place in the record that ReadRecord reads and discards; dropping it would shift every
  // field after it.
  w.WriteFloat(0);
  w.WriteString(CutUtf8(Text, MaxTextChars));
  w.WriteBoolean(MirroredX);
  w.WriteBoolean(MirroredY);
  // Only the low four style bits are stored, in a single byte, and ReadRecord masks them the same
  // way.
  const std::uint8_t style = FontParams.FontStyle & 0x0F;
  w.WriteBlock(&style, 1);
  w.WriteBoolean(FontParams.FontSHX);
  w.WriteString(FontParams.SHXFontname);
}

// Reads the fields in exactly the order WriteRecord puts them. Version checks apply to files only;
// other streams carry the full set of fields.
void TTextLabel::ReadRecord(TReader& r) {
  TBauteil::ReadRecord(r);
  const bool file = r.Kind() == TStreamKind::File;
  const Extended v = r.FileVersion();
  for (TWorldPoint& p : Corners) {
    p = r.ReadPoint();
    if (!Limits::PointOk(p)) r.Fail(txCornerRange);
  }
  FontParams.FontName = r.ReadString();
  const std::int32_t h = r.ReadInteger();
  // The height is widened before taking the absolute value, because the lowest 32-bit integer has
  // no positive counterpart.
  if (std::fabs(Extended(h)) > kMaxFontHoehe) r.Fail(txHeightRange);
  FontParams.FontHoehe = h;
  r.ReadFloat();
  SetText(r.ReadString());
  MirroredX = r.ReadBoolean();
  MirroredY = r.ReadBoolean();
  FontParams.FontStyle = 0;
  // Files before version 1.01 hold no style byte, so the plain style set above stands and nothing
  // is read.
  if (!file || v >= 1.01L) FontParams.FontStyle = r.ReadByte() & 0x0F;
  FontParams.FontSHX = false;
  FontParams.SHXFontname = kDefaultShxName;
  // Older files end before the shape-font fields; the values set just above make their text
  // TrueType.
  if (!file || v >= 3.04L) {
    FontParams.FontSHX = r.ReadBoolean();
    FontParams.SHXFontname = r.ReadString();
  }
}
