// SPDX-License-Identifier: GPL-3.0-or-later
// Autosave timing, the backup name and the settings it keeps.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/IniFile.h"
#include "document/Autosave.h"

namespace {

TEST(Autosave, BackupNameReplacesTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/Panel.fpl", "/home/u/Panel.BAK"},
      {"/home/u/my.front.panel.fpl", "/home/u/my.front.panel.BAK"},
      // Two versions of a project keep two backups.
      {"/home/u/a.v1.fpl", "/home/u/a.v1.BAK"},
      {"/home/u/a.v2.fpl", "/home/u/a.v2.BAK"},
      {"Panel.FPL", "Panel.BAK"},
      {"/home/u/noext", "/home/u/BAK"},
      {"/home/u.d/Panel", "/home/u.d/BAK"},  // a dot in the folder does not count
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(BackupFileName(in), out) << in;
}

TEST(Autosave, WritesAfterIntervallQuietMinutes) {
  TAutosave a;
  a.Intervall = 1;
  std::string seq;
  for (int i = 0; i < 6; ++i) seq += a.Tick() ? 'B' : '.';
  EXPECT_EQ(seq, ".B.B.B");  // every second minute
  a.Intervall = 3;
  a.Minutes = 0;
  seq.clear();
  for (int i = 0; i < 8; ++i) seq += a.Tick() ? 'B' : '.';
  EXPECT_EQ(seq, "...B...B");
  a.Aktiv = false;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(a.Tick());
}

TEST(Autosave, SettingsRoundTripWithDefaultsAndLimits) {
  QTemporaryDir dir;
  IniFile ini(dir.filePath("Designer.INI").toStdString());
  TAutosave a;
  a.Load(ini);
  EXPECT_TRUE(a.Aktiv);
  EXPECT_EQ(a.Intervall, 10);
  a.Aktiv = false;
  a.Intervall = 25;
  a.Store(ini);
  EXPECT_EQ(ini.ReadInteger("Backup", "Aktiv", -1), 0);
  TAutosave b;
  b.Load(ini);
  EXPECT_FALSE(b.Aktiv);
  EXPECT_EQ(b.Intervall, 25);
  ini.WriteInteger("Backup", "Intervall", 0);  // a hand-edited file
  b.Load(ini);
  EXPECT_EQ(b.Intervall, 1);
}

}  // namespace
