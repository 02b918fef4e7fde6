// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave: every minute a tick; after `Intervall` quiet minutes the next
// tick writes a backup copy of the project beside it (Panel.fpl -> Panel.BAK).
#pragma once

#include <string>

class IniFile;

// Folder + file name up to and including its last "." + "BAK" (Panel.fpl
// gives Panel.BAK); a name without a dot gives a file named just "BAK".
std::string BackupFileName(const std::string& projectPath);

struct TAutosave {
  static constexpr int TickMs = 60000;
  static constexpr int MinIntervall = 1, MaxIntervall = 60;
  bool Aktiv = true;
  int Intervall = 10;  // minutes
  int Minutes = 0;     // ticks since the last backup

  void Load(const IniFile& ini);  // section "Backup", keys "Aktiv" (0/1) and "Intervall"
  bool Store(IniFile& ini) const;  // false when the file could not be written
  // One minute passed: true when a backup is due now.
  bool Tick();
};
