// SPDX-License-Identifier: GPL-3.0-or-later
// TTextTool: the resting tool of emText. A left press places a text at the
// snapped point: the text dialog asks for it (AskText), OK adds it as one
// undo step, selects it and ends the mode, Cancel leaves the panel as it was.
// While the dialog is open the new text shows at its place.
#pragma once

#include <memory>

#include "document/CreateTools.h"

class TTextLabel;

class TTextTool : public TCreateTool {
 public:
  TTextTool();
  ~TTextTool() override;
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return pending_ != nullptr; }

 protected:
  void PaintFeedback(const TEditor& e, Canvas& c) const override;

 private:
  std::unique_ptr<TTextLabel> pending_;  // the text while its dialog is open
};
