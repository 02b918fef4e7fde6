// SPDX-License-Identifier: GPL-3.0-or-later
// The program's --screenshot run: it shows the window, saves the picture and
// quits on its own, whatever it would otherwise ask, and leaves every file of
// the user as it was.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "document/Projekt.h"
#include "objects/Bt_Linie.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file below `dir` with its bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> t;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) t[fs::relative(e.path(), dir).string()] = Slurp(e.path());
  return t;
}

TEST(Screenshot, SavesThePictureAndQuitsWithoutAQuestionOrASave) {
  // The process id keeps runs of several work trees out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("tafel_screenshot_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path user = root / "user", work = root / "work", out = root / "out";
  for (const fs::path& d : {user / "Settings", user / "SHX", work, out}) fs::create_directories(d);
  // The font folder as the first start leaves it: the default shape font installed.
  fs::copy_file(fs::path(TAFEL_BINARY_DIR) / "Font.def", user / "SHX" / "DIN1451.SHP");

  // A project, and a copy cut inside its last panel.
  std::vector<std::unique_ptr<TPlatine>> panels;
  for (int i = 0; i < 2; ++i) panels.push_back(NewPanel());
  auto line = std::make_unique<TLinie>();
  line->AddNode({0, 0});
  line->AddNode({500, 500});
  panels[1]->AddObject(std::move(line));
  const fs::path good = work / "good.fpl", cut = work / "cut.fpl";
  ASSERT_TRUE(SaveProject(good.string(), {panels[0].get(), panels[1].get()}, {}).Ok);
  const std::string bytes = Slurp(good);
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 30);
  // The last edited file is remembered, so a start without a file would ask to load it.
  std::ofstream(user / "Settings" / "Designer.INI") << "[Tafelschmiede]\r\nEditfile=" << good.string() << "\r\n";

  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"no file, last edited one remembered", ""},
      {"a file", good.string()},
      {"a damaged file", cut.string()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto before = Tree(root);
    const fs::path shot = out / "shot.png";
    fs::remove(shot);
    // The time limit stands for the user who would have to answer a hidden prompt.
    const std::string cmd = "QT_QPA_PLATFORM=offscreen TAFEL_USER_DIR=" + user.string() +
                            " timeout -k 5 60 " + std::string(TAFEL_BINARY_DIR) + "/tafelschmiede --screenshot " +
                            shot.string() + (k.file.empty() ? "" : " " + k.file) + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "124 means it hung";
    QImage img;
    EXPECT_TRUE(img.load(QString::fromStdString(shot.string())));
    EXPECT_GT(img.width(), 100);
    fs::remove(shot);
    EXPECT_EQ(Tree(root), before);
  }
  fs::remove_all(root);
}

}  // namespace
