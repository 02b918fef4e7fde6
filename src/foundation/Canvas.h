// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface every painter, hit test and export is written against.
// GDI-shaped on purpose: integer logical coordinates, a window/viewport mapping,
// pens whose width is in logical units (0 = one device pixel), XOR pen modes and
// device-pixel regions. The mapping lives here in the base so that hit tests
// (which need logical-to-device conversion) run headless on any canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Geometry.h"
#include "foundation/Region.h"

enum TBrushStyle : std::uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

enum class TPenStyle : std::uint8_t { Solid, Clear };
enum class TPenMode : std::uint8_t { Copy, Xor, NotXor };
enum class TMapMode : std::uint8_t { Text, Isotropic, Anisotropic };

struct TPen {
  TColor Color = clBlack;
  std::int32_t Width = 0;  // logical units; 0 is always one device pixel
  TPenStyle Style = TPenStyle::Solid;
  TPenMode Mode = TPenMode::Copy;
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

struct TFont {
  std::string Name = "ARIAL";
  std::int32_t Height = 50;  // cell height in logical units
  TFontStyles Style = 0;
  TColor Color = clBlack;
  std::int32_t Escapement = 0;  // tenths of a degree, counter-clockwise
  friend bool operator==(const TFont&, const TFont&) = default;
};

struct TMapping {
  TMapMode Mode = TMapMode::Text;
  TPoint WindowOrg{0, 0}, WindowExt{1, 1};
  TPoint ViewportOrg{0, 0}, ViewportExt{1, 1};
  friend bool operator==(const TMapping&, const TMapping&) = default;
};

struct TDeviceCaps {
  int HorzSizeMm = 0, VertSizeMm = 0;  // physical size
  int HorzRes = 0, VertRes = 0;        // pixels
  int LogPixelsX = 96, LogPixelsY = 96;
};

// 32-bit pixels, 0xAARRGGBB in memory order of a uint32 (as QImage::Format_ARGB32).
struct TBitmap {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

struct TTriVertex {
  std::int32_t X = 0, Y = 0;  // device pixels
  std::uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;  // channel x 256
};

class TBauteil;

// Which objects a view leaves out (its view filters). The painter and the hit
// tests hand it down with the canvas, so groups can ask it for their members;
// the objects themselves keep no trace of a view.
class TVisibility {
 public:
  virtual ~TVisibility() = default;
  virtual bool Hides(const TBauteil& b) const = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // ---- mapping (logical = world units) ----
  void SetMapMode(TMapMode m);
  void SetWindowOrg(int x, int y);
  void SetWindowExt(int w, int h);
  void SetViewportOrg(int x, int y);
  void SetViewportExt(int w, int h);
  const TMapping& Mapping() const { return map_; }
  void SetMapping(const TMapping& m);
  TPoint LPtoDP(TPoint p) const;
  TPoint DPtoLP(TPoint p) const;
  void LPtoDP(TPoint* pts, int n) const;
  void DPtoLP(TPoint* pts, int n) const;
  // Device pixels per logical unit along x and y (may be negative when mirrored).
  double ScaleX() const;
  double ScaleY() const;
  // Pen width in device pixels: the logical width scaled by |ScaleX()|, rounded,
  // at least 1; width 0 is always exactly one pixel.
  int DevicePenWidth() const;
  virtual TDeviceCaps DeviceCaps() const { return {}; }

  // ---- state ----
  TPen Pen;
  TBrush Brush;
  TFont Font;
  bool PolyFillWinding = false;  // poly-polygon fill: alternate (false) or winding
  // What the view that paints or hit-tests asks of the objects: leave out what
  // its filters hide (none when null), and draw everything in outline (black
  // pens, no fills) when Outline is set.
  const TVisibility* Visibility = nullptr;
  bool Outline = false;
  TPoint PenPos() const { return pos_; }

  // ---- figures (logical coordinates) ----
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  void LineTo(int x, int y);
  virtual void Rectangle(int l, int t, int r, int b) = 0;
  virtual void Ellipse(int l, int t, int r, int b) = 0;
  // Counter-clockwise from the ray through (x3,y3) to the ray through (x4,y4), as GDI.
  virtual void Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) = 0;
  virtual void Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) = 0;
  virtual void Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) = 0;
  virtual void Polygon(const TPoint* pts, int n) = 0;
  virtual void Polyline(const TPoint* pts, int n) = 0;
  virtual void PolyPolygon(const TPoint* pts, const int* counts, int polys) = 0;
  virtual void PolyPolyline(const TPoint* pts, const int* counts, int polys) = 0;
  virtual void FillRect(const TRect& r) = 0;  // brush only, no outline

  // ---- text (logical units, TFont) ----
  virtual void TextOut(int x, int y, const std::string& utf8) = 0;
  virtual int TextWidth(const std::string& utf8) = 0;
  virtual int TextHeight(const std::string& utf8) = 0;

  // ---- pictures ----
  virtual void StretchDraw(const TRect& dest, const TBitmap& bmp) = 0;
  // Parallelogram transfer: dest[0] top-left, dest[1] top-right, dest[2] bottom-left.
  virtual void PlgBlt(const TPoint dest[3], const TBitmap& bmp) = 0;

  // ---- clipping (device pixels) ----
  virtual void SelectClipRegion(const Region* rgn) = 0;  // null removes the clip
  // Current clip box in logical units (the whole device when nothing clips).
  virtual TRect ClipRect() const = 0;

  // ---- gradient (device pixels), two triangles; false when unsupported ----
  virtual bool GradientFillTriangles(const TTriVertex* v, int nv, const int (*tri)[3], int ntri) = 0;

  // ---- device ----
  virtual void Flush() {}
  // Painters announce every object they paint, group members inside their
  // group, so that a file canvas can sort the figures into layers.
  virtual void BeginObject(const TBauteil&) {}
  virtual void EndObject() {}

 protected:
  // Called by LineTo with the pen position before and after.
  virtual void DrawLine(TPoint from, TPoint to) = 0;

  TMapping map_;
  TPoint pos_{0, 0};
};

// Saves and restores the mapping and the font around a block.
class CanvasStateSaver {
 public:
  explicit CanvasStateSaver(Canvas& c) : c_(c), map_(c.Mapping()), font_(c.Font) {}
  ~CanvasStateSaver() { c_.SetMapping(map_); c_.Font = font_; }
 private:
  Canvas& c_;
  TMapping map_;
  TFont font_;
};
