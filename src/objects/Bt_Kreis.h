// SPDX-License-Identifier: GPL-3.0-or-later
// TKreis: a circle, or an ellipse once scaled unevenly. Its shape is a hidden
// closed 16-node spline outline; centre and rim point only record how it was
// created, and every transform, paint, hit test and plot goes to the outline.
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
  TRechteck& Outline() { return umriss_; }

  void Paint(Canvas& c) override;
  void SetMarkiert(bool v) override;
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  bool HitTest(TPoint device, Canvas& c) override;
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
  bool CanCombine() override { return true; }

  TWorldPoint Mittelpunkt{0, 0};  // as created
  TWorldPoint RandPunkt{0, 0};    // as created; radius = distance to the centre

 private:
  // The outline draws, fills and hits with the circle's attributes.
  void SyncOutline();
  TRechteck umriss_;
};

// A circle of `radius` about `centre`, its outline built.
std::unique_ptr<TKreis> MakeKreis(TWorldPoint centre, Extended radius);

// A stored creation point (centre, rim, arc directions): within the stored
// coordinate range (Limits::MaxCoord); else ReadError.
TWorldPoint ReadCreationPoint(TReader& r);
// The same check for a point an old-file reader has adjusted after reading.
TWorldPoint CheckCreationPoint(TReader& r, TWorldPoint p);
