// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CreateTools.h"

#include <algorithm>
#include <cmath>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Polygon.h"
#include "objects/bt_Bitmap.h"

namespace {
// The rubber line's and the cross-hair's colour.
TColor RubberColor() { return XorColor(clBlue, clSilver); }

// A world point kept within what the canvas's integer mapping can take.
TPoint OverlayPoint(TWorldPoint w) {
  // A coordinate of 3e9 becomes 1e8 before it is rounded, so the line still leaves the view on
  // that side.
  return RoundPoint({std::clamp<Extended>(w.X, -1e8L, 1e8L), std::clamp<Extended>(w.Y, -1e8L, 1e8L)});
}
}  // namespace

// ---- shared ---------------------------------------------------------------------

void TCreateTool::TakePoint(TEditor& e, TWorldPoint p) {
  // An unmoved snapped point asks for no repaint. hasAt_ is tested first so that a first point at
  // 0,0, the initial value of at_, still counts as new.
  if (hasAt_ && p.X == at_.X && p.Y == at_.Y) return;
  at_ = p;
  hasAt_ = true;
  e.OverlayChanged();
}

void TCreateTool::MouseMove(TEditor& e, const TEditorMouse& m) {
  // Follow runs even when the snapped point is unchanged, and by then Point() already gives the
  // new position.
  TakePoint(e, m.Snapped);
  Follow(e, m);
}

bool TCreateTool::Key(TEditor& e, TEditorKey k, TShiftState) {
  if (k != TEditorKey::Escape) return false;
  // During a gesture the first Escape drops it and keeps the mode; a second one then ends the
  // mode.
  if (Busy()) e.Cancel();
  else e.EndCreation();
  return true;
}

void TCreateTool::PaintOverlay(const TEditor& e, Canvas& c) const {
  // The feedback is in world terms, so it is painted before the mapping is replaced for the
  // cross-hair.
  PaintFeedback(e, c);
  if (!hasAt_) return;
  // The cross-hair: one XOR line across the visible area each way.
  const TPanelView& v = *e.View();
  const TPoint d = v.ClientToDevice(e.WorldToClient(at_));
  const TMapping keep = c.Mapping();
  // With the plain mapping the cross-hair is drawn in device pixels, one pixel wide at any zoom.
  c.SetMapping(TMapping{});
  c.Pen = TPen{RubberColor(), 1, TPenStyle::Solid, TPenMode::Xor};
  c.MoveTo(-1, d.Y);
  c.LineTo(v.ClientWidth + 1, d.Y);
  c.MoveTo(d.X, -1);
  c.LineTo(d.X, v.ClientHeight + 1);
  // Pen mode and mapping go back, or whatever is painted next on this canvas would be XORed or
  // misplaced.
  c.Pen.Mode = TPenMode::Copy;
  c.SetMapping(keep);
}

void TCreateTool::TakeAttributes(const TEditor& e, TBauteil& b, bool penAndFill) {
  const TPlatine& p = *e.Panel();
  b.SetUmrissFlag(e.View()->UmrissModus());
  b.SetEinheit(p.Einheit());
  // Holes and pictures pass false: they get the outline flag and unit but no pen or fill set.
  if (!penAndFill) return;
  b.ApplyStiftParams(p.StiftParams);
  b.ApplyFuellparams(p.FuellParams);
}

TBauteil* TCreateTool::Commit(TEditor& e, std::unique_ptr<TBauteil> obj) {
  TPlatine& p = *e.Panel();
  // The scope lives until the return, so adding the object and setting InArbeit fall into one
  // change. The caller's pointer is empty afterwards; the returned one does not own.
  TChangeScope change(p);
  TBauteil* b = p.AddObject(std::move(obj));
  p.InArbeit = b;
  return b;
}

// ---- line and polygon ------------------------------------------------------------

TLineTool::TLineTool(bool polygon)
    : TCreateTool(polygon ? emPolygon : emLinie, TEditorCursor::Stift), polygon_(polygon) {}

// Defined here because the header only forward-declares TLinie, and unique_ptr needs the complete
// type to delete it.
TLineTool::~TLineTool() = default;

void TLineTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbRight || (m.Button == TMouseButton::mbLeft && (m.Shift & ssDouble))) {
    // The press of a double click ends at the node its first click set.
    Finish(e);
    return;
  }
  if (m.Button != TMouseButton::mbLeft) return;
  TakePoint(e, m.Snapped);
  if (!started_) {
    // The first press only records a point. With presses at A, B and C, A goes to from_, B creates
    // the object with nodes A and B, and C is appended.
    started_ = true;
    e.Panel()->DeselectAll();
  } else if (!obj_) {
    obj_ = polygon_ ? std::make_unique<TPolygon>() : std::make_unique<TLinie>();
    TakeAttributes(e, *obj_);
    obj_->AddNode(from_);
    obj_->AddNode(m.Snapped);
  } else if (!obj_->AddNode(m.Snapped)) {
    return;  // at the node limit (the object beeped)
  }
  // The rubber line restarts with zero length at the node just set. A node refused at the limit
  // returns earlier, so the line keeps starting at the last accepted one.
  from_ = to_ = m.Snapped;
  e.OverlayChanged();
}

