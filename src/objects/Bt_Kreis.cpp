// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Kreis.h"

#include <cmath>

#include "foundation/Texts.h"
#include "objects/Limits.h"

namespace {
constexpr Text3 txPointOutOfRange{"Punkt außerhalb des Bereichs", "point out of range", "point hors limites"};
constexpr Text3 txNodeRange{"Knotenkoordinate außerhalb des Bereichs", "node coordinate out of range",
                            "coordonnée de nœud hors limites"};
// Valid in all three languages, and what a scaled circle becomes.
constexpr const char* kKreisName = "Ellipse";
}  // namespace

TKreis::TKreis() {
  Typ = TypKreis;
  StiftBreite = 25;
  StiftFarbe = clBlack;
  BrushFarbe = clBlack;
  umriss_.Glaetten = true;
  umriss_.GlaettenStil = glSpline;
  umriss_.Geschlossen = true;
  SyncOutline();
}

TKreis::~TKreis() = default;

void TKreis::SyncOutline() {
  // Writes only what differs: once in step (after reading, after a setter),
  // passes that paint the circle on several threads at once write nothing.
  auto sync = [](auto& to, const auto& from) {
    if (!(to == from)) to = from;
  };
  sync(umriss_.StiftBreite, StiftBreite);
  sync(umriss_.StiftFarbe, StiftFarbe);
  sync(umriss_.StiftPattern, StiftPattern);
  sync(umriss_.BrushStyle, BrushStyle);
  sync(umriss_.BrushFarbe, BrushFarbe);
  sync(umriss_.VerlaufStyle, VerlaufStyle);
  sync(umriss_.VerlaufFarbe, VerlaufFarbe);
  sync(umriss_.XORFlag, XORFlag);
  sync(umriss_.Visible, Visible);
  sync(umriss_.UmrissFlag, UmrissFlag);
  sync(umriss_.Hidden, Hidden);
  sync(umriss_.Markiert, Markiert);
  sync(umriss_.Fraesen, Fraesen);
  sync(umriss_.Gravieren, Gravieren);
}

void TKreis::BuildCircleNodes() {
  Extended r = std::fabs(Distance(Mittelpunkt, RandPunkt));
  if (!std::isfinite(r)) r = 0;
  // The spline through the edge midpoints of this 16-gon touches the circle of radius r.
  const Extended rr = r / std::cos((2 * Pi / OutlineNodes) / 2);
  umriss_.ClearNodes();
  for (int k = 1; k <= OutlineNodes; ++k) {
    const Extended a = 2 * Pi * k / OutlineNodes;
    umriss_.AddNode({Mittelpunkt.X + rr * std::cos(a), Mittelpunkt.Y + rr * std::sin(a)});
  }
}

void TKreis::Paint(Canvas& c) {
  if (PaintSuppressed(c)) return;
  SyncOutline();
  umriss_.Paint(c);
}

void TKreis::SetMarkiert(bool v) {
  Markiert = v;
  umriss_.SetMarkiert(v);
}

Region TKreis::GetRegion(Canvas& c, const TRect& within) {
  SyncOutline();
  return umriss_.GetRegion(c, within);
}

bool TKreis::HitTest(TPoint device, Canvas& c) {
  if (HiddenOn(c)) return false;
  SyncOutline();
  return umriss_.HitTest(device, c);
}

void TKreis::MoveBy(TWorldPoint d) { umriss_.MoveBy(d); }
void TKreis::ScaleBy(TWorldPoint c, Extended fx, Extended fy) { umriss_.ScaleBy(c, fx, fy); }
void TKreis::Rotate(TWorldPoint c, Extended a) { umriss_.Rotate(c, a); }
void TKreis::Mirror(bool vertical, TWorldRect axis) { umriss_.Mirror(vertical, axis); }

TWorldRect TKreis::GetBounds() {
  SyncOutline();
  return umriss_.GetBounds();
}

