// SPDX-License-Identifier: GPL-3.0-or-later
// The list rules the pen and fill boxes share for their saved sets: which
// sets the list shows (all, or those a filter accepts), the selected row, the
// row renamed in place, moving a row and deleting one. Rows are indices into
// the shared vector of sets, so moving or deleting changes the saved list.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/IniFile.h"

// The rows over the sets, whatever their type: what the list widgets of the
// boxes work with.
class TSavedRows {
 public:
  virtual ~TSavedRows() = default;

  // Rows from the sets, in list order; no row is selected after a refill.
  void Fill();
  int Count() const { return int(rows_.size()); }
  const std::string& RowName(int row) const { return NameOf(SetOf(row)); }
  int Selected() const { return selected_; }
  void ClearSelection() { selected_ = -1; }
  bool Select(int row);

  // The selection stays on its row, or goes to the new last row when the last one went.
  bool DeleteSelected();
  bool MoveUp() { return CanMoveUp() && Swap(selected_, selected_ - 1); }
  bool MoveDown() { return CanMoveDown() && Swap(selected_, selected_ + 1); }

  void BeginRename(int row);
  bool Renaming() const { return renameRow_ >= 0; }
  int RenameRow() const { return renameRow_; }
  const std::string& RenameOldName() const { return renameOld_; }
  // Enter or leaving the field: the text becomes the set's name.
  void CommitRename(const std::string& text);
  // Escape: the old name is stored.
  void CancelRename() { CommitRename(renameOld_); }

  bool CanAdd() const { return !Renaming(); }
  bool CanDelete() const { return !Renaming() && selected_ >= 0; }
  bool CanMoveUp() const { return !Renaming() && selected_ > 0; }
  bool CanMoveDown() const { return !Renaming() && selected_ >= 0 && selected_ + 1 < Count(); }

 protected:
  std::size_t SetOf(int row) const { return std::size_t(rows_[std::size_t(row)]); }
  // After the set at index 0 was inserted: its row is selected and opened for renaming.
  void SelectFirstSet();

  virtual std::size_t SetCount() const = 0;
  virtual bool Shown(std::size_t set) const = 0;
  virtual const std::string& NameOf(std::size_t set) const = 0;
  virtual void SetName(std::size_t set, const std::string& name) = 0;
  virtual void SwapSets(std::size_t a, std::size_t b) = 0;
  virtual void EraseSet(std::size_t set) = 0;

 private:
  bool Swap(int row, int other);
  std::vector<int> rows_;
  int selected_ = -1;
  int renameRow_ = -1;
  std::string renameOld_;
};

// The rows over a shared vector of sets of type T, named by `name`.
template <class T>
class TSavedSetList : public TSavedRows {
 public:
  TSavedSetList(std::vector<T>& sets, std::string T::*name) : Sets(sets), name_(name) { Fill(); }

  std::vector<T>& Sets;
  // The sets the rows show; every set when empty.
  std::function<bool(const T&)> Shows;

  const T& RowSet(int row) const { return Sets[SetOf(row)]; }
  // `set` goes first into the saved list; its row is selected and opened for renaming.
  void InsertFront(const T& set) {
    Sets.insert(Sets.begin(), set);
    Fill();
    SelectFirstSet();
  }

 protected:
  std::size_t SetCount() const override { return Sets.size(); }
  bool Shown(std::size_t i) const override { return !Shows || Shows(Sets[i]); }
  const std::string& NameOf(std::size_t i) const override { return Sets[i].*name_; }
  void SetName(std::size_t i, const std::string& name) override { Sets[i].*name_ = name; }
  void SwapSets(std::size_t a, std::size_t b) override { std::swap(Sets[a], Sets[b]); }
  void EraseSet(std::size_t i) override { Sets.erase(Sets.begin() + std::ptrdiff_t(i)); }

 private:
  std::string T::*name_;
};

// Section `countSection` key "Anzahl", then sections `prefix` + 0, 1, ...,
// each read by `read(ini, section)`. Every set costs a section of the file, so
// a count beyond the file's sections is a lie.
template <class T, class Read>
std::vector<T> ReadSavedSets(const IniFile& ini, const std::string& countSection, const std::string& prefix,
                             Read read) {
  std::vector<T> sets;
  const int n = std::clamp(ini.ReadInteger(countSection, "Anzahl", 0), 0, int(ini.ReadSections().size()));
  for (int i = 0; i < n; ++i) sets.push_back(read(ini, prefix + std::to_string(i)));
  return sets;
}

// "Anzahl" and every set in list order (older sections past the end go), in
// one write of the file; `progress`
// hears round(i / (count + 1) * 100) before set i. False when the file could
// not be written.
template <class T, class Write>
bool WriteSavedSets(IniFile& ini, const std::string& countSection, const std::string& prefix,
                    const std::vector<T>& sets, Write write, const std::function<void(int)>& progress) {
  ini.BeginUpdate();
  const int n = int(sets.size());
  ini.WriteInteger(countSection, "Anzahl", n);
  for (int i = 0; i < n; ++i) {
    if (progress) progress(Round(Extended(i) / (n + 1) * 100));
    write(ini, prefix + std::to_string(i), sets[std::size_t(i)]);
  }
  // Sets deleted since the last write would come back with a longer list.
  for (int i = n; ini.SectionExists(prefix + std::to_string(i)); ++i) ini.EraseSection(prefix + std::to_string(i));
  return ini.EndUpdate();
}
