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

// The 16 angles' cosines and sines and the radius factor, computed as the
// node loop always did, so a built outline has the bits of a stored one.
struct TCircleTable {
  Extended Cos[TKreis::OutlineNodes], Sin[TKreis::OutlineNodes];
  // The spline through the edge midpoints of the 16-gon touches the circle of radius r.
  Extended Grow;
};

const TCircleTable& CircleTable() {
  static const TCircleTable t = [] {
    TCircleTable v{};
    for (int k = 1; k <= TKreis::OutlineNodes; ++k) {
      const Extended a = 2 * Pi * k / TKreis::OutlineNodes;
      v.Cos[k - 1] = std::cos(a);
      v.Sin[k - 1] = std::sin(a);
    }
    v.Grow = std::cos((2 * Pi / TKreis::OutlineNodes) / 2);
    return v;
  }();
  return t;
}

void BuildNodes(TWorldPoint m, TWorldPoint rim, std::vector<TKnoten>& nodes) {
  Extended r = std::fabs(Distance(m, rim));
  if (!std::isfinite(r)) r = 0;
  const TCircleTable& t = CircleTable();
  const Extended rr = r / t.Grow;
  nodes.clear();
  nodes.reserve(TKreis::OutlineNodes);
  for (int k = 0; k < TKreis::OutlineNodes; ++k) nodes.push_back({m.X + rr * t.Cos[k], m.Y + rr * t.Sin[k]});
}

std::vector<std::uint8_t> RecordBytes(TBauteil& b) {
  TMemoryStream s;
  {
    TWriter w(s, 1024);
    b.WriteRecord(w);
  }
  return std::move(s.Bytes());
}
}  // namespace

TKreis::TKreis() : umriss_(std::make_unique<TRechteck>()) {
  Typ = TypKreis;
  StiftBreite = 25;
  StiftFarbe = clBlack;
  BrushFarbe = clBlack;
  // Until BuildCircleNodes a new circle holds an outline without nodes.
  umriss_->Glaetten = true;
  umriss_->GlaettenStil = glSpline;
  umriss_->Geschlossen = true;
  SyncOutline(*umriss_);
}

TKreis::~TKreis() = default;

void TKreis::SyncOutline(TRechteck& o) const {
  // Writes only what differs: once in step (after reading, after a setter),
  // passes that paint the circle on several threads at once write nothing.
  auto sync = [](auto& to, const auto& from) {
    if (!(to == from)) to = from;
  };
  sync(o.StiftBreite, StiftBreite);
  sync(o.StiftFarbe, StiftFarbe);
  sync(o.StiftPattern, StiftPattern);
  sync(o.BrushStyle, BrushStyle);
  sync(o.BrushFarbe, BrushFarbe);
  sync(o.VerlaufStyle, VerlaufStyle);
  sync(o.VerlaufFarbe, VerlaufFarbe);
  sync(o.XORFlag, XORFlag);
  sync(o.Visible, Visible);
  sync(o.UmrissFlag, UmrissFlag);
  sync(o.Hidden, Hidden);
  sync(o.Markiert, Markiert);
  sync(o.Fraesen, Fraesen);
  sync(o.Gravieren, Gravieren);
}

void TKreis::BuildOutline(TRechteck& o) const {
  o.Glaetten = true;
  o.GlaettenStil = glSpline;
  o.Geschlossen = true;
  o.Einheit = Einheit;
  SyncOutline(o);
  BuildNodes(Mittelpunkt, RandPunkt, o.Nodes);
}

template <class F>
decltype(auto) TKreis::WithOutline(F&& f) {
  if (umriss_) {
    SyncOutline(*umriss_);
    return f(*umriss_);
  }
  TRechteck o;
  BuildOutline(o);
  if (!ShapeCaching()) return f(o);
  // The built outline uses the circle's kept shape (it checks it against its
  // nodes) and gives it back, kept or renewed.
  o.AdoptShape(std::move(kept_));
  struct TGiveBack {
    TKreis& k;
    TRechteck& o;
    ~TGiveBack() { k.kept_ = o.ReleaseShape(); }
  } giveBack{*this, o};
  return f(o);
}

void TKreis::DropShapeCache() {
  kept_.reset();
  if (umriss_) umriss_->DropShapeCache();
}

TRechteck& TKreis::Outline() {
  if (!umriss_) {
    umriss_ = std::make_unique<TRechteck>();
    BuildOutline(*umriss_);
    if (kept_) umriss_->AdoptShape(std::move(kept_));
  }
  return *umriss_;
}

