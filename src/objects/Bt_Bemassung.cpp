// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Bemassung.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "fonts/SHXFont.h"
#include "foundation/FontEngine.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/Texts.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Text.h"
#include "objects/Limits.h"

namespace {
constexpr Extended kPi = std::numbers::pi_v<Extended>;

constexpr Text3 txBemassung{"Bemaßung", "Measure", "Mesure"};
constexpr Text3 txPfeilLinks{"Pfeil links", "Left arrow", "Flèche gauche"};
constexpr Text3 txPfeilRechts{"Pfeil rechts", "Right arrow", "Flèche droite"};
constexpr Text3 txMassText{"Maßzahl", "Measure value", "Valeur mesure"};
constexpr Text3 txHilfsLinks{"Hilfslinie links", "Left line", "Ligne gauche"};
constexpr Text3 txHilfsRechts{"Hilfslinie rechts", "Right line", "Ligne droite"};
constexpr Text3 txPunkt{"Bemaßungspunkt außerhalb des Bereichs", "dimension point out of range",
                        "point de cote hors limites"};

// The stub of dimension line outside Punkt1 when the value does not fit,
// the room a value needs beyond its width, and its distance past Punkt2.
constexpr Extended kStub = 200, kTextGap = 120, kArrow = 100, kOverhang = 100;

// Replaces whatever nodes the line had, so Update can run repeatedly on the same members without
// nodes piling up.
void SetSegment(TLinie& l, const TMassStrecke& s) {
  l.ClearNodes();
  l.AddNode(s.A);
  l.AddNode(s.B);
}

// Two different nodes make it a complete line before any geometry exists; Update later overwrites
// both through SetSegment.
std::unique_ptr<TLinie> Placeholder() {
  auto l = std::make_unique<TLinie>();
  l->AddNode({0, 0});
  l->AddNode({2, 2});
  return l;
}

// Recurses through groups, so the three lines inside each arrow group carry the flag as well as
// the group itself.
void MarkDimensionPart(TBauteil& b) {
  b.Dimensionsteil = true;
  if (b.IsGroup())
    for (const auto& m : static_cast<TGruppe&>(b).Members()) MarkDimensionPart(*m);
}

// Compares the exact stored class name, so a descendant with its own name does not match. A null
// member counts as no match.
bool IsClass(const TBauteil* b, const char* name) { return b && std::strcmp(b->ClassName(), name) == 0; }

// General number format with `digits` significant digits, trailing zeros
// dropped; scientific from 10^digits on, as the length field always showed it.
std::string FormatGeneral(Extended v, int digits) {
  // Infinity and NaN would otherwise be printed as words in a number field.
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Lg", digits, v);
  std::string s = buf;
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  // 1.235e+04 -> 1.235E4
  std::string mant = s.substr(0, e);
  // atoi drops the plus sign and leading zeros of the C exponent: "+04" becomes 4, "-05" becomes
  // -5.
  int exp = std::atoi(s.c_str() + e + 1);
  return mant + "E" + std::to_string(exp);
}
}  // namespace

// ---------------------------------------------------------------- geometry

Extended TMassPunkte::Offset() const {
  // Signed distance of Lagepunkt from the measured line: the length of Punkt1-Lagepunkt times the
  // sine of its angle to the line. With Punkt1 (0,0), Punkt2 (1000,0) and Lagepunkt (300,-200) it
  // is 200; a Lagepunkt below that line gives a negative result. Only this distance matters to the
  // layout, not where along the line Lagepunkt sits.
  return Distance(Punkt1, Lagepunkt) * std::sin(DirectionAngle(Punkt1, Lagepunkt) - Theta());
}

// u = (cos t, -sin t) along the line, n = (-sin t, -cos t) across it (world y runs down).
TWorldPoint TMassPunkte::PointAtStart(Extended a, Extended b) const {
  // `a` runs from Punkt1 towards Punkt2, so a negative value lies outside the measured span; `b`
  // runs across the line with the sign of Offset.
  const Extended t = Theta(), c = std::cos(t), s = std::sin(t);
  return {Punkt1.X + a * c - b * s, Punkt1.Y - a * s - b * c};
}

