// SPDX-License-Identifier: GPL-3.0-or-later
// TLinie: the node outline. An open polyline here; TRechteck and TPolygon close it.
// Smoothing, node editing, the segment hit geometry and the tool path of every
// outline object live here so that arcs, circles and pictures reuse them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Bauteil.h"
#include "objects/Limits.h"
#include "objects/ShapeCache.h"

class TLinie : public TBauteil {
 public:
  static constexpr int MaxNodes = Limits::MaxNodes;

  TLinie();
  ~TLinie() override;
  const char* ClassName() const override { return "TLinie"; }

  // ---- node list ----
  // Both refuse (with a beep) at MaxNodes; return whether the node was added.
  bool AddNode(TWorldPoint p);
  bool InsertFirstNode(TWorldPoint p);
  void DeleteNodeAt(int index);
  void ClearNodes() { Nodes.clear(); }
  int NodeCount() const { return static_cast<int>(Nodes.size()); }
  int WrapIndex(int i) const;
  TKnoten& Node(int i) { return Nodes[static_cast<std::size_t>(i)]; }
  const TKnoten& Node(int i) const { return Nodes[static_cast<std::size_t>(i)]; }
  int IndexOf(const TKnoten* node) const;  // -1 when not ours

  // ---- overrides ----
  void Paint(Canvas& c) override;
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  // GetRegion(c).Contains(device) without building the whole region.
  bool RegionContains(TPoint device, Canvas& c);
  // GetRegion(c, device).IntersectsRect(device) without building the region.
  bool RegionMeets(Canvas& c, const TRect& device);
  bool HitTest(TPoint device, Canvas& c) override;
  bool IntersectsRect(const TRect& device, Canvas& c) override;
  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  TWorldRect GetBounds() override;
  TWorldRect GetPaintBounds() override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  void PaintDragFeedback(Canvas& c, const TKnoten* dragged, TWorldPoint at) const override;
  void InvalidateNodes(InvalidateFn fn, void* ctx, Canvas& c) override;
  // The points at SplineStep.
  void BuildPoints(TPointBuffer& out) final;
  void DropShapeCache() override;
  bool KeepsShape() const { return kept_ != nullptr; }
  // Hands the kept shape over: a circle keeps the one of the outline it
  // builds for each pass.
  std::unique_ptr<TKeptShape> ReleaseShape() { return std::move(kept_); }
  void AdoptShape(std::unique_ptr<TKeptShape> s) { kept_ = std::move(s); }
  void PaintNodes(Canvas& c) override;
  TKnoten* NodeAt(TPoint device, Canvas& c) override;
  void DeleteNode(TKnoten* node) override;
  void InsertNode(TKnoten* node) override;
  bool CanDeleteNode() override { return NodeCount() > 2; }
  void Plot(TToolPathSink& f) override;
  bool CanCombine() override { return true; }
  std::string GetTypeName() override;
  std::string GetName() override;
  std::string GetInfoText() override;

  // The scratch hexagon of one segment (closed, 7 points, logical units).
  std::array<TPoint, 7> SegmentHexagon(TPoint a, TPoint b) const;
  // The node rect grown by the pen and the rounding of smoothed points: holds
  // GetBounds and costs no point building, as long as every point lies in the
  // nodes' hull (NodeHullHoldsPoints).
  TWorldRect CheapBounds() const;

  // First, so it takes the spare bytes at the end of TBauteil's fields.
  bool Geschlossen = false;
  // One block for all nodes: a TKnoten* stays valid until the list changes
  // (add, insert, delete, clear, read), so holders re-resolve it after that.
  std::vector<TKnoten> Nodes;
  double SplineStep = 0.05;

 protected:
  // Appends the polylines with curves of parameter step `step` (0.05 paints
  // and plots, 0.5 the coarse hit tests). The classes' shapes differ here.
  virtual void BuildStepPoints(TPointBuffer& out, double step) const;
  // Appends the open (or, for closed outlines, wrapped) smoothed path.
  void BuildOpenPoints(TPointBuffer& out, double step) const;
  void BuildClosedPoints(TPointBuffer& out, double step) const;
  // Chamfer (glFase) or rounding of corner node i+1 between nodes i and i+2, wrapped.
  void EmitCorner(TPointBuffer& out, int i, double step) const;
  // What a subclass's BuildStepPoints reads beyond the nodes and smoothing.
  virtual void AddShapeKey(TShapeKey& key) const {}
  // The points at `step`: the kept shape's where one is kept, else built into `scratch`.
  const TPointBuffer& ShapePoints(TPointBuffer& scratch, double step);

