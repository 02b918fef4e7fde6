// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Autosave.h"

#include <algorithm>

#include "foundation/IniFile.h"

std::string BackupFileName(const std::string& projectPath) {
  const std::size_t slash = projectPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : projectPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? projectPath : projectPath.substr(slash + 1);
  const std::size_t dot = name.find('.');
  return folder + (dot == std::string::npos ? "" : name.substr(0, dot + 1)) + "BAK";
}

void TAutosave::Load(const IniFile& ini) {
  Aktiv = ini.ReadInteger("Backup", "Aktiv", 1) != 0;
  Intervall = std::clamp(ini.ReadInteger("Backup", "Intervall", 10), MinIntervall, MaxIntervall);
}

void TAutosave::Store(IniFile& ini) const {
  ini.WriteInteger("Backup", "Aktiv", Aktiv ? 1 : 0);
  ini.WriteInteger("Backup", "Intervall", Intervall);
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
