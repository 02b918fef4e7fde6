// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/IniFile.h"

#include <climits>
#include <cstdlib>

#include "foundation/SafeFile.h"
#include "foundation/Stream.h"

namespace {

constexpr std::size_t npos = std::string::npos;
constexpr const char* Bom = "\xEF\xBB\xBF";

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// A carriage return counts as a blank: left over from a "\r\r\n" line end, it is
// no part of the value, and a rewrite with the file's line ends would drop it.
std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Values in matching quotes lose them, as Windows does on reading.
std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool ParseInt(const std::string& text, long long& out, bool& hex) {
  const std::string s = Trim(text);
  if (s.empty()) return false;
  std::size_t i = 0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') { base = 16; ++i; }
  else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) { base = 16; i += 2; }
  if (i >= s.size()) return false;
  hex = base == 16;
  long long v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * base + d;
    if (v > 0xFFFFFFFFll) return false;
  }
  out = neg ? -v : v;
  return true;
}

// The whole text must be a number; "," and "." both separate the decimals.
bool ParseFloat(const std::string& text, Extended& out) {
  std::string s = Trim(text);
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty() || s.size() > 255) return false;
  std::size_t i = 0, digits = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t ed = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++ed; }
    if (!ed) return false;
  }
  if (i != s.size()) return false;
  out = ParseNumber(s);
  return true;
}

// Keys and section names that would break the line structure cannot be stored.
bool Storable(const std::string& name, bool isKey) {
  const std::string t = Trim(name);
  if (t.empty() || t.find_first_of("\r\n") != npos) return false;
  if (isKey) return t.find('=') == npos && t[0] != ';' && t[0] != '[';
  return t.find(']') == npos;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) { Reload(); }

void IniFile::Reload() {
  lines_.clear();
  cp1252_ = bom_ = false;
  crlf_ = true;
  // A pipe or a device at the name reads as a missing file instead of
  // blocking the start.
  std::string data;
  if (ReadRegularFile(path_, data) != 0) return;
  if (data.compare(0, 3, Bom) == 0) {
    bom_ = true;
    data.erase(0, 3);
  }
  if (!IsValidUtf8(data)) {
    cp1252_ = true;
    data = Cp1252ToUtf8(data);
  }
  const std::size_t firstNl = data.find('\n');
  crlf_ = firstNl == npos || (firstNl > 0 && data[firstNl - 1] == '\r');
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t nl = data.find('\n', pos);
    if (nl == npos) nl = data.size();
    Line line;
    line.text = data.substr(pos, nl - pos);
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    pos = nl + 1;
    const std::string t = Trim(line.text);
    if (!t.empty() && t[0] == '[') {
      const std::size_t close = t.find(']');
      if (close != npos) {
        line.kind = Line::Section;
        line.name = Trim(t.substr(1, close - 1));
      }
    } else if (!t.empty() && t[0] != ';') {
      const std::size_t eq = t.find('=');
      if (eq != npos && eq > 0) {
        line.kind = Line::Entry;
        line.name = Trim(t.substr(0, eq));
        line.value = Unquote(Trim(t.substr(eq + 1)));
      }
    }
    lines_.push_back(std::move(line));
  }
}

std::size_t IniFile::FindSection(const std::string& section) const {
  const std::string s = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Section && SameText(lines_[i].name, s)) return i;
  return npos;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
  return i;
}

std::size_t IniFile::FindKey(std::size_t header, const std::string& key) const {
  const std::string k = Trim(key);
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Line::Entry && SameText(lines_[i].name, k)) return i;
  return npos;
}

