// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-file list of the File menu: at most four names, most recent
// first, kept in the settings section "MRU" as "MRU0" ... "MRU3".
#pragma once

#include <string>
#include <vector>

class IniFile;

class RecentFiles {
 public:
  static constexpr int MaxEntries = 4;
  static constexpr const char* Section = "MRU";

  // Reads the keys for positions 3, 2, 1, 0 in this order, each present one
  // going on top, so position 0 ends first.
  void Load(const IniFile& ini);
  // Puts `path` on top (an existing entry moves up), drops the oldest beyond
  // four, and rewrites the section. Names keep their case: Linux paths are
  // case-sensitive.
  void Add(const std::string& path, IniFile& ini);
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  void PutOnTop(const std::string& path);
  std::vector<std::string> entries_;
};
