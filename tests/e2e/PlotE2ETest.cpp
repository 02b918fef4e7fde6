// SPDX-License-Identifier: GPL-3.0-or-later
// The plot subcommand end to end: a project built here, the CLI writes the
// machine files, hp2xx renders them, and the ink of the pictures must have the
// panel's geometry in millimetres.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "document/Projekt.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Rechteck.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDpi = 300;
double MmToPx(double mm) { return mm / 25.4 * kDpi; }

std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

struct Box { int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; int Width() const { return right - left + 1; } int Height() const { return bottom - top + 1; } };

Box InkBox(const QImage& img) {
  Box b;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)).lightness() < 128) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

class PlotE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v hp2xx >/dev/null 2>&1").code != 0) GTEST_SKIP() << "hp2xx is not installed";
    dir_ = fs::temp_directory_path() / ("plot_e2e_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    panel_ = NewPanel();  // 100 x 100 mm
  }
  void TearDown() override { fs::remove_all(dir_); }

  void AddRect(double l, double t, double r, double b, TStiftTool tool, Extended width = 25) {
    auto rect = std::make_unique<TRechteck>();
    for (TWorldPoint p : {TWorldPoint{l * 50, t * 50}, {r * 50, t * 50}, {r * 50, b * 50}, {l * 50, b * 50}})
      rect->AddNode(p);
    rect->SetStiftBreite(width);
    rect->SetStiftTool(tool);
    panel_->Bauteile.push_back(std::move(rect));
  }
  void AddHole(double xMm, double yMm, double dMm) {
    auto h = std::make_unique<TBohrung>();
    h->Mittelpunkt = {xMm * 50, yMm * 50};
    h->Durchmesser = dMm * 50;
    panel_->Bauteile.push_back(std::move(h));
  }
  std::string Save() {
    const std::string path = (dir_ / "Front Panel.fpl").string();
    const TSaveResult r = SaveProject(path, {panel_.get()}, {});
    EXPECT_TRUE(r.Ok) << r.Message;
    return path;
  }
  ShellRun Plot(const std::string& args) {
    // The CLI speaks the language of the environment: English here.
    return Shell("LC_ALL=C " + Quote(TAFEL_BINARY_DIR "/tafelschmiede-cli") + " plot " + args + " 2>&1");
  }
  // Renders one file with hp2xx and returns the ink's bounding box in pixels.
  Box Render(const std::string& plt) {
    const fs::path png = dir_ / "render.png";
    fs::remove(png);
    const ShellRun r = Shell("hp2xx -q -t -m png -d 300 -f " + Quote(png.string()) + " " + Quote(plt) + " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    QImage img;
    EXPECT_TRUE(img.load(QString::fromStdString(png.string()))) << plt;
    return InkBox(img);
  }

  fs::path dir_;
  std::unique_ptr<TPlatine> panel_;
};

TEST_F(PlotE2E, MilledRectangleHasItsSizeInThePicture) {
  AddRect(10, 20, 60, 50, stFraeser);  // 50 x 30 mm
  AddRect(5, 5, 95, 95, stStift);      // drawn only: not in any file
  const std::string project = Save();
  const ShellRun r = Plot(Quote(project));
  ASSERT_EQ(r.code, 0) << r.out;
  const auto files = SplitLines(r.out);
  ASSERT_EQ(files.size(), 1u) << r.out;
  EXPECT_EQ(fs::path(files[0]).parent_path(), dir_ / "machine_files_front panel");
  const Box b = Render(files[0]);
  EXPECT_NEAR(b.Width(), MmToPx(50), 6);
  EXPECT_NEAR(b.Height(), MmToPx(30), 6);
}

