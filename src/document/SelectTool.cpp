// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/SelectTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/EditCommands.h"
#include "document/Frontplatte.h"
#include "document/SpatialIndex.h"
#include "foundation/Texts.h"
#include "document/View.h"

namespace {
constexpr Text3 txDragPoint{"Drag & drop point...", "Drag & drop point...", "Point Drag & drop..."};

bool Near(TBauteil& b, TWorldPoint w, Extended grow) {
  TWorldRect r = b.GetBounds();
  NormalizeRect(r);
  return w.X >= r.Left - grow && w.X <= r.Right + grow && w.Y >= r.Top - grow && w.Y <= r.Bottom + grow;
}

// The topmost object under the device point: the selected ones first (last
// selected first), then every object from the top of the paint order.
TBauteil* HitSelected(TPlatine& p, TPoint device, Canvas& c) {
  for (auto it = p.Markierte.rbegin(); it != p.Markierte.rend(); ++it)
    if ((*it)->HitTest(device, c)) return *it;
  return nullptr;
}

// A node of a selected object under the device point (last selected first).
TKnoten* NodeUnder(TPlatine& p, TPoint device, Canvas& c, TBauteil*& owner) {
  for (auto it = p.Markierte.rbegin(); it != p.Markierte.rend(); ++it)
    if (TKnoten* k = (*it)->NodeAt(device, c)) {
      owner = *it;
      return k;
    }
  return nullptr;
}

TBauteil* HitAny(TPlatine& p, TPoint device, Canvas& c) {
  return TopmostHit(p, device, c, [](TBauteil&) { return true; });
}

bool NearAny(TPlatine& p, TWorldPoint w) {
  return std::any_of(p.Bauteile.begin(), p.Bauteile.end(),
                     [&](const auto& b) { return Near(*b, w, TSelectTool::NearDistance); });
}
}  // namespace

// ---- press ---------------------------------------------------------------------

void TSelectTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  TPlatine& p = *e.Panel();
  if (m.Button == TMouseButton::mbRight) {
    if (!Busy()) e.FirePopupRequest();
    return;
  }
  if (m.Button != TMouseButton::mbLeft || Busy()) return;
  // A double click on the only selected object opens its dialog; the press
  // that belongs to it starts no drag.
  if ((m.Shift & ssDouble) && p.SelectionCount() == 1) {
    EditSelectedProperties(e);
    return;
  }

  if (std::optional<TSizer> s = FrameOf(e)) {
    if (const int h = s->HandleAt(m.World)) {
      StartHandle(e, *s, h, m);
      return;
    }
  }
  TBauteil* owner = nullptr;
  if (TKnoten* k = NodeUnder(p, e.View()->ClientToDevice(m.Control), e.MeasureCanvas(), owner)) {
    StartNode(e, owner, k);
    return;
  }
  if (NearAny(p, m.World)) {
    Canvas& c = e.MeasureCanvas();
    const TPoint device = e.View()->ClientToDevice(m.Control);
    if (TBauteil* hit = HitSelected(p, device, c)) {
      if (m.ShiftHeld()) {
        p.SetSelected(hit, false);
        p.UpdateSizer();
        e.FireBtMarkieren();
        e.OverlayChanged();
        return;
      }
      // A click on the selection switches between sizing and rotating handles.
      if (e.EditMode() == emStandard) e.SetEditMode(emDrehen);
      else if (e.EditMode() == emDrehen) e.SetEditMode(emStandard);
      StartMove(e, m);
      return;
    }
    if (TBauteil* hit = HitAny(p, device, c)) {
      if (m.ShiftHeld()) {
        p.SetSelected(hit, !hit->IsMarkiert());
        p.UpdateSizer();
        e.FireBtMarkieren();
        e.OverlayChanged();
        return;
      }
      p.DeselectAll();
      p.SetSelected(hit, true);
      p.UpdateSizer();
      e.FireBtMarkieren();
      StartMove(e, m);
      return;
    }
  }
  if (!m.ShiftHeld()) p.DeselectAll();
  StartBand(e, m);
}

