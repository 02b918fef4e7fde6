// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Bogen.h"

#include <cmath>

#include "foundation/Texts.h"
#include "objects/Bt_Kreis.h"

namespace {
constexpr Text3 txBogen{"Bogen", "Arc", "Arc"};
constexpr Text3 txStilBogen{"Bogen", "Arc", "Arc"};
constexpr Text3 txStilTorte{"Tortenstück", "Pie", "Arc fermé"};
constexpr Text3 txStilSehne{"Geschlossener Bogen", "Closed arc", "Arc fermé / droit"};
constexpr Text3 txStilGruppe{"Stil", "Style", "Style"};
constexpr Text3 txAbbrechen{"&Abbrechen", "&Cancel", "&Annuler"};
}  // namespace

TBogen::TBogen() {
  Typ = TypBogen;
  StiftBreite = 25;
  StiftFarbe = clBlack;
  BrushFarbe = clGray;
  Glaetten = true;
  GlaettenStil = glSpline;
}

void TBogen::SetStil(int s) {
  if (s < StilBogen || s > StilSehne) s = StilBogen;
  Stil = static_cast<std::uint8_t>(s);
  Geschlossen = s != StilBogen;
}

void TBogen::SetGlaettenStil(TGlaettenStil v) {
  if (GlaettenStil == glBogen) return;
  if (v == glSpline || v == glBogen) GlaettenStil = v;
}

void TBogen::BuildArcNodes() {
  Extended r = std::fabs(Distance(Mittelpunkt, RadiusPunkt));
  Extended b = DirectionAngle(Mittelpunkt, StartPunkt);
  Extended c = DirectionAngle(Mittelpunkt, EndPunkt);
  if (!std::isfinite(r)) r = 0;
  if (!std::isfinite(b) || !std::isfinite(c)) b = c = 0;  // damaged points: a full circle
  if (c > b) c -= 2 * Pi;
  if (c == b) c -= 2 * Pi;  // equal directions give a full circle
  const Extended d = c - b;  // -2 pi <= d < 0: clockwise on screen
  const int m = Round(std::fabs(d)) * 5 + 20;
  const Extended rr = r / std::cos(std::fabs(d) / (m - 1) / 2);
  ClearNodes();
  const bool bogen = GlaettenStil == glBogen;
  const int last = bogen ? m + 1 : m;
  for (int k = 0; k <= last; ++k) {
    const Extended a = b + (d / m) * (bogen ? k - 0.5L : k);
    AddNode({Mittelpunkt.X + rr * std::cos(a), Mittelpunkt.Y - rr * std::sin(a)});
  }
}

void TBogen::AddShapeKey(TShapeKey& key) const {
  key.Add(std::uint64_t(Stil));
  key.Add(Mittelpunkt);
}

// The open arc, closed by its chord or through the centre (SetStil keeps
// Geschlossen in step with Stil).
void TBogen::BuildStepPoints(TPointBuffer& out, double step) const {
  const std::size_t polys = out.Counts.size();
  TLinie::BuildStepPoints(out, step);
  if (Stil == StilBogen || Nodes.empty() || out.Counts.size() == polys) return;
  if (Stil == StilTorte) {
    out.Points.push_back(RoundPoint(Mittelpunkt));
    out.Counts.back() += 1;
  }
  out.Points.push_back(RoundPoint(Node(0)));
  out.Counts.back() += 1;
}

// The smoothed points stay in the nodes' hull; a pie adds its centre, a chord
// only closes back to the first node.
TWorldRect TBogen::GetPaintBounds() {
  if (NodeCount() <= 2) return GetBounds();
  TWorldRect r = CheapBounds();
  if (Stil == StilTorte) {
    const Extended h = std::fabs(StiftBreite) / 2 + 1;
    r = UnionRect(r, {Mittelpunkt.X - h, Mittelpunkt.Y - h, Mittelpunkt.X + h, Mittelpunkt.Y + h});
  }
  return r;
}

// ---- transforms: nodes and centre ----

void TBogen::MoveBy(TWorldPoint d) {
  TLinie::MoveBy(d);
  Mittelpunkt = OffsetPoint(Mittelpunkt, d);
}

void TBogen::ScaleBy(TWorldPoint c, Extended fx, Extended fy) {
  TLinie::ScaleBy(c, fx, fy);
  Mittelpunkt = ScalePoint(Mittelpunkt, c, fx, fy);
}

void TBogen::Rotate(TWorldPoint c, Extended a) {
  TLinie::Rotate(c, a);
  Mittelpunkt = RotatePoint(Mittelpunkt, c, a);
}

void TBogen::Mirror(bool vertical, TWorldRect axis) {
  TLinie::Mirror(vertical, axis);
  Mittelpunkt = MirrorPoint(Mittelpunkt, axis, vertical);
}

// ---- creation feedback ----

namespace {
struct TArcPoints {
  TWorldPoint Radius, Start, End;
};

// The creation points with the dragged one at `at`.
TArcPoints DraggedArc(const TBogen& a, const TKnoten* dragged, TWorldPoint at) {
  const TWorldPoint m = a.Mittelpunkt;
  TArcPoints p{a.RadiusPunkt, a.StartPunkt, a.EndPunkt};
  if (dragged == &a.RadiusPunkt) p.Radius = at;
  else if (dragged == &a.EndPunkt) p.End = at;
  else if (dragged == &a.StartPunkt) p.Start = at;
  // Points straight above or below the centre would give no direction.
  if (std::fabs(p.Radius.Y - m.Y) < 10) p.Radius.Y = m.Y + 10;
  if (std::fabs(p.End.Y - m.Y) < 10) p.End.Y = m.Y + 10;
  if (dragged == &a.RadiusPunkt) {
    p.Start = p.Radius;
    p.End = p.Radius;
  } else if (dragged == &a.EndPunkt) {
    const Extended r = Distance(m, p.Radius), e = Distance(m, p.End);
    if (e > 1e-6L) p.End = ScalePoint(p.End, m, r / e, r / e);
  }
  return p;
}
}  // namespace

