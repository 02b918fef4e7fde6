// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-file list and its settings section.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/IniFile.h"
#include "document/RecentFiles.h"

namespace {

TEST(RecentFiles, KeepsFourMostRecentFirstAndRewritesTheSection) {
  QTemporaryDir dir;
  IniFile ini(dir.filePath("Designer.INI").toStdString());
  RecentFiles r;
  for (const char* f : {"/p/A.fpl", "/p/b.fpl", "/p/c.fpl", "/p/d.fpl"}) r.Add(f, ini);
  r.Add("/p/b.fpl", ini);  // moves up, no second entry
  EXPECT_EQ(r.Entries(), (std::vector<std::string>{"/p/b.fpl", "/p/d.fpl", "/p/c.fpl", "/p/A.fpl"}));
  r.Add("/p/e.fpl", ini);  // a fifth distinct file drops the oldest
  EXPECT_EQ(r.Entries(), (std::vector<std::string>{"/p/e.fpl", "/p/b.fpl", "/p/d.fpl", "/p/c.fpl"}));
  EXPECT_EQ(ini.ReadSection("MRU"), (std::vector<std::string>{"MRU0", "MRU1", "MRU2", "MRU3"}));
  EXPECT_EQ(ini.ReadString("MRU", "MRU3", ""), "/p/c.fpl");

  // After a restart the same entries come back in the same order; a stray
  // fifth key is not read.
  ini.WriteString("MRU", "MRU4", "/p/zzz.fpl");
  IniFile again(dir.filePath("Designer.INI").toStdString());
  RecentFiles loaded;
  loaded.Load(again);
  EXPECT_EQ(loaded.Entries(), r.Entries());
}

TEST(RecentFiles, LoadSkipsGapsAndKeepsTheCase) {
  QTemporaryDir dir;
  IniFile ini(dir.filePath("Designer.INI").toStdString());
  ini.WriteString("MRU", "MRU0", "/Home/Panel.FPL");
  ini.WriteString("MRU", "MRU2", "/home/other.fpl");
  RecentFiles r;
  r.Load(ini);
  EXPECT_EQ(r.Entries(), (std::vector<std::string>{"/Home/Panel.FPL", "/home/other.fpl"}));
}

}  // namespace