void TSelectTool::StartMove(TEditor& e, const TEditorMouse& m) {
  state_ = State::Moving;
  dragMeasured_ = false;
  dragOrigin_ = m.Control;
  moved_ = {0, 0};
  images_.clear();
  e.SetCursor(TEditorCursor::Hidden);
  e.OverlayChanged();
}

void TSelectTool::StartNode(TEditor& e, TBauteil* obj, TKnoten* node) {
  state_ = State::Node;
  nodeObj_ = obj;
  node_ = node;
  nodeAt_ = *node;
  nodeMoved_ = false;
  images_.clear();
  e.ShowStatus(Tr(txDragPoint), "");
}

void TSelectTool::StartBand(TEditor& e, const TEditorMouse& m) {
  state_ = State::Band;
  bandStart_ = bandCorner_ = m.Control;
  e.OverlayChanged();
}

// ---- move ----------------------------------------------------------------------

void TSelectTool::MouseMove(TEditor& e, const TEditorMouse& m) {
  switch (state_) {
    case State::Idle:
      TrackMouse(e, m);
      break;
    case State::Band: {
      const TPoint corner = e.WorldToClient(m.Snapped);
      if (corner.X != bandCorner_.X || corner.Y != bandCorner_.Y) {
        bandCorner_ = corner;
        e.OverlayChanged();
      }
      e.ShowPositionStatus(m.Snapped);
      break;
    }
    case State::Moving:
      DragTo(e, m);
      break;
    case State::Node:
      DragNode(e, m);
      break;
    case State::Handle:
      DragHandle(e, m);
      break;
  }
}

// ---- handles -----------------------------------------------------------------

std::optional<TSizer> TSelectTool::FrameOf(const TEditor& e) {
  TPlatine& p = *e.Panel();
  if (!p.HasSelection() || !p.SelectionShown) return std::nullopt;
  return TSizer(p.SelectionCoreBounds(true), p.SelectionBounds(true), std::max(1, Round(350 / e.Zoom())));
}

void TSelectTool::StartHandle(TEditor& e, const TSizer& s, int handle, const TEditorMouse& m) {
  TPlatine& p = *e.Panel();
  state_ = State::Handle;
  sizer_ = s;
  handle_ = handle;
  startRect_ = rect_ = s.Frame();
  turned_ = 0;
  prevAngle_ = TSizer::SnapAngle(DirectionAngle(s.Centre(), m.Snapped), e.AngleStep * Pi / 180, m.Snapping);
  // The centre RotateSelection turns about: the only object's own, else the selection's.
  turnCentre_ = p.SelectionCount() == 1 ? p.Markierte.front()->GetCenter() : RectCenter(p.SelectionBounds(true));
  images_.clear();
  e.OverlayChanged();
}

void TSelectTool::DragHandle(TEditor& e, const TEditorMouse& m) {
  TPlatine& p = *e.Panel();
  if (e.EditMode() == emDrehen) {
    const Extended a = TSizer::SnapAngle(DirectionAngle(sizer_->Centre(), m.Snapped), e.AngleStep * Pi / 180, m.Snapping);
    const Extended step = sizer_->AllowedTurn(a - prevAngle_, 30000);
    if (step == 0) return;
    sizer_->Turn(step);
    prevAngle_ = a;
    if (images_.empty()) MakeImages(p, nullptr);
    for (auto& img : images_) img->Rotate(turnCentre_, step);
    turned_ += step;
  } else {
    const Extended minSize = 3 * 50 / e.Zoom();  // three pixels
    const TWorldRect n = TSizer::Sized(rect_, handle_, m.Snapped, (m.Shift & ssCtrl) != 0, {p.Breite, p.Hoehe}, minSize);
    if (n.Left == rect_.Left && n.Top == rect_.Top && n.Right == rect_.Right && n.Bottom == rect_.Bottom) return;
    if (images_.empty()) MakeImages(p, nullptr);
    for (auto& img : images_) img->FitToRect(rect_, n);
    rect_ = n;
  }
  const TWorldRect f = sizer_->Frame();
  const Extended w = e.EditMode() == emDrehen ? f.Right - f.Left : rect_.Right - rect_.Left;
  const Extended h = e.EditMode() == emDrehen ? f.Bottom - f.Top : rect_.Bottom - rect_.Top;
  const TPanelView& v = *e.View();
  e.ShowStatus(FormatLength(p.Einheit(), false, w / WorldUnitsPerMm, h / WorldUnitsPerMm, v.InvertX, v.InvertY), "");
  e.OverlayChanged();
}

