// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/SavedSets.h"

void TSavedRows::Fill() {
  rows_.clear();
  for (std::size_t i = 0; i < SetCount(); ++i)
    if (Shown(i)) rows_.push_back(int(i));
  selected_ = -1;
}

bool TSavedRows::Select(int row) {
  if (row < 0 || row >= Count()) return false;
  selected_ = row;
  return true;
}

bool TSavedRows::DeleteSelected() {
  if (!CanDelete()) return false;
  const int row = selected_;
  EraseSet(SetOf(row));
  Fill();
  if (Count() > 0) selected_ = std::min(row, Count() - 1);
  return true;
}

bool TSavedRows::Swap(int row, int other) {
  SwapSets(SetOf(row), SetOf(other));
  selected_ = other;
  return true;
}

void TSavedRows::SelectFirstSet() {
  for (int r = 0; r < Count(); ++r)
    if (SetOf(r) == 0) {
      selected_ = r;
      BeginRename(r);
    }
}

void TSavedRows::BeginRename(int row) {
  if (row < 0 || row >= Count()) return;
  renameRow_ = row;
  renameOld_ = RowName(row);
}

void TSavedRows::CommitRename(const std::string& text) {
  if (!Renaming()) return;
  SetName(SetOf(renameRow_), text);
  renameRow_ = -1;
  renameOld_.clear();
}