void TBogen::PlaceDragPoint(const TKnoten* dragged, TWorldPoint at) {
  const TArcPoints p = DraggedArc(*this, dragged, at);
  RadiusPunkt = p.Radius;
  StartPunkt = p.Start;
  EndPunkt = p.End;
  if (Distance(Mittelpunkt, StartPunkt) >= 1e-6L && Distance(Mittelpunkt, EndPunkt) >= 1e-6L) BuildArcNodes();
}

void TBogen::PaintDragFeedback(Canvas& c, const TKnoten* dragged, TWorldPoint at) const {
  const TArcPoints p = DraggedArc(*this, dragged, at);
  const TWorldPoint s = p.Start, e = p.End;
  if (Distance(Mittelpunkt, s) < 1e-6L || Distance(Mittelpunkt, e) < 1e-6L) return;
  // The start lies on the circle: it followed the radius point while that was placed.
  const Extended r = std::fabs(Distance(Mittelpunkt, p.Radius));
  const TPoint m = RoundPoint(Mittelpunkt), ps = RoundPoint(s), pe = RoundPoint(e);
  const int ir = Round(r);
  const TPen old = c.Pen;
  c.Pen = TPen{clBlack, Round(StiftBreite), TPenStyle::Solid, TPenMode::NotXor};
  c.Brush.Style = bsClear;
  // The canvas arc runs counter-clockwise, the object's arc clockwise from the
  // start direction: so from the end ray round to the start ray.
  c.Arc(m.X - ir, m.Y - ir, m.X + ir, m.Y + ir, pe.X, pe.Y, ps.X, ps.Y);
  c.Pen = old;
  c.Pen.Mode = TPenMode::Copy;
}

// ---- records ----

void TBogen::WriteRecord(TWriter& w) {
  TLinie::WriteRecord(w);
  w.WritePoint(Mittelpunkt);
  w.WritePoint(RadiusPunkt);
  w.WritePoint(StartPunkt);
  w.WritePoint(EndPunkt);
  w.WriteInteger(Stil);
}

void TBogen::ReadRecord(TReader& r) {
  if (r.FileVersion() < 2 && r.Kind() == TStreamKind::File) {
    ReadOldRecord(r);
    return;
  }
  TLinie::ReadRecord(r);
  ReadPoints(r);
  SetStil(r.ReadInteger());
}

void TBogen::ReadPoints(TReader& r) {
  Mittelpunkt = ReadCreationPoint(r);
  RadiusPunkt = ReadCreationPoint(r);
  StartPunkt = ReadCreationPoint(r);
  EndPunkt = ReadCreationPoint(r);
}

// Files before version 2 keep a short leading part and no nodes; their radius
// was measured to the outer edge of the pen.
void TBogen::ReadOldRecord(TReader& r) {
  Typ = static_cast<std::uint8_t>(r.ReadInteger());
  SetStiftBreite(ReadPenWidth(r));
  StiftFarbe = r.ReadColor();
  const std::uint8_t pattern = r.ReadByte();
  StiftPattern = pattern <= ptClear ? static_cast<TStiftPattern>(pattern) : ptDurchgezogen;
  BrushFarbe = r.ReadColor();
  const std::uint8_t brush = r.ReadByte();
  BrushStyle = brush <= bsDiagCross ? static_cast<TBrushStyle>(brush) : bsClear;
  r.ReadBoolean();
  Gruppenmitglied = r.ReadBoolean();
  ReadPoints(r);
  const Extended d = Distance(Mittelpunkt, RadiusPunkt);
  // A negative pen could throw the point far out; it must stay storable.
  if (const Extended outer = d + StiftBreite / 2; outer != 0)
    RadiusPunkt = CheckCreationPoint(r, ScalePoint(RadiusPunkt, Mittelpunkt, d / outer, d / outer));
  SetStil(r.ReadBoolean() ? StilTorte : StilBogen);
  BuildArcNodes();
}

// ---- names ----

std::string TBogen::GetTypeName() { return txBogen.Get(); }
std::string TBogen::GetName() { return NameWithDefault(txBogen.De, txBogen.En, txBogen.Fr); }
std::string TBogen::GetInfoText() {
  const TWorldRect b = GetCoreBounds();
  return FormatLength(Einheit, false, (b.Right - b.Left) / 50, (b.Bottom - b.Top) / 50);
}

// ---- arc dialog ----

std::string BogenDlgCaption() { return txBogen.Get(); }
std::string BogenDlgGroupCaption() { return txStilGruppe.Get(); }
std::string BogenDlgCancelCaption() { return txAbbrechen.Get(); }
std::vector<std::string> BogenStyleItems() {
  return {txStilBogen.Get(), txStilTorte.Get(), txStilSehne.Get()};
}
void ApplyBogenDlg(TBogen& arc, int index) {
  if (index >= TBogen::StilBogen && index <= TBogen::StilSehne) arc.SetStil(index);
}
