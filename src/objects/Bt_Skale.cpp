// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Skale.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Texts.h"
#include "objects/Limits.h"

namespace {
constexpr Text3 txSkalenbogen{"Skalenbogen", "Skalenbogen", "Skalenbogen"};
constexpr Text3 txSkale{"Skale", "Scale", "Echelle"};
constexpr Text3 txSkaleTyp{"Skale (Gruppe)", "Scale (Group)", "Echelle (Groupe)"};
constexpr Text3 txMittelpunkt{"Skalenmittelpunkt außerhalb des Bereichs", "scale centre out of range",
                              "centre d'échelle hors limites"};
constexpr Extended kPi = std::numbers::pi_v<Extended>;
}  // namespace

// ---------------------------------------------------------------- TSkaleBogen

TSkaleBogen::TSkaleBogen() {
  Glaetten = true;
  GlaettenStil = glSpline;
  StiftBreite = 0;
  StiftFarbe = clBlack;
  BrushFarbe = clBlack;
  BrushStyle = bsSolid;
  Name = txSkalenbogen.Get();
}

void TSkaleBogen::BuildOutline() {
  const Extended r = Distance(Zentrum, Radiuspunkt);
  const Extended a = DirectionAngle(Zentrum, Anfangspunkt);
  Extended b = DirectionAngle(Zentrum, Endpunkt);
  if (a <= b) b -= 2 * kPi;
  const Extended s = (b - a) / 16;
  // Inner nodes a little outside the circle: the spline runs inside its nodes.
  const Extended g = std::fabs(r) / std::cos(std::fabs(b - a) / 15 / 2);
  auto angle = [&](int n) { return Verlauf == vlSteigend ? a + s * n : b - s * n; };
  auto node = [&](Extended phi, Extended rho) {
    return TWorldPoint{Zentrum.X + rho * std::cos(phi), Zentrum.Y - rho * std::sin(phi)};
  };
  ClearNodes();
  for (int n = 16; n >= 0; --n) {
    const Extended rho = Verlauf == vlKonstant ? g + Bandbreite : g + n * Bandbreite / 16;
    AddNode(node(angle(n), rho));
  }
  for (int n = 0; n <= 16; ++n) AddNode(node(angle(n), g));
}

// A band of constant width keeps its two end edges straight: each edge is an
// open spline, joined by lines at the ends. The others are one closed spline.
void TSkaleBogen::BuildStepPoints(TPointBuffer& out, double step) const {
  if (Verlauf != vlKonstant || !Glaetten || GlaettenStil != glSpline || NodeCount() != 2 * NodesPerEdge) {
    TRechteck::BuildStepPoints(out, step);
    return;
  }
  const std::size_t start = out.Points.size();
  out.Points.reserve(start + std::size_t(NodeCount()) * 80);
  auto rp = [&](int i) { return RoundPoint(Node(i)); };
  auto mid = [&](int i, int j) { return RoundPoint(MidPoint(Node(i), Node(j))); };
  for (int first : {0, NodesPerEdge}) {
    const int last = first + NodesPerEdge - 1;
    out.Points.push_back(rp(first));
    for (int i = first; i + 2 <= last; ++i) AppendQuadCurve(out.Points, mid(i, i + 1), rp(i + 1), mid(i + 1, i + 2), step);
    out.Points.push_back(rp(last));
  }
  out.Points.push_back(rp(0));
  out.EndPolyline(start);
}

TWorldRect TSkaleBogen::GetPaintBounds() {
  return Glaetten && NodeCount() > 2 ? CheapBounds() : TRechteck::GetPaintBounds();
}

void TSkaleBogen::WriteRecord(TWriter& w) {
  TRechteck::WriteRecord(w);
  w.WriteBlock(&Verlauf, 1);
}

void TSkaleBogen::ReadRecord(TReader& r) {
  TRechteck::ReadRecord(r);
  Verlauf = std::min<std::uint8_t>(r.ReadByte(), vlKonstant);
  WillsteKnoten = false;
}

std::string TSkaleBogen::GetName() {
  return NameWithDefault(txSkalenbogen.De, txSkalenbogen.En, txSkalenbogen.Fr);
}

// ---------------------------------------------------------------- TScaleParam