void TLineTool::Follow(TEditor& e, const TEditorMouse& m) {
  if (!started_) {
    TCreateTool::Follow(e, m);
    return;
  }
  to_ = m.Snapped;
  // The deltas are signed: from (100, 50) to (70, 90) the status gets (-30, 40).
  e.ShowDeltaStatus({to_.X - from_.X, to_.Y - from_.Y});
}

void TLineTool::Finish(TEditor& e) {
  // Emptying obj_ and started_ first makes Busy() false before the editor is called, so a Cancel
  // from there finds nothing to drop.
  std::unique_ptr<TLinie> done = std::move(obj_);
  started_ = false;
  // After a single press there is no object yet, so the tool ends without a change to the panel.
  if (done) {
    // Closed before Commit, so the panel receives the polygon in its final state.
    if (polygon_) done->Geschlossen = true;
    Commit(e, std::move(done));
    e.FireNeuesBauteil();
  }
  e.EndCreation();
}

void TLineTool::Cancel(TEditor& e) {
  if (!started_) return;
  // from_ and to_ keep their old values; the next first press overwrites both.
  started_ = false;
  obj_.reset();
  e.OverlayChanged();
}

void TLineTool::PaintFeedback(const TEditor& e, Canvas& c) const {
  if (obj_) obj_->Paint(c);
  if (!started_) return;
  c.Pen = TPen{RubberColor(), e.Panel()->StiftParams.Breite, TPenStyle::Solid, TPenMode::Xor};
  const TPoint a = OverlayPoint(from_), b = OverlayPoint(to_);
  c.MoveTo(a.X, a.Y);
  c.LineTo(b.X, b.Y);
  c.Pen.Mode = TPenMode::Copy;
}

// ---- rectangle ------------------------------------------------------------------------

void TRectTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbRight) {
    // A right press drops the band; without one it ends the tool.
    if (band_) Cancel(e);
    else e.EndCreation();
    return;
  }
  if (m.Button != TMouseButton::mbLeft) return;
  TakePoint(e, m.Snapped);
  if (!band_) {
    band_ = true;
    from_ = to_ = m.Snapped;
    e.Panel()->DeselectAll();
    e.OverlayChanged();
    return;
  }
  to_ = m.Snapped;
  // The size is tested in client pixels, so the smallest rectangle in world units depends on the
  // zoom.
  const TPoint a = e.WorldToClient(from_), b = e.WorldToClient(to_);
  // Cleared before the size test: a band that is too small, such as that of a double click on one
  // spot, leaves the tool waiting for a new first corner.
  band_ = false;
  e.OverlayChanged();
  if (std::abs(a.X - b.X) < MinPixels || std::abs(a.Y - b.Y) < MinPixels) return;
  // Sorting makes the node order independent of the drag direction: corners (30, 10) and (10, 40)
  // give nodes (10, 10), (30, 10), (30, 40), (10, 40).
  const Extended l = std::min(from_.X, to_.X), r = std::max(from_.X, to_.X);
  const Extended t = std::min(from_.Y, to_.Y), bottom = std::max(from_.Y, to_.Y);
  auto rect = std::make_unique<TRechteck>();
  rect->Typ = 4;
  TakeAttributes(e, *rect);
  for (TWorldPoint n : {TWorldPoint{l, t}, {r, t}, {r, bottom}, {l, bottom}}) rect->AddNode(n);
  Commit(e, std::move(rect));
  e.FireNeuesBauteil();
  e.EndCreation();
}

void TRectTool::Follow(TEditor& e, const TEditorMouse& m) {
  if (!band_) {
    TCreateTool::Follow(e, m);
    return;
  }
  to_ = m.Snapped;
  // Unlike the line's deltas these are absolute, the width and height of the band.
  e.ShowDeltaStatus({std::fabs(to_.X - from_.X), std::fabs(to_.Y - from_.Y)});
}

void TRectTool::Cancel(TEditor& e) {
  if (!band_) return;
  band_ = false;
  e.OverlayChanged();
}