TEST_F(PlotE2E, ContourAndHolesFollowThePanel) {
  AddHole(20, 30, 3);
  AddHole(70, 30, 3);
  AddRect(30, 60, 40, 80, stGravierer);
  const std::string project = Save();
  const fs::path out = dir_ / "out";
  const ShellRun r = Plot(Quote(project) + " -o " + Quote(out.string()) + " --contour 2 --origin --layer2");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto files = SplitLines(r.out);
  ASSERT_EQ(files.size(), 3u) << r.out;
  const char* names[] = {"Drilling 3mm.PLT", "Engraving 0.5mm.PLT", "Contour rectangle 2mm.PLT"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(files[i], (out / names[i]).string());

  // Drilling: plunges at x 20 and 70 mm, 70 mm above the bottom edge, and the
  // origin mark 1 mm outside the bottom-left corner.
  const Box holes = Render(files[0]);
  EXPECT_NEAR(holes.Width(), MmToPx(71), 6);
  EXPECT_NEAR(holes.Height(), MmToPx(71), 6);
  // The contour's centre line runs 1 mm outside a 100 x 100 mm panel.
  const Box contour = Render(files[2]);
  EXPECT_NEAR(contour.Width(), MmToPx(102), 6);
  EXPECT_NEAR(contour.Height(), MmToPx(102), 6);
}

TEST_F(PlotE2E, UnwritableOutputFailsWithExitCodeOne) {
  AddHole(20, 30, 3);
  AddRect(10, 20, 60, 50, stFraeser);
  const std::string project = Save();
  const ShellRun r = Plot(Quote(project) + " -o /proc/self/");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(SplitLines(r.out).size(), 2u) << r.out;  // one error line per file
  EXPECT_NE(r.out.find(".PLT"), std::string::npos);

  const ShellRun none = Plot(Quote(project) + " --no-drill --no-mill");
  EXPECT_EQ(none.code, 1) << none.out;  // nothing left to machine
}

TEST_F(PlotE2E, OldPlotFilesGoOnlyFromTheDefaultFolder) {
  AddHole(20, 30, 3);
  const std::string project = Save();
  const fs::path mine = dir_ / "cnc", named = dir_ / "machine_files_front panel";
  for (const fs::path& d : {mine, named}) {
    fs::create_directories(d);
    std::ofstream(d / "Other job.PLT") << "PA0,0;";
  }
  ASSERT_EQ(Plot(Quote(project) + " -o " + Quote(mine.string())).code, 0);
  EXPECT_TRUE(fs::exists(mine / "Other job.PLT"));  // a folder of the user's keeps its files
  EXPECT_TRUE(fs::exists(mine / "Drilling 3mm.PLT"));
  ASSERT_EQ(Plot(Quote(project)).code, 0);
  EXPECT_FALSE(fs::exists(named / "Other job.PLT"));  // a stale job of an earlier export
  EXPECT_TRUE(fs::exists(named / "Drilling 3mm.PLT"));
}

TEST_F(PlotE2E, FullDiskKeepsTheOldMachineFilesAndLeavesNoEmptyOnes) {
  AddHole(20, 30, 3);
  // Enough outlines that the milling file passes the limit; the drill file stays below.
  for (int i = 0; i < 300; ++i) AddRect(10 + i * 0.1, 20, 60, 50, stFraeser);
  const std::string project = Save();
  const fs::path folder = dir_ / "machine_files_front panel";
  ASSERT_EQ(Plot(Quote(project)).code, 0);
  const std::string oldMill = Shell("cat " + Quote((folder / "Milling 0.5mm.PLT").string())).out;
  ASSERT_GT(oldMill.size(), 8192u);
  std::ofstream(folder / "Drilling 3mm.PLT") << "old drill";
  // Files may grow to 8 blocks of 512 bytes; a write past that fails (EFBIG).
  const ShellRun r = Shell("trap '' XFSZ; ulimit -f 8; LC_ALL=C " + Quote(TAFEL_BINARY_DIR "/tafelschmiede-cli") +
                           " plot " + Quote(project) + " 2>&1");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("Milling 0.5mm.PLT"), std::string::npos) << r.out;
  EXPECT_EQ(Shell("cat " + Quote((folder / "Milling 0.5mm.PLT").string())).out, oldMill);
  EXPECT_NE(Shell("cat " + Quote((folder / "Drilling 3mm.PLT").string())).out, "old drill");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
    EXPECT_GT(fs::file_size(e.path()), 0u) << e.path();
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Drilling 3mm.PLT", "Milling 0.5mm.PLT"}));
}

TEST_F(PlotE2E, MessagesFollowTheLanguageOfTheEnvironment) {
  AddHole(20, 30, 3);
  const std::string project = Save();
  const std::string cli = Quote(TAFEL_BINARY_DIR "/tafelschmiede-cli") + " plot ";
  const ShellRun de = Shell("LC_ALL=de_DE.UTF-8 " + cli + Quote(project) + " --no-drill 2>&1");
  EXPECT_EQ(de.code, 1);
  EXPECT_NE(de.out.find("nichts zu bearbeiten"), std::string::npos) << de.out;
  const ShellRun fr = Shell("LC_ALL=fr_FR.UTF-8 " + cli + Quote(project) + " --panel 3 2>&1");
  EXPECT_EQ(fr.code, 2);
  EXPECT_NE(fr.out.find("faces avant dans le fichier"), std::string::npos) << fr.out;
  const ShellRun help = Shell("LC_ALL=de_DE.UTF-8 " + cli + "--help 2>&1");
  EXPECT_NE(help.out.find("Bohrungen weglassen"), std::string::npos) << help.out;
}

}  // namespace