void TScaleParam::CheckValue() {
  if (Art == paBoolean) return;
  const bool integer = Art == paInteger;
  const Extended v = integer ? Extended(Anzahl) : Wert;
  auto end = [&](Extended e) { return integer ? Extended(Round(e)) : e; };
  auto inside = [&](const Extended (&b)[2]) {
    const Extended lo = std::min(end(b[0]), end(b[1])), hi = std::max(end(b[0]), end(b[1]));
    return v >= lo && v <= hi;
  };
  const bool second = Bereich2[0] != Bereich2[1];
  if (inside(Bereich1) || (second && inside(Bereich2))) return;
  Extended best = end(Bereich1[0]);
  auto consider = [&](Extended e) {
    if (std::fabs(end(e) - v) < std::fabs(best - v)) best = end(e);
  };
  consider(Bereich1[1]);
  if (second) {
    consider(Bereich2[0]);
    consider(Bereich2[1]);
  }
  // NaN is outside every range and nearer to none: it takes the first end.
  if (integer) Anzahl = Round(best);
  else Wert = best;
}

// ---------------------------------------------------------------- style tables

namespace {

struct ParamRow {
  Text3 Caption;
  std::uint8_t Art;
  Extended Default;
  Extended From1, To1, From2, To2;
  const char* Unit;
};

constexpr std::uint8_t B = TScaleParam::paBoolean, I = TScaleParam::paInteger, N = TScaleParam::paNumber;
constexpr const char* mm = "mm";
constexpr const char* deg = "°";

// Rows that several styles share.
constexpr ParamRow rLaenge(Extended d) { return {{"Länge", "Length", "Longueur"}, N, d, 0.01L, 200, 0, 0, mm}; }
constexpr ParamRow rLaufLinie(bool on) {
  return {{"Laufende Linie", "Running line", "Ligne fuyante"}, B, on ? 1.0L : 0.0L, 0, 0, 0, 0, ""};
}
constexpr ParamRow rTeil1Seg(Extended d) {
  return {{"1.Teilung: Segmente", "1.Division: Segments", "1.Division: Segments"}, I, d, 1, 50, 0, 0, ""};
}
constexpr ParamRow rTeil1Len(Extended d) {
  return {{"1.Teilung: Länge", "1.Division: Length", "1.Division: Longueur"}, N, d, 0.01L, 200, -100, -0.01L, mm};
}
constexpr ParamRow rTeil1Dm(Extended d) {
  return {{"1.Teilung: Durchmesser", "1.Division: Diameter", "1.Division: Diamètre"}, N, d, 0.01L, 200, 0, 0, mm};
}
constexpr ParamRow rTeil2{{"2.Teilung", "2.Division", "2.Division"}, B, 1, 0, 0, 0, 0, ""};
constexpr ParamRow rTeil2Seg{{"2.Teilung: Segmente", "2.Division: Segments", "2.Division: Segments"}, I, 5, 2, 50, 0, 0, ""};
constexpr ParamRow rTeil2Len(Extended d) {
  return {{"2.Teilung: Länge", "2.Division: Length", "2.Division: Longueur"}, N, d, 0.01L, 200, -100, -0.01L, mm};
}
constexpr ParamRow rTeil2Dm(Extended d) {
  return {{"2.Teilung: Durchmesser", "2.Division: Diameter", "2.Division: Diamètre"}, N, d, 0.01L, 200, 0, 0, mm};
}
constexpr ParamRow rBeschriftung{{"Beschriftung", "Inscription", "Inscription"}, B, 1, 0, 0, 0, 0, ""};
constexpr ParamRow rTextHoehe(Extended d) {
  return {{"Texthöhe", "Text height", "Hauteur texte"}, N, d, 0.01L, 200, 0, 0, mm};
}
constexpr ParamRow rAbstand(Extended d) {
  return {{"Abstand", "Distance", "Distance"}, N, d, 0.01L, 200, -100, -0.01L, mm};
}
constexpr ParamRow rTextWinkel{{"Textwinkel", "Text angle", "Angle texte"}, N, 0, 0, 360, 0, 0, deg};
constexpr ParamRow rUmkehren{{"Richtung umkehren", "Invert orientation", "Inverser orientation"}, B, 0, 0, 0, 0, 0, ""};
constexpr ParamRow rWinkel(Extended d) { return {{"Winkel", "Angle", "Angle"}, N, d, 1, 360, 0, 0, deg}; }
constexpr ParamRow rRadius(Extended d) { return {{"Radius", "Radius", "Rayon"}, N, d, 0.01L, 200, 0, 0, mm}; }
constexpr ParamRow rRadiusInnen(Extended d) {
  return {{"Radius innen", "Radius inside", "Rayon intérieur"}, N, d, 0.01L, 200, 0, 0, mm};
}
constexpr ParamRow rMittelpunkt{{"Mittelpunkt", "Center point", "Point central"}, B, 1, 0, 0, 0, 0, ""};
constexpr ParamRow rDrehung{{"Drehung", "Rotation", "Rotation"}, N, 0, 0, 360, 0, 0, deg};
constexpr ParamRow rProfil{{"Abflachung", "Flattening", "Bas profil"}, N, 0, 0, 100, 0, 0, "%"};
constexpr ParamRow rTextDrehen{{"Text drehen", "Rotating text", "Rotation texte"}, B, 0, 0, 0, 0, 0, ""};
constexpr ParamRow rBreite(Extended d) { return {{"Breite", "Width", "Largeur"}, N, d, 0.01L, 200, 0, 0, mm}; }

constexpr ParamRow rSegLimit(Extended d, const char* de, const char* en, const char* fr) {
  return {{de, en, fr}, N, d, 0, 100, 0, 0, "%"};
}

std::vector<ParamRow> StyleParams(std::uint8_t stil) {
  switch (stil) {
    case 0:
    case 2:
      return {rLaenge(50), rLaufLinie(true), rTeil1Seg(10), rTeil1Len(4), rTeil2, rTeil2Seg, rTeil2Len(2),
              rBeschriftung, rTextHoehe(3), rAbstand(2), rTextWinkel, rUmkehren};
    case 4:
      return {rLaenge(30), rLaufLinie(false), rTeil1Seg(6), rTeil1Dm(0.3L), rTeil2, rTeil2Seg, rTeil2Dm(0.1L),
              rBeschriftung, rTextHoehe(2), rAbstand(2), rTextWinkel, rUmkehren};
    case 1:
    case 3:
      return {rWinkel(120), rRadius(25), rLaufLinie(true), rMittelpunkt, rTeil1Seg(10), rTeil1Len(7), rTeil2,
              rTeil2Seg, rTeil2Len(3), rDrehung, rBeschriftung, rTextHoehe(4), rAbstand(3), rTextWinkel,
              rUmkehren, rProfil, rTextDrehen};
    case 5:
      return {rWinkel(120), rRadius(25), rLaufLinie(false), rMittelpunkt, rTeil1Seg(6), rTeil1Dm(0.5L), rTeil2,
              rTeil2Seg, rTeil2Dm(0.2L), rDrehung, rBeschriftung, rTextHoehe(4), rAbstand(4), rTextWinkel,
              rUmkehren, rProfil, rTextDrehen};
    case 6:
      return {rWinkel(120),
              rRadiusInnen(15),
              rBreite(2),
              {{"Segmente (1..10)", "Segments (1..10)", "Segments (1..10)"}, I, 5, 1, 10, 0, 0, ""},
              rMittelpunkt,
              rSegLimit(20, "1.Segmentgrenze", "1.Segment limit", "1.Limite segment"),
              rSegLimit(40, "2.Segmentgrenze", "2.Segment limit", "2.Limite segment"),
              rSegLimit(60, "3.Segmentgrenze", "3.Segment limit", "3.Limite segment"),
              rSegLimit(80, "4.Segmentgrenze", "4.Segment limit", "4.Limite segment"),
              rSegLimit(85, "5.Segmentgrenze", "5.Segment limit", "5.Limite segment"),
              rSegLimit(90, "6.Segmentgrenze", "6.Segment limit", "6.Limite segment"),
              rSegLimit(93, "7.Segmentgrenze", "7.Segment limit", "7.Limite segment"),
              rSegLimit(96, "8.Segmentgrenze", "8.Segment limit", "8.Limite segment"),
              rSegLimit(99, "9.Segmentgrenze", "9.Segment limit", "9.Limite segment"),
              {{"Grenzlinien", "Segment lines", "Segment lignes"}, B, 1, 0, 0, 0, 0, ""},
              {{"Länge", "Length", "Longueur"}, N, 4, 0.01L, 200, -100, -0.01L, ""},
              rDrehung,
              rBeschriftung,
              rTextHoehe(3),
              rAbstand(5),
              rTextWinkel,
              rTextDrehen};
    case 7:
    case 8:
    case 9:
      return {rWinkel(90), rRadius(15),
              {{"Breite", "Width", "Largeur"}, N, 5, 0.01L, 200, -100, -0.01L, mm}, rMittelpunkt, rDrehung};
    case 10:
      return {rWinkel(90), rRadiusInnen(15), rBreite(2), rMittelpunkt, rDrehung};
    case 11:
      return {{{"Durchmesser außen", "Diameter outside", "Diamètre extérieur"}, N, 30, 0.01L, 200, 0, 0, mm},
              {{"Anzahl Ecken", "Number of corners", "Nombre de coins"}, I, 6, 3, 20, 0, 0, ""},
              rMittelpunkt,
              rDrehung};
    default:
      return {{{"Höhe", "Height", "Hauteur"}, N, 30, 0.01L, 200, 0, 0, mm},
              rBreite(50),
              {{"Anz. Schwingungen", "Num. oscillations", "Num. oscillations"}, N, 1, 1, 50, 0, 0, ""},
              {{"Phasenverschiebung", "Phase offset", "Offset phase"}, N, 0, 0, 360, 0, 0, deg},
              {{"Mittellinie", "Neutral line", "Ligne neutre"}, B, 1, 0, 0, 0, 0, ""}};
  }
}

struct ElementRow {
  Text3 Caption;
  bool Fill, Font;
};
constexpr ElementRow eInscription{{"Beschriftung", "Inscription", "Inscription"}, true, true};
constexpr ElementRow eTeil1{{"1.Teilung", "1.Division", "1.Division"}, false, false};
constexpr ElementRow eTeil2{{"2.Teilung", "2.Division", "2.Division"}, false, false};
constexpr ElementRow eTeil1Fill{{"1.Teilung", "1.Division", "1.Division"}, true, false};
constexpr ElementRow eTeil2Fill{{"2.Teilung", "2.Division", "2.Division"}, true, false};
constexpr ElementRow eLaufLinie{{"Laufende Linie", "Running line", "Ligne fuyante"}, false, false};
constexpr ElementRow eMittelpunkt{{"Mittelpunkt", "Center point", "Point central"}, false, false};
constexpr ElementRow eBogen{{"Bogen", "Arc", "Arc"}, true, false};

std::vector<ElementRow> StyleElements(std::uint8_t stil) {
  switch (stil) {
    case 0:
    case 2:
      return {eInscription, eTeil1, eTeil2, eLaufLinie};
    case 4:
      return {eInscription, eTeil1Fill, eTeil2Fill, eLaufLinie};
    case 1:
    case 3:
      return {eInscription, eTeil1, eTeil2, eLaufLinie, eMittelpunkt};
    case 5:
      return {eInscription, eTeil1Fill, eTeil2Fill, eLaufLinie, eMittelpunkt};
    case 6: {
      static constexpr ElementRow segments[10] = {
          {{"1.Segment", "1.Segment", "1.Segment"}, true, false},
          {{"2.Segment", "2.Segment", "2.Segment"}, true, false},
          {{"3.Segment", "3.Segment", "3.Segment"}, true, false},
          {{"4.Segment", "4.Segment", "4.Segment"}, true, false},
          {{"5.Segment", "5.Segment", "5.Segment"}, true, false},
          {{"6.Segment", "6.Segment", "6.Segment"}, true, false},
          {{"7.Segment", "7.Segment", "7.Segment"}, true, false},
          {{"8.Segment", "8.Segment", "8.Segment"}, true, false},
          {{"9.Segment", "9.Segment", "9.Segment"}, true, false},
          {{"10.Segment", "10.Segment", "10.Segment"}, true, false}};
      std::vector<ElementRow> e{eInscription, {{"Grenzlinien", "Segment lines", "Segment lignes"}, false, false},
                                eMittelpunkt};
      e.insert(e.end(), std::begin(segments), std::end(segments));
      return e;
    }
    case 7:
    case 8:
    case 9:
    case 10:
      return {eBogen, eMittelpunkt};
    case 11:
      return {{{"Vieleck", "Polygon", "Polygone"}, true, false}, eMittelpunkt};
    default:
      return {{{"Kurve", "Curve", "Courbe"}, false, false}, {{"Mittellinie", "Neutral line", "Ligne neutre"}, false, false}};
  }
}

}  // namespace