TWorldPoint TMassPunkte::PointAtEnd(Extended a, Extended b) const {
  // Here `a` counts from Punkt2 back towards Punkt1, so negative again means outside the span. `b`
  // keeps the same side as in PointAtStart, which lets one offset serve both ends.
  const Extended t = Theta(), c = std::cos(t), s = std::sin(t);
  return {Punkt2.X - a * c - b * s, Punkt2.Y + a * s - b * c};
}

// Pure geometry from the three points and the text size, touching no object. A negative `w` means
// there is no value text, while 0 is a text without width.
TMassLayout LayoutDimension(const TMassPunkte& p, Extended w, Extended fontHoehe, bool mirroredX) {
  TMassLayout out;
  const Extended d = p.Offset(), L = p.Length(), theta = p.Theta();
  const bool hasText = w >= 0;
  if (!hasText) w = 0;
  // `w` was raised to 0 for the arithmetic below, so the "no text" case is passed on as -1 again.
  out.Fits = p.ValueFits(hasText ? w : -1);
  const TWorldPoint f1 = p.PointAtStart(0, d), f2 = p.PointAtEnd(0, d);
  if (out.Fits) {
    // The dimension line is two halves meeting in the middle, because each arrow group owns one of
    // them.
    const TWorldPoint m = MidPoint(f1, f2);
    out.Linie = {TMassStrecke{f1, m}, TMassStrecke{f2, m}};
  } else {
    // Without room the span between the ends stays open: a stub of 200 sits outside Punkt1, and
    // the part past Punkt2 is w + 120 long so that it runs along the whole value.
    out.Linie = {TMassStrecke{p.PointAtStart(-kStub, d), f1}, TMassStrecke{f2, p.PointAtEnd(-(w + kTextGap), d)}};
  }
  // Strokes open at 22.5° either side of the line; inside they point outward.
  const Extended towardsEnd = out.Fits ? kArrow : -kArrow;
  // Builds a stroke of length |dx| along the x axis and then turns it about the foot `f`, so the
  // line's angle has to be added to the 22.5° opening.
  auto strokes = [&](TWorldPoint f, Extended dx) {
    const TWorldPoint tip{f.X + dx, f.Y};
    return std::array<TMassStrecke, 2>{TMassStrecke{f, RotatePoint(tip, f, theta + kPi / 8)},
                                       TMassStrecke{f, RotatePoint(tip, f, theta - kPi / 8)}};
  };
  out.Pfeil = {strokes(f1, towardsEnd), strokes(f2, -towardsEnd)};
  // Lengthens the extension lines past the dimension line on its own side: an offset of 200
  // reaches 300, one of -200 reaches -300.
  const Extended e = d >= 0 ? d + kOverhang : d - kOverhang;
  out.Hilfslinie = {TMassStrecke{p.Punkt1, p.PointAtStart(0, e)}, TMassStrecke{p.Punkt2, p.PointAtEnd(0, e)}};

  // The value on the side away from the measured points: standing on the line
  // above it, hanging below it otherwise; read from Punkt1 to Punkt2, or back
  // after a left-right mirror.
  const Extended dd = mirroredX ? -d : d;
  // The corner is first placed as if the line ran level from Punkt1, then turned about Punkt1
  // below. For Punkt1 (0,0), length 1000, offset 200, width 300 and height 100, a fitting value
  // gets (350,-300): centred, with its lower edge on the line at -200.
  TWorldPoint t{0, p.Punkt1.Y - dd};
  if (dd >= 0) t.Y -= fontHoehe;
  if (!mirroredX) t.X = out.Fits ? p.Punkt1.X + L / 2 - w / 2 : p.Punkt1.X + L + kTextGap;
  else t.X = out.Fits ? p.Punkt1.X - L / 2 - w / 2 : p.Punkt1.X - L - kTextGap - w;
  // After a left-right mirror the text is turned by the direction from Punkt2 to Punkt1. Punkt2
  // then lies at negative x in the unturned frame and the across direction flips, hence -L / 2, -L
  // and the negated offset above.
  out.TextWinkel = mirroredX ? DirectionAngle(p.Punkt2, p.Punkt1) : theta;
  out.TextEcke = RotatePoint(t, p.Punkt1, out.TextWinkel);
  return out;
}