  // A click point or a band rectangle, in device pixels, with a logical box
  // around it so segments far away are passed over before any rounding.
  struct Probe {
    bool IsRect = false;
    TPoint Pt;
    TRect Rect;
    TRect Logical;          // inclusive, generous
    std::int64_t Reach = 0;  // how far a segment's hexagon reaches beyond it
    // Cheap rejection by the inclusive bounding box of a figure.
    bool MayHit(int minX, int minY, int maxX, int maxY) const {
      if (!IsRect) return Pt.X >= minX && Pt.X <= maxX && Pt.Y >= minY && Pt.Y <= maxY;
      return Rect.Left <= maxX && Rect.Right > minX && Rect.Top <= maxY && Rect.Bottom > minY;
    }
    bool MayHitSegment(TPoint a, TPoint b) const {
      return std::int64_t(std::min(a.X, b.X)) - Reach <= Logical.Right &&
             std::int64_t(std::max(a.X, b.X)) + Reach >= Logical.Left &&
             std::int64_t(std::min(a.Y, b.Y)) - Reach <= Logical.Bottom &&
             std::int64_t(std::max(a.Y, b.Y)) + Reach >= Logical.Top;
    }
    bool Hits(const Region& r) const { return IsRect ? r.IntersectsRect(Rect) : r.Contains(Pt.X, Pt.Y); }
    // The pixels the probe asks about: a region needs no more of a figure.
    TRect Area() const {
      if (!IsRect) return {Pt.X, Pt.Y, Pt.X + 1, Pt.Y + 1};
      return {std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), std::max(Rect.Left, Rect.Right),
              std::max(Rect.Top, Rect.Bottom)};
    }
  };
  Probe PointProbe(TPoint device, Canvas& c) const;
  Probe RectProbe(const TRect& device, Canvas& c) const;
  // Hit geometry: does a segment's hexagon, or the point buffer, meet the probe?
  bool SegmentHits(TPoint a, TPoint b, Canvas& c, const Probe& probe) const;
  bool PointBufferHits(Canvas& c, const TPointBuffer& b, const Probe& probe, bool useFill) const;
  static bool PointBufferContains(Canvas& c, const TPointBuffer& b, TPoint device);
  bool OutlineHits(Canvas& c, const Probe& probe, bool fill);
  // Closing segment and interior of an unsmoothed closed outline.
  bool ClosedStraightHits(Canvas& c, const Probe& probe);
  static Region PointBufferRegion(Canvas& c, const TPointBuffer& b, const TRect& within);
  // The device polygons whose winding fill within `within` is GetRegion.
  void RegionFigure(Canvas& c, const TRect& within, TPointBuffer& dev);
  TRect DeviceRect(TRect logical, Canvas& c) const;
  // The coarse hit box: bounds grown by 20 units, in device pixels.
  bool InCoarseBox(const TWorldRect& bounds, TPoint device, Canvas& c) const;
  // True for the plain outline classes, whose points never leave the nodes'
  // hull; subclasses that add points of their own (a pie's centre) are not.
  bool NodeHullHoldsPoints() const;
  Extended PathLength() const;

 private:
  // The smoothed shape at the paint step, kept while this thread keeps shapes
  // (null otherwise, and for outlines that are their nodes).
  const TKeptShape* Kept();
  std::uint64_t ShapeKeyValue() const;
  std::unique_ptr<TKeptShape> kept_;
};

// The points of the quadratic curve from s over ctrl to e at parameters 0,
// step, 2 step ... up to 1, each rounded, then e itself. A step outside
// (0, 1] is 0.05.
void AppendQuadCurve(std::vector<TPoint>& out, TPoint s, TPoint ctrl, TPoint e, double step);

// Applies a smoothing style of the contour tool bar to every selected object:
// 0 off, 1 spline, 2 chamfer, 3 rounding (the last two with `amount`, world units).
void ApplySmoothing(const TBauteilList& objects, int style, Extended amount);
// The chamfer / rounding field's text in mm as world units.
Extended SmoothingAmountFromText(const std::string& mmText);
