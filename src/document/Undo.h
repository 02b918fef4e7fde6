// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of one panel. A step is a whole-panel snapshot (the panel
// record in a TBackupStream), taken before the change; undo puts the current
// state on the redo list and restores the newest step, redo the reverse.
//
// Every change reaches the undo list through TChangeScope:
//
//   TChangeScope scope(panel);   // snapshot of the panel as it is now
//   ... change the panel ...
//   if (nothingChanged) scope.Cancel();
//
// When the outermost scope on a panel ends uncancelled, the snapshot becomes
// one undo step (the redo list is dropped), the panel is marked modified,
// OnModified fires once and the panel is invalidated once. Scopes opened
// inside it (a command calling another) add nothing: one user action, one step.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "document/BackupStream.h"

class TPlatine;

// The two snapshot lists of a panel, newest last. Undo keeps at most MaxUndo
// steps; redo has no limit of its own (it only ever holds undone steps).
class TUndoStack {
 public:
  static constexpr std::size_t MaxUndo = 25;

  // A new step: the oldest goes beyond MaxUndo, and undone steps cannot be redone.
  void Push(std::unique_ptr<TBackupStream> step);
  // Forgets the newest step (an operation that recorded one and was then called off).
  void DropNewest();
  // Undo: `current` goes onto the redo list; returns the newest undo step,
  // which leaves the list. Null (and `current` dropped) when there is none.
  std::unique_ptr<TBackupStream> StepBack(std::unique_ptr<TBackupStream> current);
  // Redo: the same with the lists exchanged.
  std::unique_ptr<TBackupStream> StepForward(std::unique_ptr<TBackupStream> current);
  void Clear();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  // Newest step of each list, or null.
  const TBackupStream* NewestUndo() const { return undo_.empty() ? nullptr : undo_.back().get(); }
  const TBackupStream* NewestRedo() const { return redo_.empty() ? nullptr : redo_.back().get(); }

 private:
  std::vector<std::unique_ptr<TBackupStream>> undo_, redo_;
};

// One change of a panel; see the file comment. Not copyable or movable: it
// lives on the stack of the code that changes the panel, or in a
// std::optional of a tool that holds one across a drag.
class TChangeScope {
 public:
  explicit TChangeScope(TPlatine& panel);
  ~TChangeScope();
  TChangeScope(const TChangeScope&) = delete;
  TChangeScope& operator=(const TChangeScope&) = delete;

  // Nothing changed after all: the outermost scope records no step, leaves
  // both lists and the modified flag as they were and notifies no one. The
  // caller must not have changed the panel (or must have put it back). In an
  // inner scope it only says that this part changed nothing.
  void Cancel() { cancelled_ = true; }

 private:
  TPlatine& panel_;
  bool outermost_;
  bool cancelled_ = false;
};
