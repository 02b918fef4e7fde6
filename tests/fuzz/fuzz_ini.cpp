// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as an INI file, reads every value of every section in
// every type, then changes one value and deletes another: the file read again
// must hold what memory holds, the new value, and every other value unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "foundation/IniFile.h"

namespace {

// One file per fuzzing process, removed at exit.
const std::string& FilePath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    std::string p = std::string(dir && *dir ? dir : "/tmp") + "/fuzz_ini." + std::to_string(::getpid()) + ".ini";
    std::atexit([] { std::remove(FilePath().c_str()); });
    return p;
  }();
  return path;
}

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

using Values = std::map<std::pair<std::string, std::string>, std::string>;
constexpr const char* kMissing = "\x01missing";

Values AllValues(const IniFile& ini) {
  Values v;
  for (const auto& s : ini.ReadSections())
    for (const auto& k : ini.ReadSection(s)) {
      v.emplace(std::make_pair(s, k), ini.ReadString(s, k, kMissing));
      ini.ReadInteger(s, k, -1);
      ini.ReadFloat(s, k, -1);
      ini.ReadBool(s, k, false);
      if (!ini.ValueExists(s, k) || !ini.SectionExists(s)) std::abort();
    }
  return v;
}

// Every value but the one at (section, key) is the same in both.
void ExpectOthersKept(const Values& before, const IniFile& ini, const std::string& section,
                      const std::string& key) {
  for (const auto& [where, value] : before) {
    if (SameText(where.first, section) && SameText(where.second, key)) continue;
    if (ini.ReadString(where.first, where.second, kMissing) != value) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = FilePath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  IniFile ini(path);
  const Values before = AllValues(ini);

  // Change one value, or add one to a file without any.
  std::string section = "Fuzz", key = "Key";
  if (!before.empty()) std::tie(section, key) = before.begin()->first;
  const std::string value = "neu 1,5";
  if (ini.WriteString(section, key, value)) {
    const IniFile reread(path);
    if (reread.ReadString(section, key, kMissing) != value) std::abort();
    if (ini.ReadString(section, key, kMissing) != value) std::abort();
    ExpectOthersKept(before, reread, section, key);
    if (AllValues(reread) != AllValues(ini)) std::abort();
  }

  // Delete another.
  if (before.size() > 1) {
    const auto& [s, k] = before.rbegin()->first;
    const Values now = AllValues(ini);
    if (ini.DeleteKey(s, k)) {
      const IniFile reread(path);
      ExpectOthersKept(now, reread, s, k);
      if (AllValues(reread) != AllValues(ini)) std::abort();
    }
  }
  return 0;
}
