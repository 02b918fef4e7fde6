// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds its files. Folder results always end in '/'.
//
// - ProgramDir: the folder of the executable.
// - DataDir: read-only data (default font, examples, seed library, help):
//   <exe dir>/../share/tafelschmiede/ when that exists (an installed program),
//   else the program folder itself (a build tree or an unpacked archive).
// - UserDir: the writable per-user folder holding Settings/, lib/ and SHX/:
//   the program folder itself when it holds a writable Settings folder (a
//   portable install), else $XDG_CONFIG_HOME/tafelschmiede/ or
//   ~/.config/tafelschmiede/.
// The environment variables TAFEL_PROGRAM_DIR, TAFEL_DATA_DIR and TAFEL_USER_DIR
// replace the roots, and so do the SetXxxForTests functions.
//
// The program's own relative names ("Settings/Designer.INI", "lib") are
// looked up without regard to case, so files copied from elsewhere are found.
#pragma once

#include <string>

class IniFile;

std::string ProgramDir();
std::string DataDir();
std::string UserDir();

// Resolves `relative` ('/' or '\' separated) under `base` one component at a
// time, taking an existing entry whose name differs only in case. Returns the
// existing path, or base + relative as given (with '/') when a component is missing.
std::string FindCaseInsensitive(const std::string& base, const std::string& relative);

// UserDir + "Settings/Designer.INI".
std::string SettingsFilePath();
// A writable file of the program by its relative name, e.g. "Settings/Stifte.INI".
std::string UserFilePath(const std::string& relative);
// A file that the user may have replaced: the one in UserDir when it exists,
// else the one shipped in DataDir (e.g. "lib", "SHX/Font.def").
std::string FindDataFile(const std::string& relative);
// The user colour file, "Settings/Colors.dat".
std::string ColorsFilePath();
// "SPRACHE.INI" in UserDir (where the Options choice writes it), else beside
// the program, else in the data folder; UserDir's when none exists.
std::string LanguageFilePath();
// Whether any of those folders holds a "SPRACHE.INI".
bool LanguageFileExists();
// The language of a locale name such as "de_DE.UTF-8": 0 German for "de",
// 2 French for "fr", 1 English for anything else (also "C" and "").
int LanguageFromLocale(const std::string& locale);
// The desktop's locale for messages: LC_ALL, else LC_MESSAGES, else LANG.
std::string DesktopLocale();
// Reads the language index (section "Sprache", key "Sprache", held to 0..2)
// into `Sprache` and returns it. With no "SPRACHE.INI" anywhere (no installer
// writes one here) the desktop locale decides; a file without the key is 0.
int LoadSprache();
// The language the next start will take, by the same rules; `Sprache` stays.
int ReadSprache();
// Writes the per-user "SPRACHE.INI" for the next start; `Sprache` of this
// run stays. False when the file could not be written.
bool WriteSprache(int sprache);

// The settings file of the process, opened on first use and kept open.
IniFile& Settings();

// Test hooks: an empty string returns to the normal rule. Changing the user
// folder also drops the open settings file, so the next Settings() reopens it.
void SetProgramDirForTests(const std::string& dir);
void SetDataDirForTests(const std::string& dir);
void SetUserDirForTests(const std::string& dir);
