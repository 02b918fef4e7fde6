// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the panel and library fuzz targets: a canvas that only counts
// calls (painting must end, whatever was read), and a project's written bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/Projekt.h"
#include "document/View.h"
#include "foundation/Canvas.h"

class CountingCanvas : public Canvas {
 public:
  void Rectangle(int, int, int, int) override { ++calls; }
  void Ellipse(int, int, int, int) override { ++calls; }
  void Arc(int, int, int, int, int, int, int, int) override { ++calls; }
  void Pie(int, int, int, int, int, int, int, int) override { ++calls; }
  void Chord(int, int, int, int, int, int, int, int) override { ++calls; }
  void Polygon(const TPoint*, int) override { ++calls; }
  void Polyline(const TPoint*, int) override { ++calls; }
  void PolyPolygon(const TPoint*, const int*, int) override { ++calls; }
  void PolyPolyline(const TPoint*, const int*, int) override { ++calls; }
  void FillRect(const TRect&) override { ++calls; }
  void TextOut(int, int, const std::string&) override { ++calls; }
  int TextWidth(const std::string& s) override { return int(s.size()) * 10; }
  int TextHeight(const std::string&) override { return 10; }
  void StretchDraw(const TRect&, const TBitmap&) override { ++calls; }
  void PlgBlt(const TPoint[3], const TBitmap&) override { ++calls; }
  void SelectClipRegion(const Region* r) override { clip = r ? r->Bounds() : TRect{0, 0, 800, 600}; }
  TRect ClipRect() const override {
    TPoint a = DPtoLP({clip.Left, clip.Top}), b = DPtoLP({clip.Right, clip.Bottom});
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  }
  bool GradientFillTriangles(const TTriVertex*, int, const int (*)[3], int) override { return true; }
  long calls = 0;
  TRect clip{0, 0, 800, 600};

 protected:
  void DrawLine(TPoint, TPoint) override { ++calls; }
};

inline std::vector<std::uint8_t> Written(const TProjektInhalt& p, bool library) {
  TFileImageStream s;
  if (library) WriteLibrary(s, *p.Platinen[0]);
  else WriteProject(s, PanelPointers(p), p.Ansichten);
  return s.Bytes();
}

// As a window shows it at zoom 1, grid included.
inline void Paint(TPlatine& p) {
  CountingCanvas c;
  p.RasterSichtbar = true;
  TPanelView view(p);
  view.Paint(c);
}
