// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the program can offer: the system's TrueType families (through
// fontconfig) and the shape fonts of the program's font folder, with the rules
// for whether a font a panel names is installed.
//
// A TrueType family counts as installed when the system has a family of that
// name (letter case ignored, as panels store "ARIAL"), or when fontconfig
// replaces it by a metric-compatible family: one that its configuration binds
// to the name with binding "same" or stronger (the metric aliases, such as
// Liberation Sans for Arial or Nimbus Sans for Helvetica). Text then keeps its
// widths and line breaks. The generic fallback (any sans font for an unknown
// name) is bound weakly and does not count.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TSHXFonts;

// Scalable families of TrueType and OpenType fonts, sorted, each once.
std::vector<std::string> SystemTrueTypeFamilies();
// The installed family that fontconfig puts in place of `family` when it is a
// metric-compatible replacement (or the family itself); "" otherwise.
std::string MetricCompatibleFamily(const std::string& family);

class TFontCatalogue {
 public:
  using TTwinFn = std::function<std::string(const std::string&)>;
  // The system's families and fontconfig's metric aliases.
  TFontCatalogue();
  // Given families and a given replacement rule (tests).
  TFontCatalogue(std::vector<std::string> families, TTwinFn twin);

  const std::vector<std::string>& TrueTypeFamilies() const { return families_; }
  // Index of the family named `name` without regard to case, -1 when none.
  int IndexOfFamily(const std::string& name) const;
  bool IsTrueTypeInstalled(const std::string& name) const;

  // The shape font named `baseName` is installed when the lookup finds a font of
  // that base name (letter case ignored); the default font stepping in for it
  // does not count.
  static bool IsShxInstalled(const TSHXFonts& fonts, const std::string& baseName);

 private:
  std::vector<std::string> families_;
  TTwinFn twin_;
};

// The program's catalogue, built on first use.
TFontCatalogue& AppFontCatalogue();
