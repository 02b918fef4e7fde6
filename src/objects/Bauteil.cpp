// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bauteil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/Texts.h"
#include "objects/AttributeChange.h"
#include "objects/ClassTable.h"
#include "objects/Limits.h"

namespace {
constexpr Text3 txBauteil{"Bauteil", "Component", "Composant"};
constexpr Text3 txPenRange{"Stiftbreite außerhalb des Bereichs", "pen width out of range", "largeur de stylo hors limites"};
constexpr TColor kXorPen = 0x3FC0C0;  // XorColor($FF0000, $C0C0C0)

// Stored ordinals come from files; anything outside the enumeration falls back.
template <class E>
E ClampEnum(std::int64_t v, E last, E fallback) {
  return (v < 0 || v > static_cast<std::int64_t>(last)) ? fallback : static_cast<E>(v);
}

TPoint Lerp(TPoint p0, Extended sx, Extended sy, Extended k) {
  return {Round(p0.X + k * sx), Round(p0.Y + k * sy)};
}

void Segment(Canvas& c, TPoint a, TPoint b) {
  c.MoveTo(a.X, a.Y);
  c.LineTo(b.X, b.Y);
}

void Dot(Canvas& c, TPoint a) { Segment(c, a, {a.X + 1, a.Y}); }
}  // namespace

TBauteil::TBauteil() = default;
TBauteil::~TBauteil() = default;

void TBauteil::Paint(Canvas& c) {
  ApplyPen(c);
  ApplyBrush(c);
}

Region TBauteil::GetRegion(Canvas&, const TRect&) { return {}; }

TRect TBauteil::DeviceClip(const Canvas& c) {
  const TRect box = c.ClipRect();
  const TPoint a = c.LPtoDP(TPoint{box.Left, box.Top}), b = c.LPtoDP(TPoint{box.Right, box.Bottom});
  // Two pixels more on each side make up for the rounding of the logical box.
  auto grow = [](std::int32_t v, int by) { return std::int32_t(std::clamp<std::int64_t>(std::int64_t(v) + by, INT32_MIN, INT32_MAX)); };
  return {grow(std::min(a.X, b.X), -2), grow(std::min(a.Y, b.Y), -2), grow(std::max(a.X, b.X), 2),
          grow(std::max(a.Y, b.Y), 2)};
}

TWorldRect TBauteil::GetCoreBounds() {
  TWorldRect r = GetBounds();
  const Extended h = StiftBreite / 2;
  r.Left += h;
  r.Top += h;
  r.Right -= h;
  r.Bottom -= h;
  NormalizeRect(r);
  return r;
}

void TBauteil::WriteRecord(TWriter& w) {
  w.WriteInteger(Typ);
  w.WriteInteger(Round(StiftBreite));
  w.WriteColor(StiftFarbe);
  const std::uint8_t pattern = StiftPattern;
  w.WriteBlock(&pattern, 1);
  w.WriteColor(BrushFarbe);
  const std::uint8_t brush = BrushStyle;
  w.WriteBlock(&brush, 1);
  w.WriteBoolean(false);  // former "filled" flag
  w.WriteBoolean(Gruppenmitglied);
  w.WriteBoolean(Fraesen);
  w.WriteBoolean(Glaetten);
  w.WriteInteger(GlaettenStil);
  w.WriteFloat(GlaettenBetrag);
  w.WriteShortString(Beschreibung);
  w.WriteFloat(Bezugspunkt.X);
  w.WriteFloat(Bezugspunkt.Y);
  w.WriteString(Name);
  w.WriteColor(VerlaufFarbe);
  w.WriteInteger(VerlaufStyle);
  w.WriteBoolean(Gravieren);
}

