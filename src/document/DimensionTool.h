// SPDX-License-Identifier: GPL-3.0-or-later
// emBemassung: a dimension in three button releases. The first places both
// measured points, the second fixes the second one (the line point follows
// their midpoint meanwhile), the third the line's offset. A right release drops
// the unfinished dimension. Like the other creating tools it holds the object
// until it is finished, so a finished dimension is one undo step and a
// dropped one leaves no trace.
#pragma once

#include <memory>

#include "document/CreateTools.h"

class TBemassung;

class TDimensionTool : public TCreateTool {
 public:
  TDimensionTool();
  ~TDimensionTool() override;
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return obj_ != nullptr; }
  // The dimension under construction (null before the first click) and its phase:
  // 1 the second point follows, 2 the line point follows.
  const TBemassung* Drawn() const { return obj_.get(); }
  int Phase() const { return phase_; }

 protected:
  void Follow(TEditor& e, const TEditorMouse& m) override;
  void PaintFeedback(const TEditor& e, Canvas& c) const override;

 private:
  std::unique_ptr<TBemassung> obj_;
  int phase_ = 0;
};