void TSelectTool::EndHandle(TEditor& e) {
  TPlatine& p = *e.Panel();
  state_ = State::Idle;
  const bool changed = !images_.empty();
  images_.clear();
  sizer_.reset();
  p.ShowSelection();
  if (changed && e.EditMode() == emDrehen) p.RotateSelection(turned_ * 180 / Pi);
  else if (changed) p.FitSelection(startRect_, rect_);
  if (p.SelectionCount() == 1) e.FireBtMarkieren();
  e.OverlayChanged();
}

void TSelectTool::MakeImages(TPlatine& p, const TBauteil* except) {
  for (TBauteil* sel : p.Markierte) {
    if (sel == except) continue;
    std::unique_ptr<TBauteil> img = CloneBauteil(*sel);
    if (!img) continue;
    img->SetUmrissFlag(sel->UmrissFlag);
    img->SetXORFlag(true);
    images_.push_back(std::move(img));
  }
  p.HideSelection();
}

void TSelectTool::DragNode(TEditor& e, const TEditorMouse& m) {
  if (m.Snapped.X == nodeAt_.X && m.Snapped.Y == nodeAt_.Y) return;
  // The first change: the selection leaves the picture; the other selected
  // objects show as XOR images, the dragged one with its node at the mouse.
  if (!nodeMoved_) MakeImages(*e.Panel(), nodeObj_);
  nodeMoved_ = true;
  nodeAt_ = m.Snapped;
  e.OverlayChanged();
}

TWorldRect MoveRangeOf(const TBauteilList& objs) {
  TWorldRect range{-1e30L, -1e30L, 1e30L, 1e30L};  // min dx, min dy, max dx, max dy
  for (TBauteil* b : objs) {
    const TWorldRect r = b->GetMoveRange();
    range.Left = std::max(range.Left, r.Left);
    range.Top = std::max(range.Top, r.Top);
    range.Right = std::min(range.Right, r.Right);
    range.Bottom = std::min(range.Bottom, r.Bottom);
  }
  return range;
}

TWorldPoint DragStep(const TPlatine& p, const TBauteilList& objs, TWorldRect bounds, TWorldPoint moved, TWorldPoint d,
                     bool snapping) {
  return DragStep(p, MoveRangeOf(objs), bounds, moved, d, snapping);
}

TWorldPoint DragStep(const TPlatine& p, TWorldRect range, TWorldRect bounds, TWorldPoint moved, TWorldPoint d,
                     bool snapping) {
  if (snapping) {
    const Extended pitch = p.Fangraster;
    d = {Round64(d.X / pitch) * pitch, Round64(d.Y / pitch) * pitch};
  }
  TWorldPoint step{d.X - moved.X, d.Y - moved.Y};

  // Every object keeps within its move range (taken where the objects stand
  // now, `moved` away from where they lie), and no step exceeds the panel size.
  step.X = std::min(std::max(step.X, std::max(-p.Breite, range.Left - moved.X)), std::min(p.Breite, range.Right - moved.X));
  step.Y = std::min(std::max(step.Y, std::max(-p.Hoehe, range.Top - moved.Y)), std::min(p.Hoehe, range.Bottom - moved.Y));
  // The outer bounds stay on the panel.
  const TWorldRect b{bounds.Left + moved.X, bounds.Top + moved.Y, bounds.Right + moved.X, bounds.Bottom + moved.Y};
  if (b.Left + step.X < 0) step.X -= b.Left + step.X;
  if (b.Top + step.Y < 0) step.Y -= b.Top + step.Y;
  if (b.Right + step.X > p.Breite) step.X -= b.Right + step.X - p.Breite;
  if (b.Bottom + step.Y > p.Hoehe) step.Y -= b.Bottom + step.Y - p.Hoehe;
  return step;
}