void TBauteil::ReadRecord(TReader& r) {
  const bool file = r.Kind() == TStreamKind::File;
  const Extended v = r.FileVersion();

  Typ = static_cast<std::uint8_t>(r.ReadInteger());
  SetStiftBreite(ReadPenWidth(r));
  StiftFarbe = r.ReadColor();
  StiftPattern = ClampEnum<TStiftPattern>(r.ReadByte(), ptClear, ptDurchgezogen);
  BrushFarbe = r.ReadColor();
  BrushStyle = ClampEnum<TBrushStyle>(r.ReadByte(), bsDiagCross, bsClear);
  // In old files the flag meant "filled". Only files can be that old: snapshots
  // always write false here, and must not lose their fill when an old file is open.
  const bool filled = r.ReadBoolean();
  if (file && v < 3.04L && !filled) BrushStyle = bsClear;
  Gruppenmitglied = r.ReadBoolean();

  if (!file || v >= 2) {
    SetFraesen(r.ReadBoolean());
    SetGlaetten(r.ReadBoolean());
    SetGlaettenStil(ClampEnum<TGlaettenStil>(r.ReadInteger(), glBogen, glFase));
    SetGlaettenBetrag(r.ReadFloat());
    Beschreibung = r.ReadShortString();
    Bezugspunkt.X = r.ReadFloat();
    Bezugspunkt.Y = r.ReadFloat();
  } else {
    SetFraesen(false);
    SetGlaetten(false);
    SetGlaettenBetrag(0);
    Beschreibung.clear();
    Bezugspunkt = {-1, -1};
  }

  if (!file || v >= 3) Name = r.ReadString();

  if (!file || v >= 3.02L) {
    VerlaufFarbe = r.ReadColor();
    VerlaufStyle = ClampEnum<TFarbStil>(r.ReadInteger(), fsDiagonal2, fsEinfach);
  } else {
    VerlaufFarbe = clWhite;
    VerlaufStyle = fsEinfach;
  }

  if (!file || v >= 3.03L) SetGravieren(r.ReadBoolean());
  else SetGravieren(false);
}

Extended TBauteil::ReadPenWidth(TReader& r) {
  const std::int32_t w = r.ReadInteger();
  if (!Limits::PenWidthOk(w)) r.Fail(txPenRange);
  return w;
}

void TBauteil::FitToRect(TWorldRect oldR, TWorldRect newR) {
  Extended w0 = std::fabs(oldR.Left - oldR.Right), w1 = std::fabs(newR.Left - newR.Right);
  Extended h0 = std::fabs(oldR.Top - oldR.Bottom), h1 = std::fabs(newR.Top - newR.Bottom);
  if (w0 == 0) w0 = 1;
  if (w1 == 0) w1 = 1;
  if (h0 == 0) h0 = 1;
  if (h1 == 0) h1 = 1;
  MoveBy({newR.Left - oldR.Left, newR.Top - oldR.Top});
  const Extended fx = w1 / w0, fy = h1 / h0;
  ScaleBy({newR.Left, newR.Top}, fx, fy);
  // The pen width follows only uniform scaling.
  if (std::fabs(fx - fy) < 0.01L) StiftBreite = Limits::ClampPenWidth(StiftBreite * fx);
}

void TBauteil::InflateInvalidate(InvalidateFn fn, void* ctx, Canvas& c, TWorldRect bounds, int pixels) {
  if (!fn) return;
  const TRect r = RoundRect(bounds);
  const TPoint a = c.LPtoDP(TPoint{r.Left, r.Top});
  const TPoint b = c.LPtoDP(TPoint{r.Right, r.Bottom});
  TRect d{a.X, a.Y, b.X, b.Y};
  NormalizeDeviceRect(d);
  d.Left -= pixels;
  d.Top -= pixels;
  d.Right += pixels;
  d.Bottom += pixels;
  fn(ctx, d);
}

void TBauteil::Invalidate(InvalidateFn fn, void* ctx, Canvas& c) {
  InflateInvalidate(fn, ctx, c, GetBounds(), 6);
  if (WillsteKnoten) InvalidateNodes(fn, ctx, c);
}

bool TBauteil::UsesGradient() {
  return VerlaufStyle != fsEinfach && !UmrissFlag && !Gravieren && !Fraesen && !XORFlag;
}

bool TBauteil::IntersectsRect(const TRect& device, Canvas& c) {
  if (HiddenOn(c)) return false;
  return GetRegion(c, device).IntersectsRect(device);
}

TWorldRect TBauteil::GetMoveRange() {
  const TWorldRect b = GetBounds();
  return {-30000 - b.Left, -30000 - b.Top, 30000 - b.Right, 30000 - b.Bottom};
}

void TBauteil::SetFraesen(bool v) {
  Fraesen = v;
  if (v) Gravieren = false;
}

void TBauteil::SetGravieren(bool v) {
  Gravieren = v;
  if (v) Fraesen = false;
}

std::string TBauteil::NameWithDefault(const char* de, const char* en, const char* fr) {
  const Text3 def{de, en, fr};
  if (Name.empty() || def.IsAny(Name)) Name = def.Get();
  return Name;
}

