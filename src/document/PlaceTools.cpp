// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PlaceTools.h"

#include <algorithm>

#include "document/Frontplatte.h"
#include "document/SelectTool.h"
#include "document/Undo.h"
#include "document/View.h"

// ---- paste -----------------------------------------------------------------------

void TPasteTool::Carry(TEditor& e, std::vector<std::unique_ptr<TBauteil>> objects) {
  objects_ = std::move(objects);
  moved_ = {0, 0};
  bool first = true;
  for (auto& o : objects_) {
    o->SetXORFlag(true);
    TWorldRect b = o->GetBounds();
    NormalizeRect(b);
    if (first) bounds_ = b;
    else bounds_ = {std::min(bounds_.Left, b.Left), std::min(bounds_.Top, b.Top), std::max(bounds_.Right, b.Right),
                    std::max(bounds_.Bottom, b.Bottom)};
    first = false;
  }
  origin_ = RectCenter(bounds_);
  e.SetCursor(TEditorCursor::Hand);
  e.OverlayChanged();
}

void TPasteTool::Follow(TEditor& e, const TEditorMouse& m) {
  if (objects_.empty()) return;
  TBauteilList list;
  for (auto& o : objects_) list.push_back(o.get());
  const TWorldPoint step =
      DragStep(*e.Panel(), list, bounds_, moved_, {m.World.X - origin_.X, m.World.Y - origin_.Y}, m.Snapping);
  if (step.X == 0 && step.Y == 0) return;
  moved_ = {moved_.X + step.X, moved_.Y + step.Y};
  e.OverlayChanged();
  e.ShowDeltaStatus(moved_);
}

void TPasteTool::MouseMove(TEditor& e, const TEditorMouse& m) { Follow(e, m); }

void TPasteTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbMiddle) return;
  if (m.Button == TMouseButton::mbLeft && !objects_.empty()) {
    Follow(e, m);
    Drop(e);
    return;
  }
  // Right button (or a release with nothing carried): the paste is called off.
  Cancel(e);
  e.Panel()->OnNeuesBauteil(*e.Panel());
  e.SetEditMode(emStandard);
}

bool TPasteTool::Key(TEditor& e, TEditorKey k, TShiftState) {
  if (k != TEditorKey::Escape) return false;
  Cancel(e);
  e.SetEditMode(emStandard);
  return true;
}

void TPasteTool::Drop(TEditor& e) {
  TPlatine& p = *e.Panel();
  std::vector<std::unique_ptr<TBauteil>> objects;
  objects.swap(objects_);
  {
    TChangeScope change(p);
    p.DeselectAll();
    for (auto& o : objects) {
      o->SetXORFlag(false);
      if (moved_.X != 0 || moved_.Y != 0) o->MoveBy(moved_);
      p.SetSelected(p.AddObject(std::move(o)), true);
    }
  }
  moved_ = {0, 0};
  p.UpdateSizer();
  p.OnNeuesBauteil(p);
  e.SetCursor(TEditorCursor::Default);
  e.SetEditMode(emStandard);
  e.FireBtMarkieren();
}

void TPasteTool::Cancel(TEditor& e) {
  if (objects_.empty()) return;
  objects_.clear();
  moved_ = {0, 0};
  e.SetCursor(TEditorCursor::Default);
  e.OverlayChanged();
}

void TPasteTool::PaintOverlay(const TEditor&, Canvas& c) const { PaintXorImages(c, objects_, moved_); }

// ---- point ------------------------------------------------------------------------

void TPointTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbMiddle) return;
  e.Panel()->Merkpunkt = m.Snapped;
  e.OverlayChanged();
}

void TPointTool::PaintOverlay(const TEditor& e, Canvas& c) const {
  const TWorldPoint w = e.Panel()->Merkpunkt;
  const TPoint m = RoundPoint({std::clamp<Extended>(w.X, -1e8L, 1e8L), std::clamp<Extended>(w.Y, -1e8L, 1e8L)});
  const int h = Round(400 / e.Zoom()) / 2;
  c.Pen = TPen{clRed, 0, TPenStyle::Solid, TPenMode::Copy};
  c.Brush = TBrush{clRed, bsSolid};
  c.Ellipse(m.X - h, m.Y - h, m.X + h, m.Y + h);
}
