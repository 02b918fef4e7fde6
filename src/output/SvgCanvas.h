// SPDX-License-Identifier: GPL-3.0-or-later
// An SVG document written through the Canvas interface. Written by hand
// rather than through a painter library's SVG generator because front-panel
// services and laser cutters want the machined outlines apart: every figure
// goes into the layer (an Inkscape layer group) of the object that paints it,
// one per tool as LayerOf names it, the rest into the drawing layer. The user
// units are the device pixels of the vector canvas and the document's width
// and height are given in millimetres, so the file is at true scale.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "output/VectorCanvas.h"

struct TSvgLayer {
  // Layers are written in the order of (Order, Size); the drawing layer is
  // the one without a label and comes first.
  int Order = 0;
  Extended Size = 0;
  std::string Label;  // empty: not a layer of its own
};

class TSvgCanvas : public TVectorCanvas {
 public:
  TSvgCanvas(int width, int height, double pixelsPerMm);
  // The layer of an object that is painted; an object without a label paints
  // into the layer of the object it belongs to (a group), else the drawing layer.
  std::function<TSvgLayer(const TBauteil&)> LayerOf;
  std::string DrawingLayerLabel = "Drawing";

  void BeginObject(const TBauteil& b) override;
  void EndObject() override;

  // The whole document.
  std::string Finish();

 protected:
  void DevPolys(const std::vector<TPoint>& pts, const std::vector<int>& counts, bool closed, Paint p) override;
  void DevEllipse(const TRect& box, Paint p) override;
  void DevArc(ArcKind kind, const TRect& box, TPoint start, TPoint end, Paint p) override;
  void DevImage(const TPoint dest[3], const TBitmap& bmp) override;
  void DevClipChanged() override;

 private:
  struct Layer {
    std::string Label;
    std::string Body;
    int OpenClip = -1;  // the clip group open in Body
  };
  // The current layer's text, inside the current clip's group.
  std::string& Out();
  // Fill and stroke attributes of a figure.
  void Style(std::string& s, Paint p, bool closed);
  std::string HatchId();

  using Key = std::tuple<int, Extended, std::string>;
  std::map<Key, Layer> layers_;
  std::vector<Layer*> stack_;  // the layer of each object being painted, innermost last
  std::string defs_;
  int clipId_ = -1, clips_ = 0;
  std::map<std::pair<TColor, int>, std::string> hatches_;
};
