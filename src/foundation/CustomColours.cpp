// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/CustomColours.h"

#include <cstdio>

#include "foundation/SafeFile.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// "RRGGBB" as a colour (red in the low byte), or nothing.
std::optional<TColor> ParseRgb(const std::string& v) {
  if (v.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  for (char c : v) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    rgb = rgb << 4 | std::uint32_t(d);
  }
  return TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}
}  // namespace

TCustomColours ParseCustomColours(const std::string& text) {
  TCustomColours out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    if (key.size() != 6 || (key.compare(0, 5, "Color") != 0 && key.compare(0, 5, "color") != 0)) continue;
    const char slot = char(key[5] & ~0x20);  // either case
    if (slot < 'A' || slot >= 'A' + kCustomColourSlots) continue;
    if (const auto c = ParseRgb(Trim(line.substr(eq + 1)))) out[std::size_t(slot - 'A')] = c;
  }
  return out;
}

std::string FormatCustomColours(const TCustomColours& colours) {
  std::string out;
  for (int i = 0; i < kCustomColourSlots; ++i) {
    if (!colours[std::size_t(i)]) continue;
    const TColor c = *colours[std::size_t(i)];
    char line[32];
    std::snprintf(line, sizeof line, "Color%c=%02X%02X%02X\n", 'A' + i, unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                  unsigned((c >> 16) & 0xFF));
    out += line;
  }
  return out;
}

TCustomColours LoadCustomColours(const std::string& path) {
  std::string text;
  if (ReadRegularFile(path, text) != 0) return {};
  return ParseCustomColours(text);
}

bool SaveCustomColours(const std::string& path, const TCustomColours& colours) {
  return SaveFileSafely(path, FormatCustomColours(colours)) == 0;
}