int FindScaleParameter(std::uint8_t stil, const std::string& caption) {
  if (stil > TScale::MaxStil) return -1;
  const std::string want = LowerAscii(caption);
  const std::vector<ParamRow> rows = StyleParams(stil);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const char* c : {rows[i].Caption.De, rows[i].Caption.En, rows[i].Caption.Fr})
      if (LowerAscii(c) == want) return int(i);
  return -1;
}

// ---------------------------------------------------------------- TScale

TScale::TScale() {
  StiftFarbe = clBlack;
  BuildParameters();
}

TScale::~TScale() = default;

void TScale::ClearParameters() {
  Parameter.clear();
  Elemente.clear();
}

void TScale::BuildParameters() {
  ClearParameters();
  for (const ParamRow& row : StyleParams(Stil)) {
    TScaleParam p;
    p.Art = row.Art;
    p.Bezeichnung = CutUtf8(row.Caption.Get(), 30);
    p.Masseinheit = row.Unit;
    p.Schalter = row.Art == B && row.Default != 0;
    p.Anzahl = row.Art == I ? Round(row.Default) : 0;
    p.Wert = row.Art == N ? row.Default : 0;
    p.Bereich1[0] = row.From1;
    p.Bereich1[1] = row.To1;
    p.Bereich2[0] = row.From2;
    p.Bereich2[1] = row.To2;
    Parameter.push_back(std::move(p));
  }
  for (const ElementRow& row : StyleElements(Stil)) {
    TScaleProperty e;
    e.Bezeichnung = CutUtf8(row.Caption.Get(), 30);
    if (row.Fill) e.Fuellung = std::make_unique<TFuellparams>();
    if (row.Font) e.Font = std::make_unique<TFontParams>();
    Elemente.push_back(std::move(e));
  }
}

