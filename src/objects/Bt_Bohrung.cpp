// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Bohrung.h"

#include "objects/Limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/IniFile.h"
#include "foundation/Texts.h"
#include "foundation/ToolPath.h"

namespace {
constexpr Text3 txBadHole{"TBohrung: ungültiger Mittelpunkt oder Durchmesser", "TBohrung: invalid centre or diameter",
                           "TBohrung : centre ou diamètre invalide"};
constexpr Text3 txBohrung{"Bohrung", "Drilling", "Perçage"};
constexpr TColor kXorPen = 0x3FC0C0;  // XorColor(blue, silver)
}  // namespace

// World units run at 50 to the millimetre, as GetInfoText and the dialog functions convert them,
// so the pen of 10 is 0.2 mm wide. Fraesen starts true here and both tool setters keep it so.
TBohrung::TBohrung() {
  Typ = TypBohrung;
  StiftBreite = 10;
  StiftFarbe = clSilver;
  BrushFarbe = clGray;
  Fraesen = true;
}

// The argument is ignored on purpose: a group passes SetFraesen(false) on to its members, and a
// hole among them has to stay machined.
void TBohrung::SetFraesen(bool) { TBauteil::SetFraesen(true); }

// Engraving would clear the milling flag through the base setter; a hole is
// drilled whatever tool the pen panel chooses.
void TBohrung::SetGravieren(bool) { TBauteil::SetFraesen(true); }

// The box follows from the diameter alone; the pen width is not added. Painting, the region and
// the first step of the hit test all start from it.
TWorldRect TBohrung::GetBounds() {
  const Extended r = Durchmesser / 2;
  return {Mittelpunkt.X - r, Mittelpunkt.Y - r, Mittelpunkt.X + r, Mittelpunkt.Y + r};
}

void TBohrung::Paint(Canvas& c) {
  if (PaintSuppressed(c)) return;
  c.Pen.Width = 0;
  c.Pen.Style = TPenStyle::Solid;
  c.Pen.Color = XORFlag ? kXorPen : clSilver;
  c.Brush.Color = clGray;
  c.Brush.Style = XORFlag ? bsClear : bsSolid;
  const TRect r = RoundRect(GetBounds());
  c.Ellipse(r.Left, r.Top, r.Right, r.Bottom);

  const TPoint m = RoundPoint(Mittelpunkt);
  c.Pen.Color = clWhite;
  // A line of no length leaves a dot as wide as the pen. The dot is half the hole's diameter but
  // at most 50 units: a hole of 40 gets 20, one of 500 gets 50.
  c.Pen.Width = Durchmesser > 50 ? 50 : Round(Durchmesser / 2);
  for (int i = 0; i < 2; ++i) {
    c.MoveTo(m.X, m.Y);
    c.LineTo(m.X, m.Y);
  }

  c.Pen.Color = clBlack;
  c.Pen.Width = 0;
  // Each arm of the cross is a quarter of the diameter, so the cross spans half the hole: 125
  // units either way for a diameter of 500.
  const Extended q = Durchmesser / 4;
  c.MoveTo(m.X, Round(Mittelpunkt.Y - q));
  c.LineTo(m.X, Round(Mittelpunkt.Y + q));
  c.MoveTo(Round(Mittelpunkt.X - q), m.Y);
  c.LineTo(Round(Mittelpunkt.X + q), m.Y);
}

namespace {
// The mapping to device units may flip an axis, so the corners are sorted again after the
// conversion.
TRect DeviceRect(Canvas& c, const TWorldRect& world) {
  const TRect r = RoundRect(world);
  const TPoint a = c.LPtoDP(TPoint{r.Left, r.Top});
  const TPoint b = c.LPtoDP(TPoint{r.Right, r.Bottom});
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}
}  // namespace

Region TBohrung::GetRegion(Canvas& c, const TRect& within) {
  return Region::FromEllipse(DeviceRect(c, GetBounds()), within);
}