// The number is drawn without its unit, always with two decimals; 25.4 mm counts as 1 in inches.
std::string MassValueText(Extended length, TLaengenmass unit) {
  Extended v = length / WorldUnitsPerMm;
  if (unit == lmINCH) v /= 25.4L;
  return FormatFixed(v, 2);
}

// ---------------------------------------------------------------- TBemassung

TBemassung::TBemassung() {
  // The three points and the mirror flags define a dimension; its five members are derived from
  // them. The constructor only builds the members, which hold placeholder nodes until Update lays
  // them out.
  Typ = TypBemassung;
  StiftFarbe = clBlack;
  StiftBreite = 0;
  StiftPattern = ptDurchgezogen;
  Punkte.Punkt1 = {1000, 1000};
  Punkte.Punkt2 = {2000, 1500};
  Punkte.Lagepunkt = {1500, 1300};
  BuildChildren();
}

TBemassung::~TBemassung() = default;

void TBemassung::BuildChildren() {
  Mitglieder.clear();
  auto arrow = [](const Text3& name) {
    auto g = std::make_unique<TGruppe>();
    for (int i = 0; i < 3; ++i) g->AddMember(Placeholder());
    g->Name = name.Get();
    return g;
  };
  AddMember(arrow(txPfeilLinks));
  AddMember(arrow(txPfeilRechts));
  auto text = std::make_unique<TTextLabel>();
  text->Name = txMassText.Get();
  text->StiftBreite = 0;
  text->StiftPattern = ptDurchgezogen;
  text->StiftFarbe = clBlack;
  text->BrushFarbe = clBlack;
  text->BrushStyle = bsSolid;
  AddMember(std::move(text));
  for (const Text3* name : {&txHilfsLinks, &txHilfsRechts}) {
    auto l = Placeholder();
    l->Name = name->Get();
    AddMember(std::move(l));
  }
  // The dimension's pen reaches every part (the value keeps its own width).
  SetStiftFarbe(StiftFarbe);
  SetStiftBreite(StiftBreite);
  SetStiftPattern(ptDurchgezogen);
  // Must come after the last AddMember, or later parts would stay unmarked.
  for (auto& m : Mitglieder) MarkDimensionPart(*m);
}

// Guards the unchecked casts used by the accessors and Update: it demands the exact count, the
// class at each position and three lines per arrow.
bool TBemassung::HasDimensionMembers() const {
  if (Mitglieder.size() != MemberTotal) return false;
  for (std::size_t i : {std::size_t(idxPfeilLinks), std::size_t(idxPfeilRechts)}) {
    if (!IsClass(Member(i), "TGruppe")) return false;
    const auto& g = static_cast<const TGruppe&>(*Member(i));
    if (g.MemberCount() != 3) return false;
    for (const auto& l : g.Members())
      if (!IsClass(l.get(), "TLinie")) return false;
  }
  return IsClass(Member(idxMassText), "TTextLabel") && IsClass(Member(idxHilfslinieLinks), "TLinie") &&
         IsClass(Member(idxHilfslinieRechts), "TLinie");
}

// These accessors cast by position without a check, so they are valid only while
// HasDimensionMembers holds.
TGruppe* TBemassung::PfeilLinks() const { return static_cast<TGruppe*>(Member(idxPfeilLinks)); }
TGruppe* TBemassung::PfeilRechts() const { return static_cast<TGruppe*>(Member(idxPfeilRechts)); }
TTextLabel* TBemassung::MassText() const { return static_cast<TTextLabel*>(Member(idxMassText)); }
TLinie* TBemassung::HilfslinieLinks() const { return static_cast<TLinie*>(Member(idxHilfslinieLinks)); }
TLinie* TBemassung::HilfslinieRechts() const { return static_cast<TLinie*>(Member(idxHilfslinieRechts)); }

