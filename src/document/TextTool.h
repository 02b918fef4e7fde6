// SPDX-License-Identifier: GPL-3.0-or-later
// TTextTool: the resting tool of emText. A left press places a text at the
// snapped point: the text dialog asks for it (AskText), OK adds it as one
// undo step and selects it, Cancel leaves the panel as it was. Moves show a
// cross-hair; while the dialog is open the new text shows at its place.
#pragma once

#include <memory>

#include "document/Editor.h"

class TTextLabel;

class TTextTool : public TTool {
 public:
  TTextTool();
  ~TTextTool() override;
  bool Serves(TEditMode m) const override { return m == emText; }
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  void MouseMove(TEditor& e, const TEditorMouse& m) override;
  void PaintOverlay(const TEditor& e, Canvas& c) const override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return pending_ != nullptr; }

 private:
  TWorldPoint cross_{0, 0};
  bool crossShown_ = false;
  std::unique_ptr<TTextLabel> pending_;  // the text while its dialog is open
};
