// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Autosave.h"

#include <algorithm>

#include "foundation/IniFile.h"
#include "foundation/SettingsKeys.h"

std::string BackupFileName(const std::string& projectPath) {
  const std::size_t slash = projectPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : projectPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? projectPath : projectPath.substr(slash + 1);
  // At the last dot: at the first, "a.v1.fpl" and "a.v2.fpl" would share "a.BAK".
  const std::size_t dot = name.rfind('.');
  return folder + (dot == std::string::npos ? "" : name.substr(0, dot + 1)) + "BAK";
}

void TAutosave::Load(const IniFile& ini) {
  Aktiv = ReadSettingInt(ini, "Backup", "Aktiv") != 0;
  Intervall = std::clamp(ReadSettingInt(ini, "Backup", "Intervall"), MinIntervall, MaxIntervall);
}

bool TAutosave::Store(IniFile& ini) const {
  const bool ok = WriteSetting(ini, "Backup", "Aktiv", Aktiv ? 1 : 0);
  return WriteSetting(ini, "Backup", "Intervall", Intervall) && ok;
}

bool TAutosave::Tick() {
  if (!Aktiv) return false;
  if (Minutes < Intervall) {
    ++Minutes;
    return false;
  }
  Minutes = 0;
  return true;
}