const std::string* IniFile::Find(const std::string& section, const std::string& key) const {
  const std::size_t h = FindSection(section);
  if (h == npos) return nullptr;
  const std::size_t k = FindKey(h, key);
  return k == npos ? nullptr : &lines_[k].value;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  const std::string* v = Find(section, key);
  return v ? *v : def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  const std::string* v = Find(section, key);
  long long n;
  bool hex = false;
  if (!v || !ParseInt(*v, n, hex)) return def;
  if (hex && n > INT_MAX) n -= 0x100000000ll;  // hex like $FFFFFFFF is a 32-bit pattern
  if (n < INT_MIN || n > INT_MAX) return def;
  return static_cast<int>(n);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

Extended IniFile::ReadFloat(const std::string& section, const std::string& key, Extended def) const {
  const std::string* v = Find(section, key);
  Extended x;
  return v && ParseFloat(*v, x) ? x : def;
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  if (!Storable(section, false) || !Storable(key, true)) {
    failed_ = failed_ || held_;
    return false;
  }
  // A line break in a value would start a new line of the file.
  std::string v = value;
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  Line entry;
  entry.kind = Line::Entry;
  entry.name = Trim(key);
  entry.value = Unquote(Trim(v));
  std::size_t h = FindSection(section);
  if (h == npos) {
    Line header;
    header.kind = Line::Section;
    header.name = Trim(section);
    header.text = "[" + header.name + "]";
    lines_.push_back(header);
    h = lines_.size() - 1;
  }
  const std::size_t k = FindKey(h, key);
  if (k != npos) {
    entry.name = lines_[k].name;  // keep the spelling the file uses
    entry.text = entry.name + "=" + v;
    lines_[k] = entry;
  } else {
    entry.text = entry.name + "=" + v;
    // After the last entry of the section, so that trailing blanks and comments stay below.
    std::size_t at = h + 1;
    for (std::size_t i = h + 1; i < SectionEnd(h); ++i)
      if (lines_[i].kind == Line::Entry) at = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
  }
  return Save();
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::WriteFloat(const std::string& section, const std::string& key, Extended value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", value);
  std::string s = buf;
  for (char& c : s)
    if (c == ',') c = '.';
  return WriteString(section, key, s);
}

bool IniFile::EraseSection(const std::string& section) {
  const std::size_t h = FindSection(section);
  if (h == npos) return true;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
               lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(h)));
  return Save();
}

bool IniFile::DeleteKey(const std::string& section, const std::string& key) {
  const std::size_t h = FindSection(section);
  const std::size_t k = h == npos ? npos : FindKey(h, key);
  if (k == npos) return true;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
  return Save();
}

bool IniFile::SectionExists(const std::string& section) const { return FindSection(section) != npos; }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return Find(section, key) != nullptr;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  const std::size_t h = FindSection(section);
  if (h == npos) return keys;
  const std::size_t end = SectionEnd(h);
  for (std::size_t i = h + 1; i < end; ++i) {
    if (lines_[i].kind != Line::Entry) continue;
    bool seen = false;
    for (const auto& k : keys) seen = seen || SameText(k, lines_[i].name);
    if (!seen) keys.push_back(lines_[i].name);
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Line& l : lines_) {
    if (l.kind != Line::Section) continue;
    bool seen = false;
    for (const auto& n : names) seen = seen || SameText(n, l.name);
    if (!seen) names.push_back(l.name);
  }
  return names;
}

// The whole file goes through a temporary beside it and a rename, so that a
// crash or a full disk never leaves half a settings file behind.
bool IniFile::EndUpdate() {
  held_ = false;
  const bool ok = Save() && !failed_;
  failed_ = false;
  return ok;
}

bool IniFile::Save() {
  if (held_) return true;
  std::string text;
  const char* eol = crlf_ ? "\r\n" : "\n";
  for (const Line& l : lines_) text += l.text + eol;
  if (cp1252_) {
    const std::string single = Utf8ToCp1252(text);
    // Text that Windows-1252 cannot hold moves the file to UTF-8 rather than losing it;
    // so do single bytes that the next read would take for UTF-8 (other characters).
    if (Cp1252ToUtf8(single) == text && (single == text || !IsValidUtf8(single))) text = single;
    else cp1252_ = false;
  }
  if (bom_) text.insert(0, Bom);

  return SaveFileSafely(path_, text) == 0;
}
