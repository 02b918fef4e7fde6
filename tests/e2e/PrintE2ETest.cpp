// SPDX-License-Identifier: GPL-3.0-or-later
// tafelschmiede-cli print, checked by a real PDF consumer: poppler renders the
// PDF and the panel's frame is measured on the rendered page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/Projekt.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 600;

struct Gray {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Pixels;
  int At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
};

// A binary PGM as pdftoppm -gray writes it.
std::optional<Gray> ReadPgm(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string magic;
  Gray g;
  int maxval = 0;
  if (!(in >> magic >> g.Width >> g.Height >> maxval) || magic != "P5" || maxval != 255) return std::nullopt;
  in.get();
  g.Pixels.resize(std::size_t(g.Width) * g.Height);
  if (!in.read(reinterpret_cast<char*>(g.Pixels.data()), std::streamsize(g.Pixels.size()))) return std::nullopt;
  return g;
}

// Darkness-weighted centres of the first and the last dark run of a row:
// the frame's left and right edges, to a fraction of a pixel.
std::optional<std::pair<double, double>> EdgeCentres(const Gray& g, int y) {
  std::vector<std::pair<double, double>> runs;  // sum of x * d, sum of d
  bool in = false;
  for (int x = 0; x < g.Width; ++x) {
    const int d = 255 - g.At(x, y);
    if (d > 8) {
      if (!in) runs.push_back({0, 0});
      in = true;
      runs.back().first += (x + 0.5) * d;
      runs.back().second += d;
    } else {
      in = false;
    }
  }
  if (runs.size() < 2) return std::nullopt;
  return std::pair{runs.front().first / runs.front().second, runs.back().first / runs.back().second};
}

class PrintPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm (poppler-utils) missing";
    dir_ = fs::temp_directory_path() / ("tafel_print_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // One empty 100 x 100 mm panel: only its frame on white paper (and the strip at the foot).
  fs::path WritePanel() {
    auto p = NewPanel();
    p->SetPanelSize(5000, 5000);
    p->DruckHintergrund = false;
    p->DruckLineale = false;
    const fs::path f = dir_ / "panel.fpl";
    EXPECT_TRUE(SaveProject(f.string(), {p.get()}, {}).Ok);
    return f;
  }

  int Cli(const std::string& args) {
    const std::string cmd = "LC_ALL=C " + std::string(TAFEL_BINARY_DIR) + "/tafelschmiede-cli " + args +
                            " 2>" + (dir_ / "stderr.txt").string();
    return WEXITSTATUS(std::system(cmd.c_str()));
  }

  // The frame's width in mm on the first page, averaged over rows through the panel's middle.
  double FrameWidthMm(const fs::path& pdf) {
    const fs::path prefix = dir_ / "page";
    const std::string cmd = "pdftoppm -r " + std::to_string(kDpi) + " -gray -f 1 -l 1 " + pdf.string() + " " +
                            prefix.string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::optional<Gray> g;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".pgm") g = ReadPgm(e.path());
    if (!g) {
      ADD_FAILURE() << "no page rendered";
      return 0;
    }
    // The panel is centred on the sheet above the strip; rows around its middle
    // cross only the left and right frame lines.
    double sum = 0;
    int n = 0;
    for (int y = g->Height * 40 / 100; y < g->Height * 55 / 100; y += 7)
      if (const auto c = EdgeCentres(*g, y)) {
        sum += c->second - c->first;
        ++n;
      }
    EXPECT_GT(n, 10);
    return n ? sum / n * 25.4 / kDpi : 0;
  }

  fs::path dir_;
};

TEST_F(PrintPdf, FrameIsTrueToScaleAndFollowsTheCalibration) {
  const fs::path in = WritePanel();
  ASSERT_EQ(Cli("print " + in.string() + " -o " + (dir_ / "true.pdf").string()), 0);
  EXPECT_NEAR(FrameWidthMm(dir_ / "true.pdf"), 100.0, 0.02);

  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().extension() == ".pgm") fs::remove(e.path());
  ASSERT_EQ(Cli("print " + in.string() + " --calibration 1.01,1 -o " + (dir_ / "cal.pdf").string()), 0);
  EXPECT_NEAR(FrameWidthMm(dir_ / "cal.pdf"), 101.0, 0.02);
}

TEST_F(PrintPdf, MagnifiedPanelsSpreadOverSheets) {
  const fs::path in = WritePanel();
  auto pages = [&](const std::string& opts) {
    const fs::path out = dir_ / "out.pdf";
    fs::remove(out);
    EXPECT_EQ(Cli("print " + in.string() + " " + opts + " -o " + out.string()), 0);
    const std::string cmd = "pdfinfo " + out.string() + " | grep '^Pages:' > " + (dir_ / "pages.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(dir_ / "pages.txt");
    std::string label;
    int n = 0;
    f >> label >> n;
    return n;
  };
  // A4 less 5 mm margins is 200 x 287 mm, 268 mm above the strip.
  EXPECT_EQ(pages(""), 1);
  EXPECT_EQ(pages("--scale 300"), 4);           // 300 / 200 and 300 / 268: 2 x 2
  EXPECT_EQ(pages("--scale 270 --no-strip"), 2);  // 270 / 200: 2 across; 270 / 287: 1 down
  // Wrong arguments are refused before anything is written.
  EXPECT_EQ(Cli("print " + in.string() + " --calibration 1.3 -o " + (dir_ / "x.pdf").string()), 2);
  EXPECT_EQ(Cli("print " + in.string() + " --panel 1 -o " + (dir_ / "x.pdf").string()), 2);
  EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
}

}  // namespace
