// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the program's settings file "Settings/Designer.INI" with its
// type and default, in one table, so each reader takes the same default and a
// test can go through all of them. Keys of a variable name have their own
// helpers: the recent files ("MRU" + position, document/RecentFiles) and the
// tool-window placements (a section per tool-window caption, below).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Geometry.h"

class IniFile;

enum class TSettingType { Bool, Int, Float, String };

struct TSettingKey {
  const char* Section;
  const char* Key;
  TSettingType Type;
  // The default as the INI file would hold it. A string default starting with
  // "@" is a folder below the per-user folder ("@" alone is that folder).
  const char* Default;
};

// The product section of the settings file.
inline constexpr const char* kProductSection = "Tafelschmiede";

// All fixed keys, in the order of the settings table.
const std::vector<TSettingKey>& DesignerKeys();
// The entry of a key (sections and keys match without regard to case); throws
// std::out_of_range for a key the table does not hold, so a misspelt key
// fails the first time it is read.
const TSettingKey& FindSettingKey(std::string_view section, std::string_view key);

// The defaults, typed. Folder defaults end in '/'.
bool SettingDefaultBool(const TSettingKey& k);
int SettingDefaultInt(const TSettingKey& k);
Extended SettingDefaultFloat(const TSettingKey& k);
std::string SettingDefaultString(const TSettingKey& k);

// Reads and writes through the table's default; a type that differs from the
// table's throws std::logic_error (a programming error, not a file's).
bool ReadSettingBool(const IniFile& ini, std::string_view section, std::string_view key);
int ReadSettingInt(const IniFile& ini, std::string_view section, std::string_view key);
Extended ReadSettingFloat(const IniFile& ini, std::string_view section, std::string_view key);
std::string ReadSettingString(const IniFile& ini, std::string_view section, std::string_view key);
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, bool v);
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, int v);
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, Extended v);
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, const std::string& v);

// Where a tool window sits; its section is its caption in the current
// language, so each language keeps its own placements.
struct TToolPlacement {
  static constexpr const char* Floating = "none";
  std::string Parent = Floating;  // "Top_ControlBar", "Bottom_ControlBar" or "none"
  int Top = 100, Left = 100;      // screen position while floating
  bool Visible = true;

  bool operator==(const TToolPlacement&) const = default;
};
TToolPlacement ReadToolPlacement(const IniFile& ini, const std::string& caption);
bool WriteToolPlacement(IniFile& ini, const std::string& caption, const TToolPlacement& p);

// The top-left corner at which a window of `size` (Right, Bottom = width,
// height) stored at `at` is shown: where it was while enough of it lies on one
// of `screens` to be grabbed (a strip of 32 x 16 pixels), else 100, 100 inside
// the primary screen (a screen unplugged or a smaller desktop since).
TPoint KeepOnScreen(TPoint at, TPoint size, const std::vector<TRect>& screens, std::size_t primary);

// The main window's size and place ("MainWindow" section). The position
// -1, -1 leaves the place to the window manager.
struct TWindowPlacement {
  int Left = -1, Top = -1, Width = 1120, Height = 760;
  bool Maximized = false;
  bool operator==(const TWindowPlacement&) const = default;
};
TWindowPlacement ReadWindowPlacement(const IniFile& ini);
bool WriteWindowPlacement(IniFile& ini, const TWindowPlacement& p);
