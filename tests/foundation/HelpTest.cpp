// SPDX-License-Identifier: GPL-3.0-or-later
// The user manual: every help context number has its topic in every language's
// page, and the page of a language falls back to the English one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/Help.h"
#include "foundation/Paths.h"

namespace {

// Checks the manual in two ways: the pages in the source tree are searched for topic anchors, and
// the page lookup runs against a throwaway folder tree. Slurp returns an empty string for a file
// it cannot open, so its caller must check for that first. The lookup test redirects the data and
// user folders and has to clear both again for the tests after it.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Help, EveryContextHasATopicInEveryPage) {
  for (const char* lang : {"de", "en", "fr"}) {
    const std::string page = Slurp(std::string(TAFEL_SOURCE_DIR) + "/resources/help/index." + lang + ".html");
    ASSERT_FALSE(page.empty()) << lang;
    for (int context : HelpContexts())
      EXPECT_NE(page.find("id=\"" + HelpAnchor(context) + "\""), std::string::npos) << lang << " " << context;
  }
  EXPECT_EQ(HelpAnchor(hcBackupDlg), "ctx3200");
  EXPECT_EQ(HelpAnchor(hcContents), "contents");
}

TEST(Help, PageOfTheLanguageElseEnglishElseNone) {
  char tmpl[] = "/tmp/tafel_help_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  SetDataDirForTests(root + "/data");
  SetUserDirForTests(root + "/user");
  // With no page in any language the path is empty.
  EXPECT_EQ(HelpFilePath(0), "");
  std::system(("mkdir -p " + root + "/data/help").c_str());
  std::ofstream(root + "/data/help/index.en.html") << "en";
  std::ofstream(root + "/data/help/index.fr.html") << "fr";
  // Language 0 has no page here and 7 is no known language, so both get the English page; only 2
  // finds its own.
  EXPECT_EQ(HelpFilePath(0), root + "/data/help/index.en.html");
  EXPECT_EQ(HelpFilePath(1), root + "/data/help/index.en.html");
  EXPECT_EQ(HelpFilePath(2), root + "/data/help/index.fr.html");
  EXPECT_EQ(HelpFilePath(7), root + "/data/help/index.en.html");
  SetDataDirForTests("");
  SetUserDirForTests("");
  std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
