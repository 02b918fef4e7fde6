// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "foundation/Geometry.h"
#include "foundation/IniFile.h"

namespace {

// Works out where the program's files live and opens its settings. Each root is decided anew on
// each call: a test override first, then an environment variable, then the built-in rule. Relative
// names are then matched under a root one folder at a time. The overrides and the open settings
// file are state shared by the whole process; besides these, only the executable's folder is
// remembered.
std::string programOverride, dataOverride, userOverride;
std::unique_ptr<IniFile> settingsFile;

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool IsDir(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0;
}

bool SameTextAscii(const std::string& a, const std::string& b) {
  // The four-iterator form also compares lengths, so a mere prefix does not match. Only A to Z are
  // folded; the bytes of an umlaut in UTF-8 must be equal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
  });
}

// mkdir -p; errors show later when a file there cannot be written.
void MakeDirs(const std::string& dir) {
  // Starts at 1 so that the root "/" is not cut to an empty name. "/a/b" makes "/a", then "/a/b";
  // folders that already exist just make mkdir fail, which is harmless.
  for (std::size_t i = 1; i <= dir.size(); ++i)
    if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0755);
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
  return home.empty() ? "/tmp" : home;
}

bool PortableInstall() {
  // Must look under ProgramDir(), not UserDir(): UserDir() calls this function, so asking it here
  // would recurse without end.
  const std::string settings = FindCaseInsensitive(ProgramDir(), "Settings");
  return IsDir(settings) && access(settings.c_str(), W_OK) == 0;
}

}  // namespace

