// SPDX-License-Identifier: GPL-3.0-or-later
// The common ground of the canvases that write vector files (EMF, SVG): a
// device of whole "pixels" at a fixed resolution (the picture export uses one
// world unit, 1/50 mm, per pixel, so no coordinate is rounded twice). Every
// figure is taken to device coordinates here; the file canvases only write
// device figures. Text is written as filled glyph outlines of the font
// engine, so the files need no fonts on the reading side; gradients fall back
// to the plain fill the painters use when a device has none.
#pragma once

#include <optional>
#include <vector>

#include "foundation/Canvas.h"

class TVectorCanvas : public Canvas {
 public:
  // `width` x `height` device pixels, `pixelsPerMm` of them a millimetre.
  TVectorCanvas(int width, int height, double pixelsPerMm);

  int DeviceWidth() const { return w_; }
  int DeviceHeight() const { return h_; }
  double PixelsPerMm() const { return ppmm_; }
  TDeviceCaps DeviceCaps() const override;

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

  bool GradientFillTriangles(const TTriVertex* v, int nv, const int (*tri)[3], int ntri) override { return false; }

 protected:
  enum class ArcKind { Arc, Pie, Chord };
  // What a figure draws with the current pen and brush.
  struct Paint {
    bool Fill = false, Stroke = false;
  };
  // Device polygons (closed) or polylines (open), all points in one array.
  virtual void DevPolys(const std::vector<TPoint>& pts, const std::vector<int>& counts, bool closed, Paint p) = 0;
  virtual void DevEllipse(const TRect& box, Paint p) = 0;
  // The ellipse in `box` from the ray through `start` counter-clockwise (on
  // the device, y downward) to the ray through `end`; equal rays: all of it.
  virtual void DevArc(ArcKind kind, const TRect& box, TPoint start, TPoint end, Paint p) = 0;
  // The bitmap onto the parallelogram: dest[0] top-left, dest[1] top-right, dest[2] bottom-left.
  virtual void DevImage(const TPoint dest[3], const TBitmap& bmp) = 0;
  // The clip changed (none when null); Clip() holds it.
  virtual void DevClipChanged() = 0;

  const std::optional<Region>& Clip() const { return clip_; }
  // The device pen width (at least one pixel) and whether pen and brush draw.
  int PenPixels() const;
  Paint FigurePaint(bool closed) const;
  // Points of a device ray's end on the ellipse in `box`, and the angles (in
  // degrees, counter-clockwise from the x axis, 0 ... 360) of a ray.
  static double RayAngle(const TRect& box, TPoint p);
  static TPoint EllipsePoint(const TRect& box, double degrees);

  void DrawLine(TPoint from, TPoint to) override;

 private:
  TRect DeviceBox(int l, int t, int r, int b) const;
  void ToDevice(const TPoint* pts, int n, std::vector<TPoint>& out) const;
  void Figure(const TPoint* pts, const int* counts, int polys, bool closed, Paint p);

  int w_, h_;
  double ppmm_;
  std::optional<Region> clip_;
  std::vector<TPoint> pts_;
  std::vector<int> counts_;
};
