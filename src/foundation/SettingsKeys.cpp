// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SettingsKeys.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "foundation/IniFile.h"
#include "foundation/Paths.h"

namespace {

using T = TSettingType;

// Folds ASCII letters only, whatever the locale: "Left" equals "LEFT", but the bytes of accented
// letters must match exactly. Lengths are compared first, so the loop can index both views with
// one counter.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Every typed read and write below goes through here, so a key used with a type other than its
// table entry's throws logic_error before the ini file is touched. An unknown key throws
// out_of_range from FindSettingKey instead. The returned reference points into the static table
// and stays valid after the call.
const TSettingKey& Typed(std::string_view section, std::string_view key, TSettingType type) {
  const TSettingKey& k = FindSettingKey(section, key);
  if (k.Type != type)
    throw std::logic_error("setting " + std::string(section) + "/" + std::string(key) + " read with another type");
  return k;
}

}  // namespace

// Built once, on the first call, and constant afterwards, which is why references to its entries
// may be handed out. Defaults are kept as text and converted by the SettingDefault functions
// according to the entry's type; a leading '@' in a string default stands for the per-user folder.
// A setting must be listed here before the typed reads and writes accept it.
const std::vector<TSettingKey>& DesignerKeys() {
  static const std::vector<TSettingKey> keys = {
      {kProductSection, "LibColour", T::Int, "12632256"},
      {kProductSection, "UpdateInfo", T::Bool, "0"},
      // The update server: FTP with explicit TLS ("ftp") or "https"; an empty
      // user is the anonymous account. No password is ever stored.
      {kProductSection, "UpdateScheme", T::String, "ftp"},
      {kProductSection, "UpdateServer", T::String, "update.tafelschmiede.de"},
      {kProductSection, "UpdateFolder", T::String, "UPDATE"},
      {kProductSection, "UpdateUser", T::String, ""},
      // The publisher's Ed25519 public key (raw, hex); its private half is kept offline.
      {kProductSection, "UpdateKey", T::String, "d91af566bea91a27adb6a42de6f5728e9620c058bea89d12f3683554aaa116cc"},
      {kProductSection, "Editfile", T::String, ""},
      {kProductSection, "Treeview", T::Bool, "1"},
      {kProductSection, "BohrDM", T::Float, "150.0"},
      {kProductSection, "ExportFormat", T::Int, "1"},
      {kProductSection, "ExportDPI", T::Int, "150"},
      // The program's folder is read-only once installed: the folders that
      // the program proposes for writing start in the per-user folder.
      {kProductSection, "DirBMP", T::String, "@"},
      {kProductSection, "DirJPG", T::String, "@"},
      {kProductSection, "DirEMF", T::String, "@"},
      {kProductSection, "SkalenDir", T::String, "@SCL/"},
      {kProductSection, "CutDir", T::String, "@CUT/"},
      {"Measure", "FontName", T::String, "Arial"},
      {"Measure", "FontHeight", T::Float, "2.0"},
      {"Measure", "AutoColor", T::Bool, "1"},
      {"Measure", "Color", T::Int, "0"},
      {"Measure", "PenWidth", T::Float, "0.0"},
      {"Measure", "ShowDialogue", T::Bool, "1"},
      {"Backup", "Aktiv", T::Int, "1"},
      {"Backup", "Intervall", T::Int, "10"},
      {"Bibliothek", "Index", T::Int, "0"},
      {"AutoPolygon", "Radius", T::Float, "10.0"},
      {"AutoPolygon", "Count", T::Int, "5"},
      {"AutoPolygon", "Inside", T::Bool, "1"},
      {"AutoPolygon", "Angle", T::Float, "0.0"},
      {"Distance", "Horizontal", T::Bool, "1"},
      {"Distance", "Vertical", T::Bool, "1"},
      {"Distance", "HCalc", T::Int, "0"},
      {"Distance", "VCalc", T::Int, "0"},
      {"Distance", "HMode", T::Int, "3"},
      {"Distance", "VMode", T::Int, "3"},
      {"Distance", "HOutline", T::Int, "0"},
      {"Distance", "VOutline", T::Int, "0"},
      {"Distance", "HVal", T::String, "10.0"},
      {"Distance", "VVal", T::String, "10.0"},
      {"Distance", "HUnit", T::Int, "0"},
      {"Distance", "VUnit", T::Int, "0"},
      {"ToGrid", "Horizontal", T::Bool, "1"},
      {"ToGrid", "Vertical", T::Bool, "1"},
      {"ToGrid", "HMode", T::Int, "1"},
      {"ToGrid", "VMode", T::Int, "1"},
      {"ToGrid", "HOutline", T::Int, "0"},
      {"ToGrid", "VOutline", T::Int, "0"},
      {"MainWindow", "Left", T::Int, "-1"},
      {"MainWindow", "Top", T::Int, "-1"},
      {"MainWindow", "Width", T::Int, "1120"},
      {"MainWindow", "Height", T::Int, "760"},
      {"MainWindow", "Maximized", T::Bool, "0"},
  };
  return keys;
}

