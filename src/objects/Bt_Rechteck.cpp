// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Rechteck.h"

#include "foundation/Texts.h"

namespace {
constexpr Text3 txRechteck{"Rechteck", "Rectangle", "Rectangle"};
constexpr Text3 txPolygonTyp{"Polygon", "Polygon", "Polygon"};
constexpr Text3 txKnoten{" Knoten", " Points", " Points"};
}  // namespace

TRechteck::TRechteck() { Geschlossen = true; }

void TRechteck::BuildStepPoints(TPointBuffer& out, double step) const {
  out.Points.reserve(out.Points.size() + std::size_t(NodeCount()) * 80);
  if (Geschlossen) BuildClosedPoints(out, step);
  else BuildOpenPoints(out, step);
}

bool TRechteck::HitTest(TPoint device, Canvas& c) {
  if (TLinie::HitTest(device, c)) return true;
  if (HiddenOn(c) || NodeCount() < 2) return false;
  const bool smoothed = Glaetten && NodeCount() > 2;
  // A smoothed outline has no closing edge to add: only a fill can still hit.
  if (smoothed && !IsFilled(c)) return false;
  // The paint box holds the fill; the exact bounds would build the curve once more.
  if (!PtInRect(DeviceRect(RoundRect(GetPaintBounds()), c), device)) return false;
  const Probe probe = PointProbe(device, c);
  if (!smoothed) {
    const int n = NodeCount();
    if (SegmentHits(RoundPoint(Node(n - 1)), RoundPoint(Node(0)), c, probe)) return true;
  }
  return IsFilled(c) && RegionContains(device, c);
}

void TRechteck::WriteRecord(TWriter& w) {
  TLinie::WriteRecord(w);
  w.WriteBoolean(Geschlossen);
}

void TRechteck::ReadRecord(TReader& r) {
  TLinie::ReadRecord(r);
  Geschlossen = r.ReadBoolean();
}

std::string TRechteck::GetTypeName() { return NodeCount() == 4 ? txRechteck.Get() : txPolygonTyp.Get(); }

std::string TRechteck::GetName() { return NameWithDefault(txRechteck.De, txRechteck.En, txRechteck.Fr); }

std::string TRechteck::NodeCountText() const { return std::to_string(NodeCount()) + txKnoten.Get(); }

std::string TRechteck::GetInfoText() {
  if (NodeCount() != 4) return NodeCountText();
  return FormatLength(Einheit, false, Distance(Node(0), Node(1)) / WorldUnitsPerMm,
                      Distance(Node(1), Node(2)) / WorldUnitsPerMm);
}