std::string ProgramDir() {
  if (!programOverride.empty()) return programOverride;
  if (std::string env = Env("TAFEL_PROGRAM_DIR"); !env.empty()) return WithSlash(env);
  // Read once, as the executable's path is taken as fixed for the run. The override and the
  // variable are tested above on each call, so they still take effect later.
  static const std::string dir = [] {
    std::string buf(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return std::string("./");
    // readlink writes no terminator, so its result sets the length. Cutting after the last slash
    // turns "/opt/x/bin/app" into "/opt/x/bin/".
    buf.resize(static_cast<std::size_t>(n));
    return buf.substr(0, buf.find_last_of('/') + 1);
  }();
  return dir;
}

std::string DataDir() {
  if (!dataOverride.empty()) return dataOverride;
  if (std::string env = Env("TAFEL_DATA_DIR"); !env.empty()) return WithSlash(env);
  const std::string shared = ProgramDir() + "../share/tafelschmiede/";
  return IsDir(shared) ? shared : ProgramDir();
}

std::string UserDir() {
  if (!userOverride.empty()) return userOverride;
  if (std::string env = Env("TAFEL_USER_DIR"); !env.empty()) return WithSlash(env);
  if (PortableInstall()) return ProgramDir();
  const std::string xdg = Env("XDG_CONFIG_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  const std::string base = !xdg.empty() && xdg[0] == '/' ? WithSlash(xdg) : WithSlash(HomeDir()) + ".config/";
  return base + "tafelschmiede/";
}

std::string FindCaseInsensitive(const std::string& base, const std::string& relative) {
  std::string path = base.empty() ? "" : WithSlash(base);
  std::string rel = relative;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  std::size_t pos = 0;
  // The test is <= so that a trailing slash gets one more round with an empty part, which ends the
  // loop. "lib/" thus keeps its slash in the result.
  while (pos <= rel.size()) {
    const std::size_t start = pos;
    std::size_t end = rel.find('/', pos);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(pos, end - pos);
    const bool last = end == rel.size();
    pos = end + 1;
    if (part.empty() || part == ".") {
      if (last) break;
      continue;
    }
    std::string found;
    // The exact spelling wins and saves reading the folder. Otherwise the first entry that matches
    // is taken, and readdir promises no order among several.
    if (Exists(path + part)) {
      found = part;
    } else if (DIR* d = opendir(path.empty() ? "." : path.c_str())) {
      while (const dirent* e = readdir(d))
        if (SameTextAscii(e->d_name, part)) { found = e->d_name; break; }
      closedir(d);
    }
    // The rest stays as given, so a new file lands in the folder that exists.
    if (found.empty()) return path + rel.substr(start);
    // Later parts are looked up under the spelling found on disk, not the one asked for.
    path += found;
    if (!last) path += '/';
    if (last) break;
  }
  return path;
}

std::string SettingsFilePath() { return UserFilePath("Settings/Designer.INI"); }
std::string ColorsFilePath() { return UserFilePath("Settings/Colors.dat"); }

std::string UserFilePath(const std::string& relative) { return FindCaseInsensitive(UserDir(), relative); }

std::string FindDataFile(const std::string& relative) {
  const std::string user = UserFilePath(relative);
  if (Exists(user)) return user;
  const std::string data = FindCaseInsensitive(DataDir(), relative);
  // With neither file present the user path is returned, so a caller that goes on to create the
  // file does so in the user folder.
  return Exists(data) ? data : user;
}

std::string LanguageFilePath() {
  // The user folder comes first, so a choice stored by WriteSprache wins over a file shipped with
  // the program.
  for (const std::string& dir : {UserDir(), ProgramDir(), DataDir()}) {
    const std::string p = FindCaseInsensitive(dir, "SPRACHE.INI");
    if (Exists(p)) return p;
  }
  return FindCaseInsensitive(UserDir(), "SPRACHE.INI");
}

bool LanguageFileExists() { return Exists(LanguageFilePath()); }

int LanguageFromLocale(const std::string& locale) {
  // The third character must not be a letter: "de" and "de_DE" count as German, while "deu" falls
  // through to English.
  auto starts = [&](const char* lang) {
    return locale.size() >= 2 && SameTextAscii(locale.substr(0, 2), lang) &&
           (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
  };
  if (starts("de")) return 0;
  if (starts("fr")) return 2;
  return 1;
}

std::string DesktopLocale() {
  // A variable that is set but empty counts as unset, and the next one is asked.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (std::string v = Env(name); !v.empty()) return v;
  return "";
}

int ReadSprache() {
  if (!LanguageFileExists()) return LanguageFromLocale(DesktopLocale());
  const IniFile ini(LanguageFilePath());
  // Out-of-range values go to the nearest end: 7 becomes 2 and -1 becomes 0.
  return std::clamp(ini.ReadInteger("Sprache", "Sprache", 0), 0, 2);
}

int LoadSprache() {
  Sprache = ReadSprache();
  return Sprache;
}

bool WriteSprache(int sprache) {
  MakeDirs(UserDir());
  // Going through the lookup updates an existing file spelled in another case instead of adding a
  // second one beside it.
  IniFile ini(FindCaseInsensitive(UserDir(), "SPRACHE.INI"));
  return ini.WriteInteger("Sprache", "Sprache", std::clamp(sprache, 0, 2));
}

IniFile& Settings() {
  if (!settingsFile) {
    // Beside the program the Settings folder is part of the install; in the
    // per-user folder it is ours to create, or no setting could be kept.
    if (UserDir() != ProgramDir()) MakeDirs(FindCaseInsensitive(UserDir(), "Settings"));
    // The path is fixed when the file is opened. A later change to the environment or to the
    // program folder does not move it.
    settingsFile = std::make_unique<IniFile>(SettingsFilePath());
  }
  return *settingsFile;
}

void SetProgramDirForTests(const std::string& dir) { programOverride = WithSlash(dir); }
void SetDataDirForTests(const std::string& dir) { dataOverride = WithSlash(dir); }
void SetUserDirForTests(const std::string& dir) {
  userOverride = WithSlash(dir);
  // References handed out earlier by Settings() dangle after this, so callers must fetch a new
  // one.
  settingsFile.reset();
}
