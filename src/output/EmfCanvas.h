// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile written through the Canvas interface, with libUEMF's
// record builders. The metafile's device is the vector canvas's: records hold
// device pixels in the text mapping (y downward), and the header's frame and
// reference device give the picture its size in millimetres, so readers show
// it at true scale. Pens and brushes are created once per change of state;
// text is written as filled outlines; the clip is a rectangle list region.
//
//   TEmfCanvas c(w, h, 50);      // 50 pixels a millimetre
//   ... paint ...
//   std::vector<std::uint8_t> emf = c.Finish();
#pragma once

#include <cstdint>
#include <vector>

#include "output/VectorCanvas.h"

class TEmfCanvas : public TVectorCanvas {
 public:
  TEmfCanvas(int width, int height, double pixelsPerMm);
  // Closes the metafile (end-of-file record, header counts) and hands its bytes over.
  std::vector<std::uint8_t> Finish();

 protected:
  void DevPolys(const std::vector<TPoint>& pts, const std::vector<int>& counts, bool closed, Paint p) override;
  void DevEllipse(const TRect& box, Paint p) override;
  void DevArc(ArcKind kind, const TRect& box, TPoint start, TPoint end, Paint p) override;
  void DevImage(const TPoint dest[3], const TBitmap& bmp) override;
  void DevClipChanged() override;

 private:
  // Takes a record built by libUEMF (and frees it).
  void Append(char* rec);
  // Selects the pen and brush a figure draws with.
  void Use(Paint p);
  void SelectPen(bool visible);
  void SelectBrush(bool visible);

  std::vector<std::uint8_t> bytes_;
  std::uint32_t records_ = 0;
  bool finished_ = false;
  // What the metafile has created and selected: pen in slot 1, brush in slot 2.
  struct PenKey { TColor Color; int Width; friend bool operator==(const PenKey&, const PenKey&) = default; };
  struct BrushKey { TColor Color; TBrushStyle Style; friend bool operator==(const BrushKey&, const BrushKey&) = default; };
  bool havePen_ = false, haveBrush_ = false;
  PenKey pen_{};
  BrushKey brush_{};
  int selPen_ = -1, selBrush_ = -1;  // 1 / 2: ours, 0: the null stock object, -1: nothing yet
  int fillMode_ = 0;
};