std::string TBauteil::GetName() { return NameWithDefault(txBauteil.De, txBauteil.En, txBauteil.Fr); }

TWorldPoint TBauteil::GetReferenceCenter(bool outer) { return RectCenter(outer ? GetBounds() : GetCoreBounds()); }

void TBauteil::SetStiftTool(TStiftTool t) {
  SetFraesen(t == stFraeser);
  SetGravieren(t == stGravierer);
}

Extended TBauteil::Links(bool outer) { return (outer ? GetBounds() : GetCoreBounds()).Left; }
Extended TBauteil::Rechts(bool outer) { return (outer ? GetBounds() : GetCoreBounds()).Right; }
Extended TBauteil::Oben(bool outer) { return (outer ? GetBounds() : GetCoreBounds()).Top; }
Extended TBauteil::Unten(bool outer) { return (outer ? GetBounds() : GetCoreBounds()).Bottom; }
void TBauteil::SetLinks(Extended v, bool outer) { MoveBy({v - Links(outer), 0}); }
void TBauteil::SetRechts(Extended v, bool outer) { MoveBy({v - Rechts(outer), 0}); }
void TBauteil::SetOben(Extended v, bool outer) { MoveBy({0, v - Oben(outer)}); }
void TBauteil::SetUnten(Extended v, bool outer) { MoveBy({0, v - Unten(outer)}); }

bool TBauteil::UsesPattern() const {
  return !Fraesen && !Gravieren && !XORFlag && !Glaetten && StiftPattern != ptDurchgezogen &&
         StiftPattern != ptClear;
}

bool TBauteil::PenInvisible() const {
  return StiftPattern == ptClear && !UmrissFlag && !Fraesen && !Gravieren && !XORFlag;
}

bool TBauteil::IsFilled() const {
  return (!UmrissFlag && BrushStyle != bsClear && !Gravieren) || Fraesen;
}

void TBauteil::ApplyPen(Canvas& c) const {
  c.Pen.Width = Round(StiftBreite);
  c.Pen.Color = StiftFarbe;
  c.Pen.Style = TPenStyle::Solid;
  if (Fraesen) c.Pen.Color = clGray;
  if (Gravieren) c.Pen.Color = InOutline(c) ? clBlack : clWhite;
  if (!Fraesen && !Gravieren) {
    if (InOutline(c)) c.Pen.Color = clBlack;
    if (PenInvisible(c)) c.Pen.Style = TPenStyle::Clear;
  }
  if (XORFlag) c.Pen.Color = kXorPen;
}

void TBauteil::ApplyBrush(Canvas& c) const {
  c.Brush.Color = BrushFarbe;
  c.Brush.Style = BrushStyle;
  if (Fraesen) {
    c.Brush.Color = clGray;
    c.Brush.Style = bsSolid;
  }
  if (XORFlag || Gravieren || !IsFilled(c)) c.Brush.Style = bsClear;
}

void TBauteil::PatternLineTo(Canvas& c, int x, int y, int period, TStiftPattern pattern) {
  const TPoint p0 = c.PenPos(), p1{x, y};
  const Extended w = c.Pen.Width;
  const Extended dx = Extended(p1.X) - p0.X, dy = Extended(p1.Y) - p0.Y;
  const Extended len = std::sqrt(dx * dx + dy * dy);
  const Extended denom = period + 2 * w;
  const std::int64_t n = denom == 0 ? 0 : std::llabs(Round64(len / denom));
  // Past this many pieces (a line of kilometres) the pattern is invisible anyway;
  // a plain line keeps a damaged file from drawing for minutes.
  constexpr std::int64_t kMaxPieces = 1 << 16;
  if (n == 0 || n > kMaxPieces || pattern == ptDurchgezogen || pattern == ptClear) {
    c.LineTo(x, y);
    return;
  }
  switch (pattern) {
    case ptPunkt: {
      const std::int64_t m = 2 * n;
      const Extended sx = dx / m, sy = dy / m;
      for (std::int64_t k = 0; k <= m; ++k) Dot(c, Lerp(p0, sx, sy, k));
      break;
    }
    case ptStrich: {
      const Extended sx = dx / (n + 0.5L), sy = dy / (n + 0.5L);
      for (std::int64_t k = 0; k < n; ++k)
        Segment(c, Lerp(p0, sx, sy, k), Lerp(p0, sx, sy, k + 0.5L));
      Segment(c, Lerp(p0, sx, sy, n), p1);
      break;
    }
    case ptPunktStrich: {
      const Extended sx = dx / (n + 0.5L), sy = dy / (n + 0.5L);
      for (std::int64_t k = 0; k < n; ++k) {
        if (k % 2) Dot(c, Lerp(p0, sx, sy, k + 0.5L));
        else Segment(c, Lerp(p0, sx, sy, k), Lerp(p0, sx, sy, k + 1));
      }
      const std::int64_t g = (n % 2) ? n : n - 1;
      Segment(c, Lerp(p0, sx, sy, g), p1);
      break;
    }
    default:
      break;
  }
  // The next segment of a polyline starts at this end point.
  c.MoveTo(x, y);
}