void TScale::SetStil(std::uint8_t s) {
  s = std::min(s, MaxStil);
  if (s == Stil) return;
  Stil = s;
  BuildParameters();
}

std::int32_t TScale::IntParam(std::size_t i) const { return i < Parameter.size() ? Parameter[i].Anzahl : 0; }
Extended TScale::NumParam(std::size_t i) const { return i < Parameter.size() ? Parameter[i].Wert : 0; }
bool TScale::BoolParam(std::size_t i) const { return i < Parameter.size() && Parameter[i].Schalter; }

void TScale::MoveBy(TWorldPoint d) {
  TGruppe::MoveBy(d);
  Mittelpunkt = OffsetPoint(Mittelpunkt, d);
}

void TScale::ScaleBy(TWorldPoint c, Extended fx, Extended fy) {
  TGruppe::ScaleBy(c, fx, fy);
  Mittelpunkt = ScalePoint(Mittelpunkt, c, fx, fy);
}

void TScale::Rotate(TWorldPoint c, Extended a) {
  TGruppe::Rotate(c, a);
  Mittelpunkt = RotatePoint(Mittelpunkt, c, a);
  // A mirrored scale turns the other way in its own frame.
  Drehung += MirroredX == MirroredY ? a : -a;
}

void TScale::Mirror(bool vertical, TWorldRect axis) {
  TGruppe::Mirror(vertical, axis);
  Mittelpunkt = MirrorPoint(Mittelpunkt, axis, vertical);
  if (vertical) MirroredY = !MirroredY;
  else MirroredX = !MirroredX;
}

