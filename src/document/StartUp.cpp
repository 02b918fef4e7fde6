// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/StartUp.h"

#include <sys/stat.h>

#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "foundation/SettingsKeys.h"
#include "foundation/Texts.h"

namespace {

bool IsFile(const std::string& p) {
  struct stat st{};
  return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

constexpr Text3 txExample{"FPL/Beispiele.fpl", "FPL/Examples.fpl", "FPL/Exemples.fpl"};
constexpr Text3 txLoadLast{"Zuletzt bearbeitete Projektdatei laden", "Load last edited project file",
                           "Charger le dernier fichier projet édité"};

}  // namespace

TStartState RunStartSequence() {
  // The per-user folder is chosen (portable or not) when the settings file opens.
  const IniFile& ini = Settings();
  LoadSprache();
  return ReadStartSettings(ini);
}

TStartState ReadStartSettings(const IniFile& ini) {
  TStartState s;
  s.ProgramDir = ProgramDir();
  s.DataDir = DataDir();
  s.UserDir = UserDir();
  s.Sprache = Sprache;
  s.LibColour = TColor(ReadSettingInt(ini, kProductSection, "LibColour"));
  s.UpdateInfo = ReadSettingBool(ini, kProductSection, "UpdateInfo");
  s.Treeview = ReadSettingBool(ini, kProductSection, "Treeview");
  s.BohrDM = ReadSettingFloat(ini, kProductSection, "BohrDM");
  s.LibIndex = ReadSettingInt(ini, "Bibliothek", "Index");
  s.NewProjectPath = s.UserDir + Tr(txNewProjectName);
  // Positions 3, 2, 1, 0, each on top: position 0 ends first.
  s.Recent.Load(ini);
  s.Autosave.Load(ini);
  return s;
}

std::string LoadLastQuestion(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(Tr(txLoadLast)) + " \"" + (slash == std::string::npos ? path : path.substr(slash + 1)) + "\" ?";
}

std::string ExampleProjectPath(const std::string& dataDir) { return FindCaseInsensitive(dataDir, Tr(txExample)); }

TStartChoice ChooseStartProject(const std::vector<std::string>& args, const std::string& editfile,
                                const std::string& dataDir, const std::string& newProjectName, Prompts& prompts) {
  TStartChoice c;
  std::string given;
  for (const std::string& a : args) given += (given.empty() ? "" : " ") + a;
  if (IsFile(given)) {
    c.Open = c.LastFileName = given;
    c.FromCommandLine = true;
    return c;
  }
  if (editfile.empty()) {
    const std::string example = ExampleProjectPath(dataDir);
    c.LastFileName = example;
    if (IsFile(example)) {
      c.Open = example;
      c.Example = true;
    }
    return c;
  }
  if (!IsFile(editfile)) {
    c.LastFileName = FolderOf(editfile) + newProjectName;
    return c;
  }
  // No keeps the empty project, and the last file stays the one to offer next time.
  c.LastFileName = editfile;
  if (prompts.Question(Tr(txProgramCaption), LoadLastQuestion(editfile)) == TAnswer::Yes) c.Open = editfile;
  return c;
}

bool StoreCloseState(IniFile& ini, const TCloseState& s) {
  bool ok = WriteSetting(ini, kProductSection, "UpdateInfo", s.UpdateInfo);
  ok = WriteSetting(ini, kProductSection, "Editfile", s.LastFileName) && ok;
  ok = WriteSetting(ini, kProductSection, "Treeview", s.Treeview) && ok;
  ok = s.Autosave.Store(ini) && ok;
  return WriteSetting(ini, "Bibliothek", "Index", s.LibIndex) && ok;
}