void TBauteil::ApplyAttributeChange(const TAttributeChange& c) {
  if (c.Sets(atStiftBreite)) SetStiftBreite(Limits::ClampPenWidth(c.Stift.Breite));
  if (c.Sets(atStiftFarbe)) SetStiftFarbe(c.Stift.Farbe);
  if (c.Sets(atStiftPattern)) SetStiftPattern(c.Pattern());
  if (c.Sets(atStiftTool)) SetStiftTool(c.Tool());
  if (c.Sets(atBrushFarbe)) SetBrushFarbe(c.Fuellung.Farbe);
  if (c.Sets(atBrushStyle)) SetBrushStyle(c.BrushStyle());
  if (c.Sets(atVerlaufFarbe)) SetVerlaufFarbe(c.Fuellung.VerlaufFarbe);
  if (c.Sets(atVerlaufStyle)) SetVerlaufStyle(c.VerlaufStyle());
  if (c.Sets(atFontName)) SetFontName(c.Font.FontName);
  if (c.Sets(atFontHoehe)) SetFontHoehe(c.Font.FontHoehe);
  if (c.Sets(atFontFarbe)) SetFontFarbe(c.Font.Stift.Farbe);
  if (c.Sets(atFontStyle)) SetFontStyle(c.Font.FontStyle);
  if (c.Sets(atFontSHX)) SetFontSHX(c.Font.FontSHX);
  if (c.Sets(atSHXFontname)) SetSHXFontname(c.Font.SHXFontname);
  if (c.Sets(atFontParams)) ApplyFontParams(c.Font);
}

void TBauteil::ApplyStiftParams(const TStiftParams& p) {
  SetStiftFarbe(p.Farbe);
  SetStiftBreite(Limits::ClampPenWidth(p.Breite));
  SetStiftPattern(ClampEnum<TStiftPattern>(p.Pattern, ptClear, ptDurchgezogen));
  SetStiftTool(ClampEnum<TStiftTool>(p.Tool, stGravierer, stStift));
}

TStiftParams TBauteil::GetStiftParams() const {
  TStiftParams p;
  p.Farbe = StiftFarbe;
  p.Breite = Round(StiftBreite);
  p.Pattern = StiftPattern;
  p.Tool = StiftTool();
  return p;
}

void TBauteil::ApplyFuellparams(const TFuellparams& p) {
  SetBrushFarbe(p.Farbe);
  SetBrushStyle(ClampEnum<TBrushStyle>(p.Style, bsDiagCross, bsClear));
  SetVerlaufStyle(ClampEnum<TFarbStil>(p.VerlaufStyle, fsDiagonal2, fsEinfach));
  SetVerlaufFarbe(p.VerlaufFarbe);
}

TFuellparams TBauteil::GetFuellparams() const {
  TFuellparams p;
  p.Farbe = BrushFarbe;
  p.Style = BrushStyle;
  p.VerlaufStyle = VerlaufStyle;
  p.VerlaufFarbe = VerlaufFarbe;
  return p;
}

bool Storable(TBauteil& b) {
  try {
    return CloneBauteil(b) != nullptr;
  } catch (const ReadError&) {
    return false;
  }
}

std::unique_ptr<TBauteil> CloneBauteil(TBauteil& src) {
  TMemoryStream ms;
  {
    TWriter w(ms);
    src.WriteRecord(w);
    w.Flush();
  }
  auto copy = CreateBauteil(src.ClassName());
  if (!copy) return nullptr;
  ms.Seek(0);
  TReader r(ms);
  copy->ReadRecord(r);
  return copy;
}
