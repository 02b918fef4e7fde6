// SPDX-License-Identifier: GPL-3.0-or-later
// TZoomTool, the resting tool of emZoom: a click zooms in by ZoomStep about
// the point, Shift+click or a right press zooms out by it, and a band drawn
// with the left button fills the visible area. Points are never snapped.
#pragma once

#include "document/Editor.h"

class TZoomTool : public TTool {
 public:
  static constexpr double ZoomStep = 1.4;
  // A band narrower or lower than this (pixels) counts as a click.
  static constexpr int MinBandPixels = 5;

  bool Serves(TEditMode m) const override { return m == emZoom; }
  void Enter(TEditor& e) override { e.SetCursor(TEditorCursor::Lupe); }
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  void MouseMove(TEditor& e, const TEditorMouse& m) override;
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
  void PaintOverlay(const TEditor& e, Canvas& c) const override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return band_; }

 private:
  bool band_ = false;
  TPoint start_{0, 0}, corner_{0, 0};  // control pixels
};