// Returns -1 when there is no value member and 0 when the SHX font is not available;
// LayoutDimension treats the two differently.
Extended TBemassung::TextWidth() {
  if (!HasDimensionMembers()) return -1;
  TTextLabel& t = *MassText();
  if (t.FontParams.FontSHX) {
    TSHXFont* font = t.ShxFont();
    if (!font) return 0;
    // The height has to be set on the font before measuring, because the width depends on it.
    font->SetHeight(std::abs(t.FontParams.FontHoehe));
    return font->TextWidth(t.Text);
  }
  return AppFontEngine().TextWidth(t.TrueTypeFont(), t.Text);
}

// Brings all members in line with the points; code that changes a point, a flag or the font must
// call it afterwards. The value text is set first, as its width decides whether it fits and so
// shapes the whole layout.
void TBemassung::Update() {
  if (!HasDimensionMembers()) BuildChildren();
  TTextLabel& text = *MassText();
  text.SetText(MassValueText(Punkte.Length(), text.Einheit));
  const TMassLayout l = LayoutDimension(Punkte, TextWidth(), text.FontParams.FontHoehe, MirroredX);
  for (int end = 0; end < 2; ++end) {
    TGruppe& arrow = *(end == 0 ? PfeilLinks() : PfeilRechts());
    SetSegment(static_cast<TLinie&>(*arrow.Member(0)), l.Linie[end]);
    SetSegment(static_cast<TLinie&>(*arrow.Member(1)), l.Pfeil[end][0]);
    SetSegment(static_cast<TLinie&>(*arrow.Member(2)), l.Pfeil[end][1]);
  }
  SetSegment(*HilfslinieLinks(), l.Hilfslinie[0]);
  SetSegment(*HilfslinieRechts(), l.Hilfslinie[1]);
  text.SetEinheit(Einheit);
  text.Corners[0] = l.TextEcke;
  text.FitFrameToText();
  // Turns about the corner just placed, so that corner stays at TextEcke; the frame has to be
  // fitted first, while the text is still level.
  text.Rotate(l.TextEcke, l.TextWinkel);
}

// ---- transforms: the three points, then the members anew ----

void TBemassung::MoveBy(TWorldPoint d) {
  Punkte.Punkt1 = OffsetPoint(Punkte.Punkt1, d);
  Punkte.Punkt2 = OffsetPoint(Punkte.Punkt2, d);
  Punkte.Lagepunkt = OffsetPoint(Punkte.Lagepunkt, d);
  Update();
  // This and the other three transforms leave the dimension selected, whatever its state was
  // before.
  SetMarkiert(true);
}

// Only the points are scaled. The value is computed from the new length, while font height and
// arrow size stay as they were.
void TBemassung::ScaleBy(TWorldPoint c, Extended fx, Extended fy) {
  for (TWorldPoint* p : {&Punkte.Punkt1, &Punkte.Punkt2, &Punkte.Lagepunkt}) *p = ScalePoint(*p, c, fx, fy);
  Update();
  SetMarkiert(true);
}

void TBemassung::Rotate(TWorldPoint c, Extended a) {
  for (TWorldPoint* p : {&Punkte.Punkt1, &Punkte.Punkt2, &Punkte.Lagepunkt}) *p = RotatePoint(*p, c, a);
  Update();
  SetMarkiert(true);
}

void TBemassung::Mirror(bool vertical, TWorldRect axis) {
  // Two mirrors of the same kind cancel out. Only MirroredX enters the layout, where it turns the
  // reading direction of the value; MirroredY goes into the record.
  if (vertical) MirroredY = !MirroredY;
  else MirroredX = !MirroredX;
  for (TWorldPoint* p : {&Punkte.Punkt1, &Punkte.Punkt2, &Punkte.Lagepunkt}) *p = MirrorPoint(*p, axis, vertical);
  Update();
  SetMarkiert(true);
}