TWorldRect TKreis::GetPaintBounds() {
  SyncOutline();
  return umriss_.GetPaintBounds();
}

void TKreis::BuildPoints(TPointBuffer& out) {
  SyncOutline();
  umriss_.BuildPoints(out);
}

void TKreis::Plot(TToolPathSink& f) {
  SyncOutline();
  umriss_.Plot(f);
}

void TKreis::PaintDragFeedback(Canvas& c, const TKnoten* dragged, TWorldPoint at) const {
  const Extended r = Distance(Mittelpunkt, dragged == &Mittelpunkt ? RandPunkt : at);
  const TWorldPoint m = dragged == &Mittelpunkt ? at : Mittelpunkt;
  c.Pen.Color = clBlack;
  c.Pen.Width = Round(StiftBreite);
  c.Pen.Style = TPenStyle::Solid;
  c.Pen.Mode = TPenMode::NotXor;
  c.Brush.Style = bsClear;
  c.Ellipse(Round(m.X - r), Round(m.Y - r), Round(m.X + r), Round(m.Y + r));
  c.Pen.Mode = TPenMode::Copy;
}

// ---- records ----

void TKreis::WriteRecord(TWriter& w) {
  TBauteil::WriteRecord(w);
  w.WritePoint(Mittelpunkt);
  w.WritePoint(RandPunkt);
  SyncOutline();
  umriss_.WriteRecord(w);
}

void TKreis::ReadRecord(TReader& r) {
  TBauteil::ReadRecord(r);
  Mittelpunkt = ReadCreationPoint(r);
  RandPunkt = ReadCreationPoint(r);
  if (r.FileVersion() < 2 && r.Kind() == TStreamKind::File) {
    // Old files measured the rim to the outer edge of the pen.
    RandPunkt = CheckCreationPoint(r, {RandPunkt.X, RandPunkt.Y - StiftBreite / 2});
    BuildCircleNodes();
    // The outline built here is stored the next time: it must be readable.
    for (int i = 0; i < umriss_.NodeCount(); ++i)
      if (!Limits::PointOk(umriss_.Node(i))) r.Fail(txNodeRange);
  } else {
    umriss_.ReadRecord(r);
  }
  SyncOutline();
}

// ---- names ----

std::string TKreis::GetTypeName() { return kKreisName; }

std::string TKreis::GetName() {
  if (Name.empty()) Name = kKreisName;
  return Name;
}

std::string TKreis::GetInfoText() {
  const TWorldRect b = GetCoreBounds();
  return FormatLength(Einheit, false, (b.Right - b.Left) / 50, (b.Bottom - b.Top) / 50);
}

// ---- setters: own value and the outline's ----

void TKreis::SetHidden(bool v) {
  Hidden = v;
  umriss_.SetHidden(v);
}
void TKreis::SetStiftBreite(Extended v) {
  StiftBreite = v;
  umriss_.SetStiftBreite(v);
}
void TKreis::SetFraesen(bool v) {
  TBauteil::SetFraesen(v);
  umriss_.SetFraesen(v);
}
void TKreis::SetGravieren(bool v) {
  TBauteil::SetGravieren(v);
  umriss_.SetGravieren(v);
}
void TKreis::SetEinheit(TLaengenmass v) {
  Einheit = v;
  umriss_.SetEinheit(v);
}

std::unique_ptr<TKreis> MakeKreis(TWorldPoint centre, Extended radius) {
  auto k = std::make_unique<TKreis>();
  k->Mittelpunkt = centre;
  k->RandPunkt = {centre.X + radius, centre.Y};
  k->BuildCircleNodes();
  return k;
}

TWorldPoint ReadCreationPoint(TReader& r) { return CheckCreationPoint(r, r.ReadPoint()); }

TWorldPoint CheckCreationPoint(TReader& r, TWorldPoint p) {
  if (!Limits::PointOk(p)) r.Fail(txPointOutOfRange);
  return p;
}