void TScale::WriteRecord(TWriter& w) {
  TGruppe::WriteRecord(w);
  w.WriteBlock(&Stil, 1);
  const Reserved& v = Reserviert;
  w.WriteFloat(v.F1);
  w.WriteFloat(v.F2);
  w.WriteFloat(v.F3);
  w.WriteBoolean(v.B1);
  w.WriteBoolean(v.B2);
  w.WriteBoolean(v.B3);
  w.WriteBoolean(MirroredY);
  w.WriteBoolean(MirroredX);
  w.WriteInteger(v.I1);
  w.WriteFloat(v.F4);
  w.WriteInteger(v.I2);
  w.WriteFloat(v.F5);
  w.WritePoint(Mittelpunkt);
  w.WriteFloat(Drehung);
}

void TScale::ReadRecord(TReader& r) {
  TGruppe::ReadRecord(r);
  // The style only picks parameter tables: one past the last is the last.
  const std::uint8_t stil = std::min(r.ReadByte(), MaxStil);
  Reserved& v = Reserviert;
  v.F1 = r.ReadFloat();
  v.F2 = r.ReadFloat();
  v.F3 = r.ReadFloat();
  v.B1 = r.ReadBoolean();
  v.B2 = r.ReadBoolean();
  v.B3 = r.ReadBoolean();
  MirroredY = r.ReadBoolean();
  MirroredX = r.ReadBoolean();
  v.I1 = r.ReadInteger();
  v.F4 = r.ReadFloat();
  v.I2 = r.ReadInteger();
  v.F5 = r.ReadFloat();
  Mittelpunkt = r.ReadPoint();
  if (!Limits::PointOk(Mittelpunkt)) r.Fail(txMittelpunkt);
  Drehung = r.ReadFloat();
  if (!std::isfinite(Drehung)) Drehung = 0;
  // A stored scale is never generated again: it keeps the first round style's
  // parameters whatever its style, as scales always have on reading.
  Stil = 1;
  BuildParameters();
  Stil = stil;
}

std::string TScale::GetTypeName() { return txSkaleTyp.Get(); }
std::string TScale::GetName() { return NameWithDefault(txSkale.De, txSkale.En, txSkale.Fr); }
TWorldPoint TScale::GetReferenceCenter(bool) { return Mittelpunkt; }
TWorldPoint TScale::GetCenter() { return Mittelpunkt; }