void TKreis::DropOutlineIfBuilt() {
  if (!umriss_) return;
  SyncOutline(*umriss_);
  TRechteck built;
  BuildOutline(built);
  if (RecordBytes(*umriss_) == RecordBytes(built)) {
    kept_ = umriss_->ReleaseShape();
    umriss_.reset();
  }
}

void TKreis::BuildCircleNodes() {
  // Without an outline of its own every pass builds this one anyway.
  if (!umriss_) return;
  BuildNodes(Mittelpunkt, RandPunkt, umriss_->Nodes);
  DropOutlineIfBuilt();
}

void TKreis::Paint(Canvas& c) {
  if (PaintSuppressed(c)) return;
  WithOutline([&](TRechteck& o) { o.Paint(c); });
}

void TKreis::SetMarkiert(bool v) {
  Markiert = v;
  if (umriss_) umriss_->SetMarkiert(v);
}

Region TKreis::GetRegion(Canvas& c, const TRect& within) {
  return WithOutline([&](TRechteck& o) { return o.GetRegion(c, within); });
}

bool TKreis::HitTest(TPoint device, Canvas& c) {
  if (HiddenOn(c)) return false;
  return WithOutline([&](TRechteck& o) { return o.HitTest(device, c); });
}

// What the region test of every object answers, without building the region.
bool TKreis::IntersectsRect(const TRect& device, Canvas& c) {
  if (HiddenOn(c)) return false;
  return WithOutline([&](TRechteck& o) { return o.RegionMeets(c, device); });
}

void TKreis::MoveBy(TWorldPoint d) { Outline().MoveBy(d); }
void TKreis::ScaleBy(TWorldPoint c, Extended fx, Extended fy) { Outline().ScaleBy(c, fx, fy); }
void TKreis::Rotate(TWorldPoint c, Extended a) { Outline().Rotate(c, a); }
void TKreis::Mirror(bool vertical, TWorldRect axis) { Outline().Mirror(vertical, axis); }

TWorldRect TKreis::GetBounds() {
  return WithOutline([](TRechteck& o) { return o.GetBounds(); });
}

TWorldRect TKreis::GetPaintBounds() {
  return WithOutline([](TRechteck& o) { return o.GetPaintBounds(); });
}

void TKreis::BuildPoints(TPointBuffer& out) {
  WithOutline([&](TRechteck& o) { o.BuildPoints(out); });
}

void TKreis::Plot(TToolPathSink& f) {
  WithOutline([&](TRechteck& o) { o.Plot(f); });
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
  WithOutline([&](TRechteck& o) { o.WriteRecord(w); });
}

void TKreis::ReadRecord(TReader& r) {
  TBauteil::ReadRecord(r);
  Mittelpunkt = ReadCreationPoint(r);
  RandPunkt = ReadCreationPoint(r);
  // Read into a held outline, given up below when it stores as the built one.
  TRechteck& o = Outline();
  if (r.FileVersion() < 2 && r.Kind() == TStreamKind::File) {
    // Old files measured the rim to the outer edge of the pen.
    RandPunkt = CheckCreationPoint(r, {RandPunkt.X, RandPunkt.Y - StiftBreite / 2});
    BuildNodes(Mittelpunkt, RandPunkt, o.Nodes);
    // The outline built here is stored the next time: it must be readable.
    for (int i = 0; i < o.NodeCount(); ++i)
      if (!Limits::PointOk(o.Node(i))) r.Fail(txNodeRange);
  } else {
    o.ReadRecord(r);
  }
  DropOutlineIfBuilt();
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

// ---- setters: own value and the held outline's (a built one syncs) ----

void TKreis::SetHidden(bool v) {
  Hidden = v;
  if (umriss_) umriss_->SetHidden(v);
}
void TKreis::SetStiftBreite(Extended v) {
  StiftBreite = v;
  if (umriss_) umriss_->SetStiftBreite(v);
}
void TKreis::SetFraesen(bool v) {
  TBauteil::SetFraesen(v);
  if (umriss_) umriss_->SetFraesen(v);
}
void TKreis::SetGravieren(bool v) {
  TBauteil::SetGravieren(v);
  if (umriss_) umriss_->SetGravieren(v);
}
void TKreis::SetEinheit(TLaengenmass v) {
  Einheit = v;
  if (umriss_) umriss_->SetEinheit(v);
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
