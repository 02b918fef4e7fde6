// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TextTool.h"

#include <algorithm>

#include "document/Frontplatte.h"
#include "document/TextModel.h"
#include "document/View.h"
#include "objects/Bt_Text.h"

TTextTool::TTextTool() = default;
TTextTool::~TTextTool() = default;

void TTextTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  if (m.Button != TMouseButton::mbLeft || pending_ || !e.Panel()) return;
  TPlatine& p = *e.Panel();
  const bool outline = e.View() && e.View()->UmrissModus();
  pending_ = NewTextAt(p, m.Snapped, outline);
  crossShown_ = false;
  e.OverlayChanged();
  std::string text = TextDialogEntry(*pending_);
  // The dialog runs an event loop: a gesture cancelled meanwhile (another
  // mode, the panel replaced) drops the pending text, and nothing is placed.
  const bool ok = AskText(text);
  std::unique_ptr<TTextLabel> t = std::move(pending_);
  e.OverlayChanged();
  if (ok && t && e.Panel() == &p) AddNewText(p, std::move(t), text);
}

void TTextTool::MouseMove(TEditor& e, const TEditorMouse& m) {
  if (crossShown_ && cross_ == m.Snapped) return;
  cross_ = m.Snapped;
  crossShown_ = true;
  e.OverlayChanged();
}

void TTextTool::PaintOverlay(const TEditor& e, Canvas& c) const {
  if (pending_) {
    pending_->Paint(c);
    return;
  }
  if (!crossShown_ || !e.View()) return;
  const TRect box = c.ClipRect();
  const TPoint at = RoundPoint({std::clamp<Extended>(cross_.X, -1e8L, 1e8L), std::clamp<Extended>(cross_.Y, -1e8L, 1e8L)});
  c.Pen = TPen{e.View()->MarkerColor(), 0, TPenStyle::Solid, TPenMode::Copy};
  c.MoveTo(box.Left, at.Y);
  c.LineTo(box.Right, at.Y);
  c.MoveTo(at.X, box.Top);
  c.LineTo(at.X, box.Bottom);
}

void TTextTool::Cancel(TEditor& e) {
  pending_.reset();
  crossShown_ = false;
  e.OverlayChanged();
}
