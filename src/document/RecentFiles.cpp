// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/RecentFiles.h"

#include <algorithm>

#include "foundation/IniFile.h"

void RecentFiles::PutOnTop(const std::string& path) {
  std::erase(entries_, path);
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > std::size_t(MaxEntries)) entries_.resize(MaxEntries);
}

void RecentFiles::Load(const IniFile& ini) {
  entries_.clear();
  for (int i = MaxEntries - 1; i >= 0; --i) {
    const std::string key = "MRU" + std::to_string(i);
    if (!ini.ValueExists(Section, key)) continue;
    const std::string path = ini.ReadString(Section, key, "");
    if (!path.empty()) PutOnTop(path);
  }
}

void RecentFiles::Add(const std::string& path, IniFile& ini) {
  if (path.empty()) return;
  PutOnTop(path);
  ini.EraseSection(Section);
  for (std::size_t i = 0; i < entries_.size(); ++i) ini.WriteString(Section, "MRU" + std::to_string(i), entries_[i]);
}