void TBemassung::FitToRect(TWorldRect o, TWorldRect n) {
  // Moves the top left corner into place first, so that the scaling can use it as its fixed
  // centre.
  MoveBy({n.Left - o.Left, n.Top - o.Top});
  const Extended ow = o.Right - o.Left, oh = o.Bottom - o.Top;
  // A side of zero size is divided by 1 instead of 0.
  const Extended fx = (n.Right - n.Left) / (ow == 0 ? 1 : ow), fy = (n.Bottom - n.Top) / (oh == 0 ? 1 : oh);
  ScaleBy({n.Left, n.Top}, fx, fy);
  // The pen width follows only when both factors agree within 0.01: 2 and 2 double it, 2 and 1
  // leave it alone.
  if (std::fabs(fx - fy) < 0.01L) SetStiftBreite(Limits::ClampPenWidth(StiftBreite * fx));
}

// ---- attributes ----

void TBemassung::SetStiftBreite(Extended v) {
  // Calls TBauteil's setter rather than the group's and forwards by hand, so the value text can be
  // skipped and keeps its own pen width.
  TBauteil::SetStiftBreite(v);
  for (std::size_t i = 0; i < Mitglieder.size(); ++i)
    if (!IsClass(Member(i), "TTextLabel")) Member(i)->SetStiftBreite(v);
}

void TBemassung::SetStiftFarbe(TColor v) {
  TGruppe::SetStiftFarbe(v);
  // The value is filled with the brush colour, so it has to follow the pen to match the lines.
  SetBrushFarbe(StiftFarbe);
}

// The requested style is ignored, as is the pattern in the next setter: a dimension stays solidly
// filled and drawn with continuous lines.
void TBemassung::SetBrushStyle(TBrushStyle) { TGruppe::SetBrushStyle(bsSolid); }
void TBemassung::SetStiftPattern(TStiftPattern) { TGruppe::SetStiftPattern(ptDurchgezogen); }

void TBemassung::SetFontHoehe(std::int32_t v) {
  // The value's width changes with its height, so it may stop fitting between the ends; hence the
  // new layout.
  TGruppe::SetFontHoehe(v);
  Update();
}

void TBemassung::SetEinheit(TLaengenmass v) {
  TGruppe::SetEinheit(v);
  Update();
}

void TBemassung::ApplyFontParams(const TFontParams& p) {
  TGruppe::ApplyFontParams(p);
  Update();
}

// ---- records ----

void TBemassung::WriteRecord(TWriter& w) {
  // ReadRecord must take the values in exactly this order: group record, Lagepunkt, Punkt1,
  // Punkt2, then the two flags.
  TGruppe::WriteRecord(w);
  w.WritePoint(Punkte.Lagepunkt);
  w.WritePoint(Punkte.Punkt1);
  w.WritePoint(Punkte.Punkt2);
  w.WriteBoolean(MirroredX);
  w.WriteBoolean(MirroredY);
}

void TBemassung::ReadRecord(TReader& r) {
  // Drops the parts the constructor built before the stored members are read.
  Mitglieder.clear();
  TGruppe::ReadRecord(r);
  for (TWorldPoint* p : {&Punkte.Lagepunkt, &Punkte.Punkt1, &Punkte.Punkt2}) {
    *p = r.ReadPoint();
    // Every point is checked before Update computes with it.
    if (!Limits::PointOk(*p)) r.Fail(txPunkt);
  }
  // The version test applies to files only; records from other streams, such as a clone's, always
  // hold the flags. A file of version 3.03 has none, so reading them there would consume bytes
  // that belong to what follows.
  const bool file = r.Kind() == TStreamKind::File;
  if (!file || r.FileVersion() >= 3.04L) {
    MirroredX = r.ReadBoolean();
    MirroredY = r.ReadBoolean();
    // Members that are not a dimension's five are built anew from the points.
    if (!HasDimensionMembers()) BuildChildren();
  } else {
    MirroredX = MirroredY = false;
    BuildChildren();
  }
  // Members that came from the record have not passed through BuildChildren, so they are marked
  // here.
  for (auto& m : Mitglieder) MarkDimensionPart(*m);
  // Recomputes text and geometry from the points, so stored member positions never outlive the
  // reading.
  Update();
  Typ = TypBemassung;
}