void PaintXorImages(Canvas& c, const std::vector<std::unique_ptr<TBauteil>>& images, TWorldPoint offset) {
  const TMapping view = c.Mapping();
  TMapping shifted = view;
  // The images lie where the objects are; the window origin carries them
  // to where the drag has taken them.
  shifted.WindowOrg.X -= Round(offset.X);
  shifted.WindowOrg.Y -= Round(offset.Y);
  c.SetMapping(shifted);
  // Images outside the visible area cost nothing (a large selection is
  // mostly off screen at a high zoom).
  const TRect box = c.ClipRect();
  const Extended margin = 2 + std::max(std::llabs(std::int64_t(box.Right) - box.Left),
                                       std::llabs(std::int64_t(box.Bottom) - box.Top)) / 100.0L;
  const Extended l = std::min(box.Left, box.Right) - margin, r = std::max(box.Left, box.Right) + margin;
  const Extended t = std::min(box.Top, box.Bottom) - margin, b = std::max(box.Top, box.Bottom) + margin;
  for (const auto& img : images) {
    TWorldRect pb = img->GetPaintBounds();
    NormalizeRect(pb);
    if (pb.Right < l || pb.Left > r || pb.Bottom < t || pb.Top > b) continue;
    c.Pen.Mode = TPenMode::Xor;
    img->Paint(c);
  }
  c.Pen.Mode = TPenMode::Copy;
  c.SetMapping(view);
}

void TSelectTool::DragTo(TEditor& e, const TEditorMouse& m) {
  TPlatine& p = *e.Panel();
  if (!p.HasSelection()) return;
  const TWorldPoint from = e.ClientToWorld(dragOrigin_);
  // The objects lie where they are until the release: their move range and
  // bounds are measured once for the drag.
  if (!dragMeasured_) {
    dragMeasured_ = true;
    dragRange_ = MoveRangeOf(p.Markierte);
    dragBounds_ = p.SelectionBounds(true);
  }
  const TWorldPoint step =
      DragStep(p, dragRange_, dragBounds_, moved_, {m.World.X - from.X, m.World.Y - from.Y}, m.Snapping);
  if (step.X == 0 && step.Y == 0) return;

  // The first real step: the selection leaves the panel picture and its XOR
  // image follows the mouse instead.
  if (images_.empty()) MakeImages(p, nullptr);
  moved_ = {moved_.X + step.X, moved_.Y + step.Y};
  e.OverlayChanged();
  e.ShowDeltaStatus(moved_);
}

// ---- release --------------------------------------------------------------------

void TSelectTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  TPlatine& p = *e.Panel();
  if (m.Button != TMouseButton::mbLeft) return;
  switch (state_) {
    case State::Idle:
      break;
    case State::Band: {
      state_ = State::Idle;
      const TRect r{std::min(bandStart_.X, bandCorner_.X), std::min(bandStart_.Y, bandCorner_.Y),
                    std::max(bandStart_.X, bandCorner_.X), std::max(bandStart_.Y, bandCorner_.Y)};
      if (r.Right - r.Left > MinBandPixels && r.Bottom - r.Top > MinBandPixels) e.View()->SelectInRect(r, m.ShiftHeld());
      e.OverlayChanged();
      break;
    }
    case State::Moving:
      DragTo(e, m);
      EndDrag(e);
      TrackMouse(e, m);
      break;
    case State::Handle:
      DragHandle(e, m);
      EndHandle(e);
      TrackMouse(e, m);
      break;
    case State::Node: {
      DragNode(e, m);
      state_ = State::Idle;
      images_.clear();
      p.ShowSelection();
      if (nodeMoved_) {
        TChangeScope change(p);
        *node_ = nodeAt_;
      }
      nodeObj_ = nullptr;
      node_ = nullptr;
      e.OverlayChanged();
      TrackMouse(e, m);
      break;
    }
  }
  p.UpdateSizer();
}

void TSelectTool::EndDrag(TEditor& e) {
  TPlatine& p = *e.Panel();
  state_ = State::Idle;
  e.SetCursor(TEditorCursor::Default);
  const bool moved = !images_.empty() && (moved_.X != 0 || moved_.Y != 0);
  images_.clear();
  p.ShowSelection();
  if (moved) p.MoveSelection(moved_);
  moved_ = {0, 0};
  e.OverlayChanged();
}

