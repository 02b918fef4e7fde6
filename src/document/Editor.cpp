// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Editor.h"

#include "document/Frontplatte.h"
#include "document/View.h"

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
  FireMyClick();
}

void TEditor::MouseUp(TMouseButton b, TShiftState s, TPoint control) {
  if (!panel_) return;
  Dispatch d(*this);
  SetSnap(s);
  ActiveTool().MouseUp(*this, MakeMouse(b, s, control));
  FireMyClick();
}

void TEditor::MouseMove(TShiftState s, TPoint control) {
  if (!panel_) return;
  Dispatch d(*this);
  SetSnap(s);
  panel_->OnMyMouseMove(*panel_, s, control.X, control.Y);
  ActiveTool().MouseMove(*this, MakeMouse(TMouseButton::mbLeft, s, control));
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
  ActiveTool().Tick(*this);
}

void TEditor::Cancel() {
  Dispatch d(*this);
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
    stack_.front()->Enter(*this);
  }
  if (panel_) {
    if (!keepsSelection) panel_->DeselectAll();
    panel_->UpdateSizer();
  }
  OverlayChanged();
  OnModeChange();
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

// ---- mapping ---------------------------------------------------------------------

TWorldPoint TEditor::ClientToWorld(TPoint control) const { return view_->ClientToWorld(control); }
TPoint TEditor::WorldToClient(TWorldPoint w) const { return view_->WorldToClient(w); }
void TEditor::ApplyViewMapping(Canvas& c) const { view_->ApplyViewMapping(c); }
double TEditor::Zoom() const { return view_->Zoom(); }
Canvas& TEditor::MeasureCanvas() const { return view_->MeasureCanvas(); }
