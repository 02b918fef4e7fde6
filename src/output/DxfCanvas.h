// SPDX-License-Identifier: GPL-3.0-or-later
// An ASCII DXF drawing written through the Canvas interface, for laser
// cutters, CNC services and CAD programs. Our own writer rather than a DXF
// library: we write a small subset (HEADER with the units, the LAYER table,
// LWPOLYLINE, CIRCLE, ARC, ELLIPSE) and need nothing else, so no dependency
// is worth it. Coordinates are millimetres with y upward; the device pixels of
// the vector canvas map back to them exactly. Every figure goes into the layer
// that LayerOf names for the object painting it (one per machining tool and
// size), figures outside any object into the panel layer, the rest into the
// drawing layer. A DXF has no fills: closed figures are written as closed
// outlines, text as the outlines of its glyphs (or its strokes).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "output/VectorCanvas.h"

struct TDxfLayer {
  std::string Name;  // empty: not a layer of its own
  int Order = 0;     // layers are listed by (Order, Name)
  // Drill layers hold the holes' circles only, not the marks painted into them.
  bool CirclesOnly = false;
};

class TDxfCanvas : public TVectorCanvas {
 public:
  // `originX`, `originY`: the device pixel of the drawing's (0, 0) mm, with y
  // running upward from there.
  TDxfCanvas(int width, int height, double pixelsPerMm, double originX = 0, double originY = -1);
  std::function<TDxfLayer(const TBauteil&)> LayerOf;
  std::string PanelLayerName = "PANEL";
  std::string DrawingLayerName = "DRAWN";

  void BeginObject(const TBauteil& b) override;
  void EndObject() override;
  // Drawn in the true size of the box, not the screen's one pixel less.
  void Rectangle(int l, int t, int r, int b) override;

  // Gradients are fills, which a drawing has none of: nothing to fall back to.
  bool GradientFillTriangles(const TTriVertex*, int, const int (*)[3], int) override { return true; }

  // The whole file.
  std::string Finish();

 protected:
  void DevPolys(const std::vector<TPoint>& pts, const std::vector<int>& counts, bool closed, Paint p) override;
  void DevEllipse(const TRect& box, Paint p) override;
  void DevArc(ArcKind kind, const TRect& box, TPoint start, TPoint end, Paint p) override;
  void DevImage(const TPoint[3], const TBitmap&) override {}
  // Clipping is a screen matter: cut and engraved paths stay whole.
  void DevClipChanged() override {}

 private:
  struct Layer {
    std::string Name;
    int Order = 0;
    bool CirclesOnly = false;
    TColor Color = clBlack;
    bool Colored = false;
  };
  // The layer figures go to now; null: none takes them.
  Layer* Current();
  // Group code 8 (layer), colour, and the start of an entity.
  void Entity(const char* type, const char* subclass, TColor color);
  void X(int code, double devX);
  void Y(int code, double devY);
  void Num(int code, double v);
  void Int(int code, long long v);
  void Str(int code, std::string_view s);
  void Code(int code);
  TColor StrokeColor(Paint p) const;

  double ox_, oy_;
  std::map<std::pair<int, std::string>, Layer> layers_;
  std::vector<Layer*> stack_;
  bool inObject_ = false;
  // The last polygons written for the object being painted.
  std::vector<TPoint> lastPts_;
  std::vector<int> lastCounts_;
  bool lastClosed_ = false;
  Layer* layer_ = nullptr;  // of the entity being written
  std::string body_;
  unsigned handle_ = 0x100;
};

// The AutoCAD colour index nearest to an RGB colour (1 ... 255).
int NearestAci(TColor c);
