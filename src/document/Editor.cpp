// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Editor.h"

#include <algorithm>

#include "document/Frontplatte.h"
#include "document/View.h"
#include "objects/Bt_Linie.h"

TEditor::Dispatch::~Dispatch() {
  if (--e_.dispatching_ != 0) return;
  e_.retired_.clear();
  // Undo and redo wait while a gesture is under way.
  if (e_.panel_) e_.panel_->SetBusy(e_.Busy());
}

TEditor::TEditor(TPanelView* view) {
  stack_.push_back(MakeModeTool(mode_));
  SetView(view);
}

TEditor::~TEditor() {
  // Tools may touch the panel when they leave; the panel outlives its views.
  while (!stack_.empty()) {
    stack_.back()->Leave(*this);
    stack_.pop_back();
  }
  if (panel_) panel_->SetBusy(false);
}

void TEditor::SetView(TPanelView* v) {
  if (v == view_) return;
  {
    Dispatch d(*this);
    ResetStack();
  }
  replaced_.Disconnect();
  if (panel_ && (!v || &v->Panel() != panel_)) panel_->SetBusy(false);
  view_ = v;
  panel_ = v ? &v->Panel() : nullptr;
  // After undo or redo every object is new: no gesture may go on with the old ones.
  if (panel_) replaced_ = panel_->OnPanelReplaced.Subscribe([this](TPlatine&) { Reset(); });
  SetCursor(TEditorCursor::Default);
  OverlayChanged();
}

void TEditor::ResetStack() {
  while (stack_.size() > 1) PopTool();
  stack_.back()->Cancel(*this);
}

void TEditor::Reset() {
  Dispatch d(*this);
  ResetStack();
  nodeObj_ = nullptr;
  nodeIndex_ = -1;
  scrollDir_ = 0;
  SetCursor(TEditorCursor::Default);
  OverlayChanged();
}

// ---- input ---------------------------------------------------------------

void TEditor::SetSnap(TShiftState s) {
  if (view_) view_->SnapActive = !(s & ssShift) && mode_ != emZoom;
}

TEditorMouse TEditor::MakeMouse(TMouseButton b, TShiftState s, TPoint control) const {
  TEditorMouse m;
  m.Button = b;
  m.Shift = s;
  m.Control = control;
  if (!panel_) return m;
  m.World = ClientToWorld(control);
  m.Snapping = view_->SnapActive;
  m.Snapped = view_->MouseToWorld(control);
  return m;
}

void TEditor::MouseDown(TMouseButton b, TShiftState s, TPoint control) {
  if (!panel_) return;
  Dispatch d(*this);
  SetSnap(s);
  ActiveTool().MouseDown(*this, MakeMouse(b, s, control));
  if (!ActiveTool().Busy()) scrollDir_ = 0;
  FireMyClick();
}

void TEditor::MouseUp(TMouseButton b, TShiftState s, TPoint control) {
  if (!panel_) return;
  Dispatch d(*this);
  SetSnap(s);
  ActiveTool().MouseUp(*this, MakeMouse(b, s, control));
  if (!ActiveTool().Busy()) scrollDir_ = 0;
  FireMyClick();
}

void TEditor::MouseMove(TShiftState s, TPoint control) {
  if (!panel_) return;
  Dispatch d(*this);
  SetSnap(s);
  panel_->OnMyMouseMove(*panel_, s, control.X, control.Y);
  lastShift_ = s;
  UpdateAutoScroll(control);
  // While the view scrolls by itself the timer moves the gesture on.
  if (scrollDir_ != 0) return;
  ActiveTool().MouseMove(*this, MakeMouse(TMouseButton::mbLeft, s, control));
}

void TEditor::UpdateAutoScroll(TPoint control) {
  lastDevice_ = view_->ClientToDevice(control);
  scrollDir_ = 0;
  const TPanelView& v = *view_;
  // A view without an area (nothing shows it) has no edges.
  if (!ActiveTool().Busy() || v.ClientWidth <= 0 || v.ClientHeight <= 0) return;
  const TPoint p = lastDevice_;
  // Later tests win: top beats bottom beats left beats right.
  if (p.X >= v.ClientWidth - EdgePixels && v.ScrollX < v.ControlWidth() - v.ClientWidth - 4) scrollDir_ = 4;
  if (p.X <= EdgePixels && v.ScrollX > 0) scrollDir_ = 3;
  if (p.Y >= v.ClientHeight - EdgePixels && v.ScrollY < v.ControlHeight() - v.ClientHeight - 4) scrollDir_ = 2;
  if (p.Y <= EdgePixels && v.ScrollY > 0) scrollDir_ = 1;
}

