// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Undo.h"

#include "document/Frontplatte.h"

void TUndoStack::Push(std::unique_ptr<TBackupStream> step) {
  if (!step) return;
  while (undo_.size() >= MaxUndo) undo_.erase(undo_.begin());
  undo_.push_back(std::move(step));
  redo_.clear();
}

void TUndoStack::DropNewest() {
  if (!undo_.empty()) undo_.pop_back();
}

std::unique_ptr<TBackupStream> TUndoStack::StepBack(std::unique_ptr<TBackupStream> current) {
  if (undo_.empty()) return nullptr;
  std::unique_ptr<TBackupStream> step = std::move(undo_.back());
  undo_.pop_back();
  if (current) redo_.push_back(std::move(current));
  return step;
}

std::unique_ptr<TBackupStream> TUndoStack::StepForward(std::unique_ptr<TBackupStream> current) {
  if (redo_.empty()) return nullptr;
  std::unique_ptr<TBackupStream> step = std::move(redo_.back());
  redo_.pop_back();
  if (current) {
    // Only undone steps are redone, so this stays within the limit; the check
    // keeps it there should that ever change.
    while (undo_.size() >= MaxUndo) undo_.erase(undo_.begin());
    undo_.push_back(std::move(current));
  }
  return step;
}

void TUndoStack::Clear() {
  undo_.clear();
  redo_.clear();
}

TChangeScope::TChangeScope(TPlatine& panel) : panel_(panel), outermost_(panel.changeDepth_ == 0) {
  if (outermost_) {
    panel_.pendingStep_ = panel_.MakeSnapshot();
    panel_.innerChanged_ = false;
  }
  ++panel_.changeDepth_;
}

TChangeScope::~TChangeScope() {
  --panel_.changeDepth_;
  // Whatever the scope did to the objects, the spatial grid is built anew.
  panel_.ObjectsChanged();
  // Commands change the selection: its kept shapes go (each object also
  // checks its inputs before it uses one, which covers every other path).
  for (TBauteil* b : panel_.Markierte) b->DropShapeCache();
  if (!outermost_) {
    if (!cancelled_) panel_.innerChanged_ = true;
    return;
  }
  std::unique_ptr<TBackupStream> step = std::move(panel_.pendingStep_);
  if (cancelled_ && !panel_.innerChanged_) return;
  panel_.CommitChange(std::move(step));
}
