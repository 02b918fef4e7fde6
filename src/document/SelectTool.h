// SPDX-License-Identifier: GPL-3.0-or-later
// TSelectTool: the resting tool of emStandard and emDrehen. A click selects
// the topmost object under the mouse (a group through any of its members),
// Shift+click toggles one object, a press beside the objects opens a rubber
// band that selects what it touches, a press on an object drags the
// selection by whole grid steps, and a press on a node of a selected line or
// polygon drags that node to the snapped mouse point. The frame's handles
// size the selection (emStandard) or turn it (emDrehen).
//
// During a drag the objects stay where they are: the panel hides them and the
// overlay draws XOR images of them at the dragged offset (or the object with
// its dragged node where the mouse is). The release moves them in one step
// (one undo step); Escape simply forgets the offset.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "document/Editor.h"
#include "document/XSizer.h"
#include "objects/Bauteil.h"

// The step objects dragged `moved` away from where they lie may take towards
// the drag vector `d` (snapped to whole grid pitches while snapping): each
// object stays within its GetMoveRange, no step exceeds the panel size, and
// their outer bounds (`bounds`, where they lie) stay on the panel.
TWorldPoint DragStep(const TPlatine& p, const TBauteilList& objs, TWorldRect bounds, TWorldPoint moved, TWorldPoint d,
                     bool snapping);
// The same with the objects' combined move range (MoveRangeOf) measured before.
TWorldPoint DragStep(const TPlatine& p, TWorldRect range, TWorldRect bounds, TWorldPoint moved, TWorldPoint d,
                     bool snapping);
// The tightest GetMoveRange of the objects (min dx, min dy, max dx, max dy).
TWorldRect MoveRangeOf(const TBauteilList& objs);
// Paints XOR images of objects `offset` away from where they lie.
void PaintXorImages(Canvas& c, const std::vector<std::unique_ptr<TBauteil>>& images, TWorldPoint offset);

class TSelectTool : public TTool {
 public:
  bool Serves(TEditMode m) const override { return m == emStandard || m == emDrehen; }
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
  void MouseMove(TEditor& e, const TEditorMouse& m) override;
  void PaintOverlay(const TEditor& e, Canvas& c) const override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return state_ != State::Idle; }

  // A band narrower or lower than this (pixels) selects nothing.
  static constexpr int MinBandPixels = 5;
  // How far from an object's bounds a press still counts as near it (world units).
  static constexpr Extended NearDistance = 200;

  // The offset the dragged selection has reached (world units).
  TWorldPoint Moved() const { return moved_; }
  bool Moving() const { return state_ == State::Moving; }
  bool Banding() const { return state_ == State::Band; }
  bool DraggingNode() const { return state_ == State::Node; }
  bool DraggingHandle() const { return state_ == State::Handle; }
  // The selection frame as it is now (none without a shown selection).
  static std::optional<TSizer> FrameOf(const TEditor& e);
  // Rubber band corners in control pixels.
  TPoint BandStart() const { return bandStart_; }
  TPoint BandCorner() const { return bandCorner_; }

 private:
  enum class State { Idle, Moving, Band, Node, Handle };
  void StartMove(TEditor& e, const TEditorMouse& m);
  void StartBand(TEditor& e, const TEditorMouse& m);
  void StartNode(TEditor& e, TBauteil* obj, TKnoten* node);
  void DragNode(TEditor& e, const TEditorMouse& m);
  void MakeImages(TPlatine& p, const TBauteil* except);
  void StartHandle(TEditor& e, const TSizer& s, int handle, const TEditorMouse& m);
  void DragHandle(TEditor& e, const TEditorMouse& m);
  void EndHandle(TEditor& e);
  void DragTo(TEditor& e, const TEditorMouse& m);
  void EndDrag(TEditor& e);
  void TrackMouse(TEditor& e, const TEditorMouse& m);
  void PaintFrame(const TEditor& e, Canvas& c) const;

  State state_ = State::Idle;
  TPoint dragOrigin_{0, 0};  // control pixel of the press
  TWorldPoint moved_{0, 0};
  // Move range and outer bounds of the selection where it lies, measured at
  // the drag's first move.
  bool dragMeasured_ = false;
  TWorldRect dragRange_{}, dragBounds_{};
  // XOR images of the selection, made when the drag first moves.
  std::vector<std::unique_ptr<TBauteil>> images_;
  TPoint bandStart_{0, 0}, bandCorner_{0, 0};
  // Node drag: the selected object, its node and where the node is dragged to.
  TBauteil* nodeObj_ = nullptr;
  TKnoten* node_ = nullptr;
  TWorldPoint nodeAt_{0, 0};
  bool nodeMoved_ = false;
  // Handle drag: the frame, the handle, the rectangle at the press and now,
  // and for turning the angle of the previous step, the total and the centre.
  std::optional<TSizer> sizer_;
  int handle_ = 0;
  TWorldRect startRect_{}, rect_{};
  Extended prevAngle_ = 0, turned_ = 0;
  TWorldPoint turnCentre_{0, 0};
};