// The device box rejects distant points cheaply; the distance in world units then excludes the
// corners of the box that lie outside the circle.
bool TBohrung::HitTest(TPoint device, Canvas& c) {
  if (HiddenOn(c)) return false;
  if (!PtInRect(DeviceRect(c, GetBounds()), device)) return false;
  const TPoint p = c.DPtoLP(device);
  return Distance(PointToWorld(p), Mittelpunkt) <= Durchmesser / 2;
}

void TBohrung::MoveBy(TWorldPoint delta) { Mittelpunkt = OffsetPoint(Mittelpunkt, delta); }

// The diameter follows the linear scale (the geometric mean of both factors),
// so a hole scaled by two is twice as large, not four times.
void TBohrung::ScaleBy(TWorldPoint centre, Extended fx, Extended fy) {
  Mittelpunkt = ScalePoint(Mittelpunkt, centre, fx, fy);
  // The result is rounded to steps of 10 units. Factors 2 and 2 turn 500 into 1000, while 2 and
  // 0.5 leave it at 500. The absolute value keeps the root defined when one factor is negative.
  const Extended d = Extended(Round(Durchmesser * std::sqrt(std::fabs(fx * fy)) / 10)) * 10;
  Durchmesser = std::max<Extended>(d, BohrDmMin);
}

void TBohrung::Rotate(TWorldPoint centre, Extended angle) {
  Mittelpunkt = RotatePoint(Mittelpunkt, centre, angle);
}

void TBohrung::Mirror(bool vertical, TWorldRect axis) {
  Mittelpunkt = MirrorPoint(Mittelpunkt, axis, vertical);
}

void TBohrung::WriteRecord(TWriter& w) {
  TBauteil::WriteRecord(w);
  w.WriteFloat(Mittelpunkt.X);
  w.WriteFloat(Mittelpunkt.Y);
  w.WriteFloat(Durchmesser);
}

void TBohrung::ReadRecord(TReader& r) {
  TBauteil::ReadRecord(r);
  // The declarators are evaluated from left to right, which matches the order WriteRecord uses.
  // The diameter test below is a negated range, so a NaN fails it too.
  const Extended x = r.ReadFloat(), y = r.ReadFloat(), d = r.ReadFloat();
  // Painting and plotting round these to 32-bit integers; a damaged record
  // must not reach them.
  if (!Limits::CoordOk(x) || !Limits::CoordOk(y) || !(d >= 0 && d <= Limits::MaxDiameter)) r.Fail(txBadHole);
  Mittelpunkt = {x, y};
  Durchmesser = d;
}

std::string TBohrung::GetTypeName() { return txBohrung.Get(); }

std::string TBohrung::GetInfoText() { return "DM = " + FormatFixed(Durchmesser / 50, 2) + " mm"; }

std::string TBohrung::GetName() { return NameWithDefault(txBohrung.De, txBohrung.En, txBohrung.Fr); }

// The diameter does not enter the tool path; only the rounded centre does.
void TBohrung::Plot(TToolPathSink& f) {
  const TPoint p = RoundPoint(Mittelpunkt);
  f.MoveTo(p);
  f.LineTo(p);
}

std::string FormatGeneral(Extended v, int digits) {
  if (v == 0 || !std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Lg", digits, v);
  std::string s = buf;
  // snprintf takes the decimal separator from the C locale, which may be a comma.
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

std::string BohrDmEditText(Extended durchmesser) { return FormatGeneral(durchmesser / 50, 4); }

Extended BohrDmFromEntry(const std::string& text) {
  // The first clamp keeps a huge entry within what Round can take; the second applies the limits
  // of a hole. "2.5" gives 125, "0.1" gives 5 and is raised to 20, "500" gives 25000 and is cut to
  // 10000.
  const Extended d = Round(std::clamp<Extended>(ParseNumber(text) * 50, -1e9L, 1e9L));
  return std::clamp<Extended>(d, BohrDmMin, BohrDmMax);
}

Extended ApplyBohrDialog(TBohrung& hole, const std::string& entry, IniFile& settings) {
  hole.Durchmesser = BohrDmFromEntry(entry);
  // The settings hold world units, not the typed millimetres: an entry of "2.5" is stored as 125.
  settings.WriteFloat(BohrDmSection, BohrDmKey, hole.Durchmesser);
  return hole.Durchmesser;
}