// ---- names ----

std::string TBemassung::GetTypeName() {
  // The length is given in mm here, even when Einheit is inches.
  return std::string(txBemassung.Get()) + " " + FormatFixed(Punkte.Length() / WorldUnitsPerMm, 2) + " mm";
}

std::string TBemassung::GetName() { return NameWithDefault(txBemassung.De, txBemassung.En, txBemassung.Fr); }

// ---------------------------------------------------------------- defaults

namespace {
constexpr const char* kSection = "Measure";
}

void TMassVorgaben::Load(const IniFile& ini) {
  MassFontName = ReadSettingString(ini, kSection, "FontName");
  MassFontHoehe = ReadSettingFloat(ini, kSection, "FontHeight");
  MassAutoFarbe = ReadSettingBool(ini, kSection, "AutoColor");
  MassFarbe = TColor(ReadSettingInt(ini, kSection, "Color"));
  MassStiftBreite = ReadSettingFloat(ini, kSection, "PenWidth");
  MassDialogZeigen = ReadSettingBool(ini, kSection, "ShowDialogue");
  // A hand-edited file must not make text or pens the program cannot store.
  if (!std::isfinite(MassFontHoehe)) MassFontHoehe = 2.0;
  // The finite test has to come first: clamp lets NaN through, because every comparison with it is
  // false.
  MassFontHoehe = std::clamp(MassFontHoehe, MassMinHoehe, MassMaxHoehe);
  if (!std::isfinite(MassStiftBreite)) MassStiftBreite = 0;
  MassStiftBreite = std::clamp(MassStiftBreite, Extended(0), MassMaxBreite);
}

// Section and key names must match those in Load, or a saved value would not be found again.
void TMassVorgaben::Save(IniFile& ini) const {
  WriteSetting(ini, kSection, "FontName", MassFontName);
  WriteSetting(ini, kSection, "FontHeight", MassFontHoehe);
  WriteSetting(ini, kSection, "AutoColor", MassAutoFarbe);
  WriteSetting(ini, kSection, "Color", int(MassFarbe));
  WriteSetting(ini, kSection, "PenWidth", MassStiftBreite);
  WriteSetting(ini, kSection, "ShowDialogue", MassDialogZeigen);
}

// One shared, changeable instance, created on the first call; it holds the built-in defaults until
// someone loads or changes it.
TMassVorgaben& AppMassVorgaben() {
  static TMassVorgaben v;
  return v;
}

std::unique_ptr<TBemassung> NewDimension(TWorldPoint at, const TMassVorgaben& v, TColor autoColour) {
  auto b = std::make_unique<TBemassung>();
  const TColor c = v.MassAutoFarbe ? autoColour : v.MassFarbe;
  b->SetStiftFarbe(c);
  // The dimension starts with length 0, all three points on `at`.
  b->Punkte = {at, at, at};
  b->Update();
  // The name goes before the height because SetFontHoehe ends in Update, which then measures the
  // value with both.
  b->SetFontName(v.MassFontName);
  b->SetFontHoehe(Round(v.MassFontHoehe * WorldUnitsPerMm));
  b->SetStiftBreite(Round(v.MassStiftBreite * WorldUnitsPerMm));
  return b;
}

// ---------------------------------------------------------------- length dialog

std::string MassLengthText(const TBemassung& b) {
  Extended v = b.Punkte.Length() / WorldUnitsPerMm;
  if (b.Einheit == lmINCH) v /= 25.4L;
  // Four significant digits, unlike the two decimals of the drawn value: 123.456 mm reads 123.5
  // here.
  return FormatGeneral(v, 4);
}

std::string MassUnitText(const TBemassung& b) { return b.Einheit == lmINCH ? "inch" : "mm"; }

