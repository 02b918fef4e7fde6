// SPDX-License-Identifier: GPL-3.0-or-later
// The resting tool of each edit mode. A mode gets its tool here; the editor
// itself knows none of them.
#include <algorithm>

#include "document/Editor.h"
#include "document/Frontplatte.h"
#include "document/SelectTool.h"

namespace {
// Modes whose tool is still to come take no input.
class TIdleTool : public TTool {
 public:
  explicit TIdleTool(TEditMode m) : mode_(m) {}
  bool Serves(TEditMode m) const override { return m == mode_; }
 private:
  TEditMode mode_;
};

// Picks a point for the symbol placement: a press of either button takes the
// snapped point, which a red disc marks; the mode stays.
class TPointTool : public TTool {
 public:
  bool Serves(TEditMode m) const override { return m == emPoint; }
  void MouseDown(TEditor& e, const TEditorMouse& m) override {
    if (m.Button == TMouseButton::mbMiddle) return;
    e.Panel()->Merkpunkt = m.Snapped;
    e.OverlayChanged();
  }
  void PaintOverlay(const TEditor& e, Canvas& c) const override {
    const TWorldPoint w = e.Panel()->Merkpunkt;
    const TPoint m = RoundPoint({std::clamp<Extended>(w.X, -1e8L, 1e8L), std::clamp<Extended>(w.Y, -1e8L, 1e8L)});
    const int h = Round(400 / e.Zoom()) / 2;
    c.Pen = TPen{clRed, 0, TPenStyle::Solid, TPenMode::Copy};
    c.Brush = TBrush{clRed, bsSolid};
    c.Ellipse(m.X - h, m.Y - h, m.X + h, m.Y + h);
  }
};
}  // namespace

std::unique_ptr<TTool> MakeModeTool(TEditMode m) {
  switch (m) {
    case emStandard:
    case emDrehen:
      return std::make_unique<TSelectTool>();
    case emPoint:
      return std::make_unique<TPointTool>();
    default:
      return std::make_unique<TIdleTool>(m);
  }
}