void TEditor::ScrollStep() {
  TPanelView& v = *view_;
  const bool vertical = scrollDir_ == 1 || scrollDir_ == 2;
  const int n = std::max(1, (vertical ? v.ClientHeight : v.ClientWidth) / 10) / 10;
  const int by = (n + 1) * 10 * ((scrollDir_ == 1 || scrollDir_ == 3) ? -1 : 1);
  if (vertical) v.ScrollY = std::clamp(v.ScrollY + by, 0, std::max(0, v.ControlHeight() - v.ClientHeight));
  else v.ScrollX = std::clamp(v.ScrollX + by, 0, std::max(0, v.ControlWidth() - v.ClientWidth));
  v.OnChange(v);
  // The mouse stayed where it was on the screen; the panel moved under it.
  const TPoint control{lastDevice_.X + v.ScrollX, lastDevice_.Y + v.ScrollY};
  SetSnap(lastShift_);
  ActiveTool().MouseMove(*this, MakeMouse(TMouseButton::mbLeft, lastShift_, control));
  UpdateAutoScroll(control);
  OverlayChanged();
}

bool TEditor::Key(TEditorKey k, TShiftState s) {
  if (!panel_) return false;
  Dispatch d(*this);
  if (ActiveTool().Key(*this, k, s)) return true;
  if (k == TEditorKey::Escape && Busy()) {
    Cancel();
    return true;
  }
  if (Busy()) return false;
  // Keys of the drawing area whatever the tool: arrows nudge the selection by
  // the snap pitch (with Shift by 0.1 mm), Delete removes it in the select modes.
  const Extended step = (s & ssShift) ? 5 : panel_->Fangraster;
  TWorldPoint by{0, 0};
  switch (k) {
    case TEditorKey::Left: by.X = -step; break;
    case TEditorKey::Right: by.X = step; break;
    case TEditorKey::Up: by.Y = -step; break;
    case TEditorKey::Down: by.Y = step; break;
    case TEditorKey::Delete:
      if ((mode_ != emStandard && mode_ != emDrehen) || !panel_->CanDeleteSelection()) return false;
      panel_->DeleteSelected();
      OverlayChanged();
      return true;
    default: return false;
  }
  if (!panel_->HasSelection()) return false;
  panel_->MoveSelection(by);
  OverlayChanged();
  FireMyClick();
  return true;
}

void TEditor::Tick() {
  if (!panel_) return;
  Dispatch d(*this);
  if (scrollDir_ != 0 && !ActiveTool().Busy()) scrollDir_ = 0;
  if (scrollDir_ != 0) ScrollStep();
  ActiveTool().Tick(*this);
}

void TEditor::Cancel() {
  Dispatch d(*this);
  scrollDir_ = 0;
  ActiveTool().Cancel(*this);
  SetCursor(TEditorCursor::Default);
  OverlayChanged();
}

bool TEditor::Busy() const {
  for (const auto& t : stack_)
    if (t->Busy()) return true;
  return false;
}

void TEditor::PaintOverlay(Canvas& c) const {
  if (!panel_) return;
  CanvasStateSaver keep(c);
  for (const auto& t : stack_) {
    ApplyViewMapping(c);
    t->PaintOverlay(*this, c);
  }
}

// ---- tool stack ------------------------------------------------------------

void TEditor::PushTool(std::unique_ptr<TTool> t) {
  if (!t) return;
  Dispatch d(*this);
  stack_.back()->Leave(*this);
  stack_.push_back(std::move(t));
  stack_.back()->Enter(*this);
  OverlayChanged();
}

void TEditor::PopTool() {
  if (stack_.size() <= 1) return;
  Dispatch d(*this);
  stack_.back()->Leave(*this);
  retired_.push_back(std::move(stack_.back()));
  stack_.pop_back();
  stack_.back()->Enter(*this);
  OverlayChanged();
}

// ---- mode ------------------------------------------------------------------

void TEditor::SetEditMode(TEditMode m) {
  Dispatch d(*this);
  prevMode_ = mode_;
  mode_ = m;
  const bool keepsSelection = m == emZoom || m == emStandard || m == emPaste || m == emDrehen;
  if (!stack_.front()->Serves(m)) {
    ResetStack();
    stack_.front()->Leave(*this);
    retired_.push_back(std::move(stack_.front()));
    stack_.front() = MakeModeTool(m);
    SetCursor(TEditorCursor::Default);
    stack_.front()->Enter(*this);
  }
  if (panel_) {
    if (!keepsSelection) panel_->DeselectAll();
    panel_->UpdateSizer();
  }
  OverlayChanged();
  OnModeChange();
}

void TEditor::EndCreation() {
  if (!panel_) return;
  Dispatch d(*this);
  scrollDir_ = 0;
  if (TBauteil* b = panel_->InArbeit) {
    panel_->InArbeit = nullptr;
    if (panel_->IndexOf(b) >= 0) {
      panel_->SetSelected(b, true);
      panel_->InvalidateObject(b);
    }
  }
  if (mode_ != emZoom && mode_ != emDrehen) SetEditMode(emStandard);
  else if (panel_) panel_->UpdateSizer();
  SetCursor(TEditorCursor::Default);
  FireBtMarkieren();
  OverlayChanged();
}

// ---- node menu ---------------------------------------------------------------