// Linear search ignoring ASCII case; the first match wins, so a second entry with the same section
// and key would never be reached. Throwing on a miss makes a misspelt name show up at once rather
// than pass for an unset value.
const TSettingKey& FindSettingKey(std::string_view section, std::string_view key) {
  for (const TSettingKey& k : DesignerKeys())
    if (SameText(k.Section, section) && SameText(k.Key, key)) return k;
  throw std::out_of_range("no setting " + std::string(section) + "/" + std::string(key));
}

// Only a nonzero number counts as true: a default spelt "true" would come out false, since atoi
// gives 0 for it.
bool SettingDefaultBool(const TSettingKey& k) { return std::atoi(k.Default) != 0; }
int SettingDefaultInt(const TSettingKey& k) { return std::atoi(k.Default); }
// strtold takes its decimal separator from the C locale. The float defaults in the table are whole
// numbers, so stopping at the point still gives the same value; one with a fraction would depend
// on the locale.
Extended SettingDefaultFloat(const TSettingKey& k) { return std::strtold(k.Default, nullptr); }
// Replaces the leading '@' with UserDir() at each call: "@CUT/" gives UserDir() followed by
// "CUT/", and a bare "@" gives UserDir() itself. No separator is inserted between the two parts.
std::string SettingDefaultString(const TSettingKey& k) {
  if (k.Default[0] == '@') return UserDir() + (k.Default + 1);
  return k.Default;
}

// The ini file is asked with the table's spelling of section and key, not the caller's, so
// differences in case between callers never reach it. The other typed reads and writes do the
// same.
bool ReadSettingBool(const IniFile& ini, std::string_view section, std::string_view key) {
  const TSettingKey& k = Typed(section, key, T::Bool);
  return ini.ReadBool(k.Section, k.Key, SettingDefaultBool(k));
}
int ReadSettingInt(const IniFile& ini, std::string_view section, std::string_view key) {
  const TSettingKey& k = Typed(section, key, T::Int);
  return ini.ReadInteger(k.Section, k.Key, SettingDefaultInt(k));
}
Extended ReadSettingFloat(const IniFile& ini, std::string_view section, std::string_view key) {
  const TSettingKey& k = Typed(section, key, T::Float);
  return ini.ReadFloat(k.Section, k.Key, SettingDefaultFloat(k));
}
// Only the default has its '@' expanded; a value that comes from the file is returned as
// ReadString gives it.
std::string ReadSettingString(const IniFile& ini, std::string_view section, std::string_view key) {
  const TSettingKey& k = Typed(section, key, T::String);
  return ini.ReadString(k.Section, k.Key, SettingDefaultString(k));
}

// The argument's C++ type picks the overload, and that must agree with the table: an int 1 for a
// Bool key throws. A string literal converts to bool in preference to std::string, so text has to
// be passed as a std::string.
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, bool v) {
  const TSettingKey& k = Typed(section, key, T::Bool);
  return ini.WriteBool(k.Section, k.Key, v);
}
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, int v) {
  const TSettingKey& k = Typed(section, key, T::Int);
  return ini.WriteInteger(k.Section, k.Key, v);
}
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, Extended v) {
  const TSettingKey& k = Typed(section, key, T::Float);
  return ini.WriteFloat(k.Section, k.Key, v);
}
bool WriteSetting(IniFile& ini, std::string_view section, std::string_view key, const std::string& v) {
  const TSettingKey& k = Typed(section, key, T::String);
  return ini.WriteString(k.Section, k.Key, v);
}