// Takes the text in the dimension's own unit, so "2" in inches means 50.8 mm. Punkt1 and Lagepunkt
// stay fixed and Punkt2 slides along the existing direction: from (0,0) and (300,400), a target of
// 1000 world units gives factor 2 and Punkt2 (600,800).
void ApplyMassLength(TBemassung& b, const std::string& text) {
  Extended mm = ParseNumber(text);
  if (b.Einheit == lmINCH) mm *= 25.4L;
  // Tested after the inch conversion, so an overflow there is caught too; the smallest length is
  // used instead.
  if (!std::isfinite(mm)) mm = MassMinLength;
  mm = std::clamp(mm, MassMinLength, MassMaxLength);
  const Extended L = b.Punkte.Length();
  const Extended target = mm * WorldUnitsPerMm;
  // Coinciding points have no direction: the length then runs to the right.
  if (L == 0) b.Punkte.Punkt2 = {b.Punkte.Punkt1.X + target, b.Punkte.Punkt1.Y};
  else b.Punkte.Punkt2 = ScalePoint(b.Punkte.Punkt2, b.Punkte.Punkt1, target / L, target / L);
  b.Update();
}

// ---------------------------------------------------------------- defaults dialog

TMassOptionenFelder MassOptionenFromVorgaben(const TMassVorgaben& v) {
  TMassOptionenFelder f;
  f.FontName = v.MassFontName;
  // The dialog fields carry one decimal, so a height of 2.34 comes back from the dialog as 2.3.
  f.Hoehe = FormatFixed(v.MassFontHoehe, 1);
  f.Auto = v.MassAutoFarbe;
  f.Farbe = v.MassFarbe;
  f.Breite = FormatFixed(v.MassStiftBreite, 1);
  f.DialogZeigen = v.MassDialogZeigen;
  return f;
}

TMassVorgaben MassVorgabenFromOptionen(const TMassOptionenFelder& f) {
  TMassVorgaben v;
  v.MassFontName = f.FontName;
  auto field = [](const std::string& text, Extended lo, Extended hi) {
    const Extended x = ParseNumber(text);
    // A number that is not finite falls back to the lower limit, which is 0 for the pen width.
    return std::isfinite(x) ? std::clamp(x, lo, hi) : lo;
  };
  v.MassFontHoehe = field(f.Hoehe, MassMinHoehe, MassMaxHoehe);
  v.MassAutoFarbe = f.Auto;
  v.MassFarbe = f.Farbe;
  v.MassStiftBreite = field(f.Breite, 0, MassMaxBreite);
  v.MassDialogZeigen = f.DialogZeigen;
  return v;
}

TMassDlgTexts MassDlgTexts() {
  constexpr Text3 caption{"Bemaßung", "Measure", "Mesure"};
  constexpr Text3 wert{"Wert:", "Value:", "Valeur:"};
  constexpr Text3 abbrechen{"&Abbrechen", "&Cancel", "&Annuler"};
  constexpr Text3 optionen{"Bemaßungsvorgaben", "Measure defaults", "Mesures par defaut"};
  constexpr Text3 font{"Schrift", "Font", "Fonte"};
  constexpr Text3 farbe{"Farbe", "Colour", "Couleur"};
  constexpr Text3 breite{"Stiftbreite", "Pen width", "Epaisseur stylo"};
  constexpr Text3 automatisch{"&Automatisch", "&Automatic", "&Automatique"};
  constexpr Text3 benutzer{"&Benutzerdefiniert", "&User-defined", "&Paramétrable"};
  constexpr Text3 zeigen{"&Dialog immer zeigen", "&Show dialogue always", "&Toujours montrer boîtes de dialogue"};
  // The texts fill TMassDlgTexts by position, so this order must follow its fields.
  return {caption.Get(), wert.Get(), "OK", abbrechen.Get(), optionen.Get(), font.Get(), farbe.Get(),
          breite.Get(), automatisch.Get(), benutzer.Get(), zeigen.Get()};
}