void TEditor::SetNodeAtCursor(TBauteil* obj, const TKnoten* node) {
  nodeObj_ = nullptr;
  nodeIndex_ = -1;
  auto* line = dynamic_cast<TLinie*>(obj);
  if (!line || !node) return;
  nodeIndex_ = line->IndexOf(node);
  if (nodeIndex_ >= 0) nodeObj_ = obj;
}

TBauteil* TEditor::NodeObject() const {
  if (!panel_ || !nodeObj_) return nullptr;
  // Only a selected object can have been under the mouse with its nodes; one
  // deleted or replaced since is no longer in the selection.
  const auto& sel = panel_->Markierte;
  if (std::find(sel.begin(), sel.end(), nodeObj_) == sel.end()) return nullptr;
  auto* line = dynamic_cast<TLinie*>(nodeObj_);
  return line && nodeIndex_ < line->NodeCount() ? nodeObj_ : nullptr;
}

bool TEditor::CanDeleteNodeAtCursor() const {
  TBauteil* b = NodeObject();
  return b && b->CanDeleteNode();
}

bool TEditor::DeleteNodeAtCursor() {
  if (!CanDeleteNodeAtCursor() || Busy()) return false;
  auto& line = static_cast<TLinie&>(*nodeObj_);
  {
    TChangeScope change(*panel_);
    panel_->InvalidateObject(&line);
    line.DeleteNode(&line.Node(nodeIndex_));
  }
  nodeObj_ = nullptr;
  nodeIndex_ = -1;
  panel_->UpdateSizer();
  OverlayChanged();
  return true;
}

bool TEditor::InsertNodeAtCursor() {
  if (!CanInsertNodeAtCursor() || Busy()) return false;
  auto& line = static_cast<TLinie&>(*nodeObj_);
  {
    TChangeScope change(*panel_);
    const int before = line.NodeCount();
    line.InsertNode(&line.Node(nodeIndex_));
    // At the node limit the object refuses (and beeps): no step.
    if (line.NodeCount() == before) change.Cancel();
  }
  panel_->UpdateSizer();
  OverlayChanged();
  return true;
}

// ---- shared services ---------------------------------------------------------

void TEditor::SetCursor(TEditorCursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  OnCursorChange();
}

void TEditor::ShowStatus(const std::string& line1, const std::string& line2) {
  if (!panel_) return;
  panel_->StatusZeile1 = line1;
  panel_->StatusZeile2 = line2;
  FireMyClick();
}

void TEditor::FireMyClick() {
  if (panel_) panel_->OnMyClick(*panel_);
}

void TEditor::FireBtMarkieren() {
  if (panel_) panel_->OnBtMarkieren(*panel_);
}

void TEditor::FirePopupRequest() {
  if (panel_) panel_->OnPopupRequest(*panel_);
}

void TEditor::FireNeuesBauteil() {
  if (panel_) panel_->OnNeuesBauteil(*panel_);
}

namespace {
std::string Length(const TPanelView& v, Extended world, bool vertical) {
  return FormatLength(v.Panel().Einheit(), true, world / WorldUnitsPerMm, vertical ? 1 : 0, v.InvertX, v.InvertY);
}
}  // namespace

void TEditor::ShowPositionStatus(TWorldPoint snapped) {
  if (!panel_) return;
  const std::string one = "X = " + Length(*view_, snapped.X - panel_->Ursprung.X, false);
  const std::string two = "Y = " + Length(*view_, snapped.Y - panel_->Ursprung.Y, true);
  if (one != panel_->StatusZeile1 || two != panel_->StatusZeile2) ShowStatus(one, two);
}

void TEditor::PaintBand(Canvas& c, TPoint a, TPoint b) const {
  const TPoint scroll{view_->ScrollX, view_->ScrollY};
  const TMapping keep = c.Mapping();
  c.SetMapping(TMapping{});
  c.Pen = TPen{clBlue, 2, TPenStyle::Solid, TPenMode::NotXor};
  c.Brush.Style = bsClear;
  const int l = std::min(a.X, b.X) - scroll.X, t = std::min(a.Y, b.Y) - scroll.Y;
  const int r = std::max(a.X, b.X) - scroll.X, bottom = std::max(a.Y, b.Y) - scroll.Y;
  c.Rectangle(l - 1, t - 1, r + 2, bottom + 2);
  c.Pen.Mode = TPenMode::Copy;
  c.SetMapping(keep);
}

void TEditor::ShowDeltaStatus(TWorldPoint d) {
  if (!panel_) return;
  ShowStatus("dx = " + Length(*view_, d.X, false), "dy = " + Length(*view_, d.Y, true));
}

// ---- mapping ---------------------------------------------------------------------

TWorldPoint TEditor::ClientToWorld(TPoint control) const { return view_->ClientToWorld(control); }
TPoint TEditor::WorldToClient(TWorldPoint w) const { return view_->WorldToClient(w); }
void TEditor::ApplyViewMapping(Canvas& c) const { view_->ApplyViewMapping(c); }
double TEditor::Zoom() const { return view_->Zoom(); }
Canvas& TEditor::MeasureCanvas() const { return view_->MeasureCanvas(); }
