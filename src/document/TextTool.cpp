// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TextTool.h"

#include "document/Frontplatte.h"
#include "document/TextModel.h"
#include "document/View.h"
#include "objects/Bt_Text.h"

TTextTool::TTextTool() : TCreateTool(emText, TEditorCursor::StiftText) {}
TTextTool::~TTextTool() = default;

void TTextTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  if (m.Button != TMouseButton::mbLeft || pending_ || !e.Panel()) return;
  TPlatine& p = *e.Panel();
  pending_ = NewTextAt(p, m.Snapped, e.View() && e.View()->UmrissModus());
  pending_->SetEinheit(p.Einheit());
  e.OverlayChanged();
  std::string text = TextDialogEntry(*pending_);
  // The dialog runs an event loop: a gesture cancelled meanwhile (another
  // mode, the panel replaced) drops the pending text, and nothing is placed.
  const bool ok = AskText(text);
  std::unique_ptr<TTextLabel> t = std::move(pending_);
  e.OverlayChanged();
  if (!ok || !t || e.Panel() != &p) return;
  AddNewText(p, std::move(t), text);
  e.EndCreation();
}

void TTextTool::PaintFeedback(const TEditor&, Canvas& c) const {
  if (pending_) pending_->Paint(c);
}

void TTextTool::Cancel(TEditor& e) {
  pending_.reset();
  e.OverlayChanged();
}