void TRectTool::PaintFeedback(const TEditor& e, Canvas& c) const {
  if (!band_) return;
  c.Pen = TPen{RubberColor(), e.Panel()->StiftParams.Breite, TPenStyle::Solid, TPenMode::Xor};
  c.Brush.Style = bsClear;
  const TPoint a = OverlayPoint(from_), b = OverlayPoint(to_);
  // The added 1 keeps a band with equal corners from having zero width or height.
  c.Rectangle(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1);
  c.Pen.Mode = TPenMode::Copy;
}

// ---- circle --------------------------------------------------------------------------------

TCircleTool::TCircleTool() : TCreateTool(emKreis, TEditorCursor::StiftCirc) {}
TCircleTool::~TCircleTool() = default;

void TCircleTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbRight) {
    obj_.reset();
    e.EndCreation();
    return;
  }
  if (m.Button != TMouseButton::mbLeft) return;
  TakePoint(e, m.Snapped);
  if (!obj_) {
    e.Panel()->DeselectAll();
    obj_ = std::make_unique<TKreis>();
    TakeAttributes(e, *obj_);
    // Both points start at the centre, so the radius is zero until the mouse moves.
    obj_->Mittelpunkt = obj_->RandPunkt = m.Snapped;
    e.OverlayChanged();
    return;
  }
  // With a pen of 4, a click 8 units away gives radius 10; with a pen of 25 it gives 25.
  Extended r = Distance(obj_->Mittelpunkt, m.Snapped);
  // A circle is never thinner than its pen, and never below 0.2 mm.
  if (obj_->StiftBreite > r) r = obj_->StiftBreite;
  if (r < MinRadius) r = MinRadius;
  // The edge point is put straight to the right of the centre, whatever direction was clicked. It
  // must be set before the nodes are built.
  obj_->RandPunkt = {obj_->Mittelpunkt.X + r, obj_->Mittelpunkt.Y};
  obj_->BuildCircleNodes();
  Commit(e, std::move(obj_));
  e.FireNeuesBauteil();
  e.EndCreation();
}

void TCircleTool::Cancel(TEditor& e) {
  if (!obj_) return;
  obj_.reset();
  e.OverlayChanged();
}

void TCircleTool::PaintFeedback(const TEditor&, Canvas& c) const {
  // The address tells the object which of its points follows the mouse.
  if (obj_ && HasPoint()) obj_->PaintDragFeedback(c, &obj_->RandPunkt, Point());
}

// ---- arc ---------------------------------------------------------------------------------------

TArcTool::TArcTool() : TCreateTool(emBogen, TEditorCursor::Default) {}
TArcTool::~TArcTool() = default;

void TArcTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbRight) {
    // phase_ may keep its value here: Phase() reports 0 without an object, and the next centre
    // sets it to 1.
    if (obj_) obj_.reset();
    else e.FireNeuesBauteil();
    e.EndCreation();
    return;
  }
  if (m.Button != TMouseButton::mbLeft) return;
  TakePoint(e, m.Snapped);
  if (!obj_) {
    obj_ = std::make_unique<TBogen>();
    TakeAttributes(e, *obj_);
    obj_->Mittelpunkt = obj_->RadiusPunkt = obj_->StartPunkt = obj_->EndPunkt = m.Snapped;
    phase_ = 1;
    e.OverlayChanged();
    return;
  }
  if (phase_ == 1) {
    // The phase stays 1 after the beep, so the next release can give the radius again.
    if (Distance(obj_->Mittelpunkt, m.Snapped) <= 0.001L) {
      AppPrompts().Beep();
      return;
    }
    obj_->PlaceDragPoint(&obj_->RadiusPunkt, m.Snapped);
    phase_ = 2;
    e.OverlayChanged();
    return;
  }
  obj_->PlaceDragPoint(&obj_->EndPunkt, m.Snapped);
  // Reset before Commit hands the arc over, so the tool is back in its starting state when the
  // editor is notified.
  phase_ = 0;
  Commit(e, std::move(obj_));
  e.FireNeuesBauteil();
  e.EndCreation();
}

void TArcTool::Cancel(TEditor& e) {
  if (!obj_) return;
  obj_.reset();
  phase_ = 0;
  e.OverlayChanged();
}

void TArcTool::PaintFeedback(const TEditor&, Canvas& c) const {
  if (!obj_ || !HasPoint()) return;
  obj_->PaintDragFeedback(c, phase_ == 1 ? &obj_->RadiusPunkt : &obj_->EndPunkt, Point());
}

// ---- drill hole ------------------------------------------------------------------------------

void TDrillTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbRight) {
    e.FireNeuesBauteil();
    e.EndCreation();
    return;
  }
  if (m.Button != TMouseButton::mbLeft) return;
  TPlatine& p = *e.Panel();
  p.DeselectAll();
  auto hole = std::make_unique<TBohrung>();
  // A hole takes no pen or fill, and its diameter starts from the last one confirmed.
  TakeAttributes(e, *hole, false);
  hole->Mittelpunkt = m.Snapped;
  hole->Durchmesser = p.BohrDurchmesser;
  // A cancelled dialog frees the hole: no step.
  if (e.EditProperties && !e.EditProperties(*hole)) return;
  // Read before the move, which empties hole. Setting 200 in the dialog makes 200 the start value
  // for the next hole.
  const Extended d = hole->Durchmesser;
  Commit(e, std::move(hole));
  p.BohrDurchmesser = d;
}

// ---- origin ------------------------------------------------------------------------------------

void TOriginTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  TPlatine& p = *e.Panel();
  if (m.Button == TMouseButton::mbLeft) {
    {
      TChangeScope change(p);
      // Choosing the present origin again cancels the scope, so it leaves no undo step.
      if (p.Ursprung.X == m.Snapped.X && p.Ursprung.Y == m.Snapped.Y) change.Cancel();
      p.Ursprung = m.Snapped;
    }
    // Runs after the inner block has closed the change scope, so the step is complete before the
    // panel is redrawn and listeners are told.
    p.InvalidateAll();
    p.OnChange(p);
  }
  e.EndCreation();
}

// ---- pictures ----------------------------------------------------------------------------------

TPictureTool::TPictureTool(TEditMode m) : TCreateTool(m, TEditorCursor::StiftBmp) {}
TPictureTool::~TPictureTool() = default;

void TPictureTool::Hold(std::unique_ptr<TBildRahmen> picture, TWorldPoint naturalSize) {
  pic_ = std::move(picture);
  natural_ = naturalSize;
}

TWorldPoint TPictureTool::PlacedSize(const TEditor& e) const {
  const TPlatine& p = *e.Panel();
  // A picture of 800 x 300 on a panel of 500 x 400 is halved once to 400 x 150, which keeps its
  // proportions. The limit of 64 ends the loop even for a panel of zero size.
  TWorldPoint s = natural_;
  // Halved together until it fits on the panel.
  for (int i = 0; i < 64 && (s.X > p.Breite || s.Y > p.Hoehe); ++i) s = {s.X / 2, s.Y / 2};
  return s;
}

void TPictureTool::PlaceAt(const TEditor& e, TWorldPoint bl) const {
  const TWorldPoint s = PlacedSize(e);
  // This runs on each mouse move, so the old corners must go before four new ones are added. Y
  // grows downwards: the top edge is at bl.Y - s.Y. pic_ must be set.
  pic_->ClearNodes();
  for (TWorldPoint n : {TWorldPoint{bl.X, bl.Y - s.Y}, {bl.X + s.X, bl.Y - s.Y}, {bl.X + s.X, bl.Y}, bl})
    pic_->AddNode(n);
}

void TPictureTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbRight) {
    pic_.reset();
    e.EndCreation();
    return;
  }
  if (m.Button != TMouseButton::mbLeft || !pic_) return;
  TakeAttributes(e, *pic_, false);
  // Placed again at the press itself, so the result does not rely on an earlier mouse move.
  PlaceAt(e, m.Snapped);
  Commit(e, std::move(pic_));
  e.FireNeuesBauteil();
  e.EndCreation();
}

bool TPictureTool::Key(TEditor& e, TEditorKey k, TShiftState) {
  if (k != TEditorKey::Escape) return false;
  // One Escape drops the picture and ends the mode, where the base class would need two: without a
  // picture a left press does nothing here.
  Cancel(e);
  e.EndCreation();
  return true;
}

void TPictureTool::Follow(TEditor& e, const TEditorMouse& m) {
  if (pic_) PlaceAt(e, m.Snapped);
  TCreateTool::Follow(e, m);
}

void TPictureTool::Cancel(TEditor& e) {
  if (!pic_) return;
  pic_.reset();
  e.OverlayChanged();
}

void TPictureTool::PaintFeedback(const TEditor&, Canvas& c) const {
  // Before the first mouse move the picture has not been given its corners, so it is not painted.
  if (pic_ && HasPoint()) pic_->Paint(c);
}

void PlacePicture(TEditor& e, std::unique_ptr<TBildRahmen> picture, TWorldPoint naturalSize) {
  // With no picture or no panel the mode stays as it is, and a picture passed in is freed on
  // return.
  if (!picture || !e.Panel()) return;
  const bool meta = std::string_view(picture->ClassName()) == "TMeta";
  // The mode is set first because ActiveTool must already be the picture tool. If it is not, the
  // cast gives null and the picture is freed.
  e.SetEditMode(meta ? emMeta : emBitmap);
  if (auto* tool = dynamic_cast<TPictureTool*>(&e.ActiveTool())) tool->Hold(std::move(picture), naturalSize);
}