void TSelectTool::Cancel(TEditor& e) {
  if (state_ == State::Idle) return;
  state_ = State::Idle;
  images_.clear();
  moved_ = {0, 0};
  nodeObj_ = nullptr;
  node_ = nullptr;
  sizer_.reset();
  if (e.Panel()) e.Panel()->ShowSelection();
  e.SetCursor(TEditorCursor::Default);
  e.OverlayChanged();
}

// ---- hover ----------------------------------------------------------------------

void TSelectTool::TrackMouse(TEditor& e, const TEditorMouse& m) {
  TPlatine& p = *e.Panel();
  TEditorCursor cursor = TEditorCursor::Default;
  TBauteil* over = nullptr;
  if (std::optional<TSizer> s = FrameOf(e)) {
    if (const int h = s->HandleAt(m.World)) {
      static constexpr TEditorCursor kByHandle[8] = {
          TEditorCursor::SizeNWSE,     TEditorCursor::SizeNESW,     TEditorCursor::SizeNWSE,
          TEditorCursor::SizeNESW,     TEditorCursor::SizeVertical, TEditorCursor::SizeVertical,
          TEditorCursor::SizeHorizontal, TEditorCursor::SizeHorizontal};
      e.SetCursor(e.EditMode() == emDrehen ? TEditorCursor::Rotate : kByHandle[h - 1]);
      return;
    }
  }
  TBauteil* owner = nullptr;
  const TKnoten* node = NodeUnder(p, e.View()->ClientToDevice(m.Control), e.MeasureCanvas(), owner);
  // The node menu acts on the node last found under the mouse.
  e.SetNodeAtCursor(owner, node);
  if (node) {
    e.SetCursor(TEditorCursor::Node);
    return;
  }
  if (NearAny(p, m.World)) {
    Canvas& c = e.MeasureCanvas();
    const TPoint device = e.View()->ClientToDevice(m.Control);
    over = HitSelected(p, device, c);
    if (over) cursor = TEditorCursor::Hand;
    else if ((over = HitAny(p, device, c))) cursor = TEditorCursor::Finger;
  }
  e.SetCursor(m.ShiftHeld() ? TEditorCursor::Default : cursor);
  if (!over) {
    e.ShowPositionStatus(m.Snapped);
    return;
  }
  std::string one = over->GetTypeName(), two = over->GetInfoText();
  if (one != p.StatusZeile1 || two != p.StatusZeile2) e.ShowStatus(one, two);
}

// ---- overlay --------------------------------------------------------------------

void TSelectTool::PaintOverlay(const TEditor& e, Canvas& c) const {
  if (state_ == State::Moving) {
    PaintXorImages(c, images_, moved_);
    return;
  }
  if (state_ == State::Node || state_ == State::Handle) {
    for (const auto& img : images_) {
      c.Pen.Mode = TPenMode::Xor;
      img->Paint(c);
    }
    if (state_ == State::Node && nodeMoved_) nodeObj_->PaintDragFeedback(c, node_, nodeAt_);
    c.Pen.Mode = TPenMode::Copy;
    return;
  }
  if (state_ == State::Band) {
    e.PaintBand(c, bandStart_, bandCorner_);
    return;
  }
  PaintFrame(e, c);
}

// The selection frame: eight handles just outside the selection's outer
// bounds, squares for sizing and circles for rotating.
void TSelectTool::PaintFrame(const TEditor& e, Canvas& c) const {
  const std::optional<TSizer> s = FrameOf(e);
  if (!s) return;
  const TSizer::Handles handles = s->HandleRects();
  const TColor fill = e.View()->MarkerColor();
  c.Pen = TPen{TColor(fill ^ 0xFFFFFF), 2, TPenStyle::Solid, TPenMode::Xor};
  c.Brush = TBrush{fill, bsSolid};
  const bool round = e.EditMode() == emDrehen;
  for (const TRect& h : handles) {
    if (round) c.Ellipse(h.Left, h.Top, h.Right, h.Bottom);
    else c.Rectangle(h.Left, h.Top, h.Right, h.Bottom);
  }
  c.Pen.Mode = TPenMode::Copy;
}
