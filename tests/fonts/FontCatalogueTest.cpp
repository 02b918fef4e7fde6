// SPDX-License-Identifier: GPL-3.0-or-later
// Which fonts count as installed: TrueType families of the system or their
// metric-compatible replacements, and shape fonts of the font folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fonts/FontCatalogue.h"
#include "fonts/SHXFont.h"

namespace fs = std::filesystem;

namespace {

// Liberation and DejaVu come with the set-up; fontconfig's metric aliases bind
// Arial to Liberation Sans with binding "same", unknown names only weakly to a
// fallback.
TEST(FontCatalogue, MetricAliasesCountAndFallbacksDoNot) {
  EXPECT_EQ(MetricCompatibleFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(MetricCompatibleFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(MetricCompatibleFamily("DejaVu Sans"), "DejaVu Sans");
  EXPECT_EQ(MetricCompatibleFamily("Frutiger Roman"), "");
  EXPECT_EQ(MetricCompatibleFamily(""), "");

  const TFontCatalogue& system = AppFontCatalogue();
  ASSERT_GE(system.IndexOfFamily("liberation sans"), 0);
  struct Case {
    const char* name;
    bool installed;
  } cases[] = {{"ARIAL", true}, {"Arial", true}, {"LIBERATION SANS", true}, {"DejaVu Sans", true},
               {"Frutiger Roman", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(system.IsTrueTypeInstalled(c.name), c.installed) << c.name;
}

TEST(FontCatalogue, ReplacementMustBeAnOfferedFamily) {
  TFontCatalogue cat({"Alpha", "Beta"}, [](const std::string& n) {
    return n == "ALPHA-LIKE" ? std::string("Alpha") : n == "Ghost" ? std::string("Gamma") : std::string();
  });
  EXPECT_EQ(cat.IndexOfFamily("BETA"), 1);
  EXPECT_TRUE(cat.IsTrueTypeInstalled("beta"));
  EXPECT_TRUE(cat.IsTrueTypeInstalled("ALPHA-LIKE"));
  EXPECT_FALSE(cat.IsTrueTypeInstalled("Ghost"));  // replaced by a family the list does not offer
  EXPECT_FALSE(cat.IsTrueTypeInstalled("Delta"));
}

TEST(FontCatalogue, SystemFamiliesAreSortedOutlineFamilies) {
  const auto families = SystemTrueTypeFamilies();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
  EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}

// The default font stands in for a missing shape font; that is no installation.
TEST(FontCatalogue, ShapeFontInstalledOnlyUnderItsOwnName) {
  const fs::path dir = fs::temp_directory_path() / ("fontcat_" + std::to_string(getpid()));
  fs::remove_all(dir);
  TSHXFonts fonts(dir.string(), std::string(TAFEL_SOURCE_DIR) + "/resources/Font.def");
  ASSERT_EQ(fonts.Fonts.size(), 1u);
  EXPECT_TRUE(TFontCatalogue::IsShxInstalled(fonts, "DIN1451"));
  EXPECT_TRUE(TFontCatalogue::IsShxInstalled(fonts, "din1451"));
  EXPECT_FALSE(TFontCatalogue::IsShxInstalled(fonts, "ISOCP"));
  EXPECT_FALSE(TFontCatalogue::IsShxInstalled(fonts, ""));
  fs::remove_all(dir);
}

}  // namespace
