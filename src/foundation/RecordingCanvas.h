// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas that draws nothing and remembers every call, so tests can check
// what a painter drew: the kind of figure, its points before and after the
// mapping, and the pen, brush and font at the time of the call.
//
//   RecordingCanvas c;
//   obj.Paint(c);
//   const DrawCall* p = c.Last(DrawKind::Polygon);
//   EXPECT_EQ(p->Points.size(), 50u); EXPECT_EQ(p->Pen.Color, 0x3FC0C0u);
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/Canvas.h"

enum class DrawKind {
  Line, Rectangle, Ellipse, Arc, Pie, Chord, Polygon, Polyline, PolyPolygon, PolyPolyline,
  FillRect, Text, StretchDraw, PlgBlt, ClipRegion, Gradient
};

struct DrawCall {
  DrawKind Kind = DrawKind::Line;
  // Logical points as passed. Line: from, to. Rectangle, Ellipse, FillRect,
  // StretchDraw: (l, t), (r, b). Arc, Pie, Chord: (l, t), (r, b), start, end.
  // Text: the reference point. PlgBlt: the three corners. Gradient: the
  // vertices (already device pixels, copied unchanged).
  std::vector<TPoint> Points;
  std::vector<TPoint> DevicePoints;  // Points through the mapping of the call
  std::vector<int> Counts;           // PolyPolygon, PolyPolyline
  TPen Pen;
  TBrush Brush;
  TFont Font;
  bool PolyFillWinding = false;
  TMapping Mapping;
  std::string Text;
  int BitmapWidth = 0, BitmapHeight = 0;
  std::vector<TTriVertex> Vertices;          // Gradient
  std::vector<std::array<int, 3>> Triangles; // Gradient
  bool ClipRemoved = false;                  // ClipRegion with null
  Region Clip;                               // ClipRegion
};

class RecordingCanvas : public Canvas {
 public:
  std::vector<DrawCall> Calls;
  TDeviceCaps Caps;                 // what DeviceCaps() answers
  bool GradientSupported = true;    // false: GradientFillTriangles declines
  // What ClipRect() answers while no clip region is selected (logical units).
  TRect ClipBox{-1000000000, -1000000000, 1000000000, 1000000000};
  // Text metrics: each UTF-8 character is CharWidthPercent of the font height wide.
  int CharWidthPercent = 50;

  TDeviceCaps DeviceCaps() const override { return Caps; }

  void Clear() { Calls.clear(); }
  int Count(DrawKind k) const;
  const DrawCall* Last(DrawKind k) const;  // null when none
  const DrawCall* Last() const { return Calls.empty() ? nullptr : &Calls.back(); }
  // The currently selected clip region, null when none.
  const Region* SelectedClip() const { return hasClip_ ? &clip_ : nullptr; }

  void Rectangle(int l, int t, int r, int b) override;
  void Ellipse(int l, int t, int r, int b) override;
  void Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) override;
  void Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) override;
  void Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) override;
  void Polygon(const TPoint* pts, int n) override;
  void Polyline(const TPoint* pts, int n) override;
  void PolyPolygon(const TPoint* pts, const int* counts, int polys) override;
  void PolyPolyline(const TPoint* pts, const int* counts, int polys) override;
  void FillRect(const TRect& r) override;
  void TextOut(int x, int y, const std::string& utf8) override;
  int TextWidth(const std::string& utf8) override;
  int TextHeight(const std::string& utf8) override;
  void StretchDraw(const TRect& dest, const TBitmap& bmp) override;
  void PlgBlt(const TPoint dest[3], const TBitmap& bmp) override;
  void SelectClipRegion(const Region* rgn) override;
  TRect ClipRect() const override;
  bool GradientFillTriangles(const TTriVertex* v, int nv, const int (*tri)[3], int ntri) override;

 protected:
  void DrawLine(TPoint from, TPoint to) override;

 private:
  DrawCall& Add(DrawKind k, std::initializer_list<TPoint> pts);
  DrawCall& AddPoints(DrawKind k, const TPoint* pts, int n);
  void AddPoly(DrawKind k, const TPoint* pts, const int* counts, int polys);

  bool hasClip_ = false;
  Region clip_;
};
