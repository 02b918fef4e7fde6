// SPDX-License-Identifier: GPL-3.0-or-later
// TKreis: a circle, or an ellipse once scaled unevenly. Its shape is a hidden
// closed 16-node spline outline; centre and rim point only record how it was
// created, and every transform, paint, hit test and plot goes to the outline.
// Most circles are never moved after they were made: their outline is exactly
// the one centre and rim give, so they hold none (it would be most of what a
// circle costs) and each pass builds it on its own stack. A circle holds its
// outline once it is transformed or asked for it, or when it was read with
// one that writes differently.
#pragma once

#include <memory>
#include <string>

#include "objects/Bt_Rechteck.h"

class TKreis : public TBauteil {
 public:
  static constexpr int OutlineNodes = 16;

  TKreis();
  ~TKreis() override;
  const char* ClassName() const override { return "TKreis"; }

  // Rebuilds the outline from the centre and the rim point.
  void BuildCircleNodes();
  // The outline, held from now on.
  TRechteck& Outline();
  // False while the outline is the one centre and rim give, built per pass.
  bool HoldsOutline() const { return umriss_ != nullptr; }

  void Paint(Canvas& c) override;
  void SetMarkiert(bool v) override;
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  bool HitTest(TPoint device, Canvas& c) override;
  bool IntersectsRect(const TRect& device, Canvas& c) override;
  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  TWorldRect GetBounds() override;
  TWorldRect GetPaintBounds() override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  // Rubber circle while the radius is placed; `dragged` is the rim point.
  void PaintDragFeedback(Canvas& c, const TKnoten* dragged, TWorldPoint at) const override;
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  std::string GetTypeName() override;
  std::string GetInfoText() override;
  std::string GetName() override;
  void SetHidden(bool v) override;
  void SetStiftBreite(Extended v) override;
  void SetFraesen(bool v) override;
  void SetGravieren(bool v) override;
  void SetEinheit(TLaengenmass v) override;
  // The outline's points, so a combination can join them.
  void BuildPoints(TPointBuffer& out) override;
  void Plot(TToolPathSink& f) override;
  void DropShapeCache() override;
  bool KeepsShape() const { return kept_ || (umriss_ && umriss_->KeepsShape()); }
  bool CanCombine() override { return true; }

  // As created; radius = distance to the centre. An outline the circle does
  // not hold follows them: change them only through BuildCircleNodes.
  TWorldPoint Mittelpunkt{0, 0};
  TWorldPoint RandPunkt{0, 0};

 private:
  // The outline draws, fills and hits with the circle's attributes.
  void SyncOutline(TRechteck& o) const;
  // A new circle's outline settings, its attributes and the nodes centre and rim give.
  void BuildOutline(TRechteck& o) const;
  // f on the held outline, or on one built for this call alone (so passes on
  // several threads share nothing).
  template <class F>
  decltype(auto) WithOutline(F&& f);
  // Gives the held outline up when it stores as the built one would.
  void DropOutlineIfBuilt();
  std::unique_ptr<TRechteck> umriss_;
  // The kept shape of the outline built per pass, while this circle holds none.
  std::unique_ptr<TKeptShape> kept_;
};

// A circle of `radius` about `centre`, its outline built.
std::unique_ptr<TKreis> MakeKreis(TWorldPoint centre, Extended radius);

// A stored creation point (centre, rim, arc directions): within the stored
// coordinate range (Limits::MaxCoord); else ReadError.
TWorldPoint ReadCreationPoint(TReader& r);
// The same check for a point an old-file reader has adjusted after reading.
TWorldPoint CheckCreationPoint(TReader& r, TWorldPoint p);
