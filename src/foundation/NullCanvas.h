// SPDX-License-Identifier: GPL-3.0-or-later
// TNullCanvas: a canvas that draws nothing but keeps the window/viewport
// mapping, for measuring, hit tests and invalidation outside a paint, and for
// timing what a painter costs without the pixels.
#pragma once

#include <string>

#include "foundation/Canvas.h"

class TNullCanvas : public Canvas {
 public:
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void Arc(int, int, int, int, int, int, int, int) override {}
  void Pie(int, int, int, int, int, int, int, int) override {}
  void Chord(int, int, int, int, int, int, int, int) override {}
  void Polygon(const TPoint*, int) override {}
  void Polyline(const TPoint*, int) override {}
  void PolyPolygon(const TPoint*, const int*, int) override {}
  void PolyPolyline(const TPoint*, const int*, int) override {}
  void FillRect(const TRect&) override {}
  void TextOut(int, int, const std::string&) override {}
  // Rough metrics so layout code gets sizes of the right order without a font engine.
  int TextWidth(const std::string& s) override { return int(s.size()) * Font.Height * 3 / 5; }
  int TextHeight(const std::string&) override { return Font.Height; }
  void StretchDraw(const TRect&, const TBitmap&) override {}
  void PlgBlt(const TPoint[3], const TBitmap&) override {}
  void SelectClipRegion(const Region*) override {}
  TRect ClipRect() const override { return {-1000000000, -1000000000, 1000000000, 1000000000}; }
  bool GradientFillTriangles(const TTriVertex*, int, const int (*)[3], int) override { return false; }

 protected:
  void DrawLine(TPoint, TPoint) override {}
};