// Tool sections are named by caption and are not in the key table, so no type check applies. The
// values of a fresh TToolPlacement serve as defaults.
TToolPlacement ReadToolPlacement(const IniFile& ini, const std::string& caption) {
  TToolPlacement p;
  p.Parent = ini.ReadString(caption, "parent", p.Parent);
  p.Top = ini.ReadInteger(caption, "top", p.Top);
  p.Left = ini.ReadInteger(caption, "left", p.Left);
  p.Visible = ini.ReadBool(caption, "Visible", p.Visible);
  return p;
}

bool WriteToolPlacement(IniFile& ini, const std::string& caption, const TToolPlacement& p) {
  // In the order the keys have always been written.
  bool ok = ini.WriteInteger(caption, "left", p.Left);
  // The call stands left of && so that it runs even when an earlier write failed; swapping the
  // operands would skip the remaining keys.
  ok = ini.WriteInteger(caption, "top", p.Top) && ok;
  ok = ini.WriteString(caption, "parent", p.Parent) && ok;
  return ini.WriteBool(caption, "Visible", p.Visible) && ok;
}

// Leaves the position alone if a single screen shows enough of the window to grab, otherwise moves
// it to the primary screen. With a screen from 0 to 1920 and a width of 1120, X = -1000 leaves 120
// columns visible and stays, while X = -1100 leaves 20, under the 32 needed, and is moved.
TPoint KeepOnScreen(TPoint at, TPoint size, const std::vector<TRect>& screens, std::size_t primary) {
  constexpr int kGripW = 32, kGripH = 16;
  for (const TRect& r : screens) {
    // Overlap with this screen; zero or negative when the two do not meet. Windows smaller than
    // the grip need only their own size visible.
    const int w = std::min(at.X + size.X, r.Right) - std::max(at.X, r.Left);
    const int h = std::min(at.Y + size.Y, r.Bottom) - std::max(at.Y, r.Top);
    // The top edge must be on the screen: that is where a window is grabbed.
    if (w >= std::min(kGripW, size.X) && h >= std::min(kGripH, size.Y) && at.Y >= r.Top && at.Y < r.Bottom)
      return at;
  }
  if (screens.empty()) return at;
  // An index past the end falls back to the first screen.
  const TRect& p = screens[primary < screens.size() ? primary : 0];
  // Up to 100 pixels in from the corner, less when the window would then stick out: width 1120 on
  // a 1200 wide screen gives 80. A window larger than the screen starts at the corner itself.
  return {p.Left + std::min(100, std::max(0, (p.Right - p.Left) - size.X)),
          p.Top + std::min(100, std::max(0, (p.Bottom - p.Top) - size.Y))};
}

// Width and height are raised to a usable minimum, so a stored width of 0 becomes 200. Left and
// Top are returned as read, without a check against any screen.
TWindowPlacement ReadWindowPlacement(const IniFile& ini) {
  TWindowPlacement p;
  p.Left = ReadSettingInt(ini, "MainWindow", "Left");
  p.Top = ReadSettingInt(ini, "MainWindow", "Top");
  p.Width = std::max(200, ReadSettingInt(ini, "MainWindow", "Width"));
  p.Height = std::max(150, ReadSettingInt(ini, "MainWindow", "Height"));
  p.Maximized = ReadSettingBool(ini, "MainWindow", "Maximized");
  return p;
}

bool WriteWindowPlacement(IniFile& ini, const TWindowPlacement& p) {
  bool ok = WriteSetting(ini, "MainWindow", "Left", p.Left);
  ok = WriteSetting(ini, "MainWindow", "Top", p.Top) && ok;
  ok = WriteSetting(ini, "MainWindow", "Width", p.Width) && ok;
  ok = WriteSetting(ini, "MainWindow", "Height", p.Height) && ok;
  return WriteSetting(ini, "MainWindow", "Maximized", p.Maximized) && ok;
}
