// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file with the rules of Windows INI files: sections and keys match
// without regard to case, values are trimmed, a missing file reads as empty.
// Every write goes to the disk at once; the file keeps its comments, its key
// order, its line ends and its encoding (UTF-8 or Windows-1252).
#pragma once

#include <string>
#include <vector>

#include "foundation/Geometry.h"

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& FileName() const { return path_; }
  // Reads the file again, e.g. after another program changed it.
  void Reload();

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Decimal, or hex with "$" or "0x"; anything else gives the default.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // True for every integer other than 0.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  // Accepts "," or "." as the separator.
  Extended ReadFloat(const std::string& section, const std::string& key, Extended def) const;

  // Each write changes the value in memory and rewrites the file; false when
  // the file could not be written (or the key cannot be stored).
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int value);
  bool WriteBool(const std::string& section, const std::string& key, bool value);
  bool WriteFloat(const std::string& section, const std::string& key, Extended value);
  bool EraseSection(const std::string& section);
  bool DeleteKey(const std::string& section, const std::string& key);

  // Writes between BeginUpdate and EndUpdate change the memory only, and
  // EndUpdate writes the file once: for callers that store many keys at once.
  // EndUpdate is false when that write failed or a write before it did.
  void BeginUpdate() { held_ = true; }
  bool EndUpdate();

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // keys in file order
  std::vector<std::string> ReadSections() const;

 private:
  struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string text;   // the line as it stands in the file (UTF-8), without line end
    std::string name;   // section name or key, trimmed
    std::string value;  // entries: the value as read
  };
  // Index of the section header line, or npos.
  std::size_t FindSection(const std::string& section) const;
  // Index of the entry line inside the section starting at header, or npos.
  std::size_t FindKey(std::size_t header, const std::string& key) const;
  std::size_t SectionEnd(std::size_t header) const;
  const std::string* Find(const std::string& section, const std::string& key) const;
  bool Save();

  std::string path_;
  std::vector<Line> lines_;
  bool cp1252_ = false;  // the file was read as Windows-1252
  bool bom_ = false;
  bool crlf_ = true;
  bool held_ = false;   // inside BeginUpdate / EndUpdate
  bool failed_ = false; // a write while held could not be stored
};
