// SPDX-License-Identifier: GPL-3.0-or-later
// The tools that place something at the mouse: TPasteTool (emPaste) carries
// pasted objects, TPointTool (emPoint) picks a point.
//
// The pasted objects belong to the tool until they are dropped: the panel
// does not hold them while they hang at the mouse, so calling the paste off
// (right click, Escape, another mode, the panel replaced) has nothing to put
// back. The overlay draws them in XOR where the mouse has taken them.
#pragma once

#include <memory>
#include <vector>

#include "document/Editor.h"
#include "objects/Bauteil.h"

class TPasteTool : public TTool {
 public:
  bool Serves(TEditMode m) const override { return m == emPaste; }
  // The objects to carry (taken over, unselected). Their centre is where the
  // mouse takes them; until the first move they stay where they were copied.
  void Carry(TEditor& e, std::vector<std::unique_ptr<TBauteil>> objects);
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
  void MouseMove(TEditor& e, const TEditorMouse& m) override;
  // Escape calls the paste off.
  bool Key(TEditor& e, TEditorKey k, TShiftState s) override;
  void PaintOverlay(const TEditor& e, Canvas& c) const override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return !objects_.empty(); }

  const std::vector<std::unique_ptr<TBauteil>>& Objects() const { return objects_; }
  // How far the objects have been carried (world units).
  TWorldPoint Moved() const { return moved_; }

 private:
  void Follow(TEditor& e, const TEditorMouse& m);
  void Drop(TEditor& e);

  std::vector<std::unique_ptr<TBauteil>> objects_;
  TWorldRect bounds_{};      // outer bounds where the objects lie
  TWorldPoint origin_{0, 0};  // world point of their centre
  TWorldPoint moved_{0, 0};
};

// Picks a point for the symbol placement: a press of either button takes the
// snapped point, which a red disc marks; the mode stays.
class TPointTool : public TTool {
 public:
  bool Serves(TEditMode m) const override { return m == emPoint; }
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  void PaintOverlay(const TEditor& e, Canvas& c) const override;
};
