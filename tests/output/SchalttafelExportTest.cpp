// SPDX-License-Identifier: GPL-3.0-or-later
// The machining export of a panel that carries a cut-out: its mounting holes
// are drilled, its opening milled on the tool-centre path, its frame left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "TestFiles.h"
#include "document/Frontplatte.h"
#include "document/Gruppieren.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Schalttafel.h"
#include "output/Fraesen.h"

namespace fs = std::filesystem;

namespace {

TEST(SchalttafelExport, HolesGoToDrillJobsAndTheOpeningToAMillingJob) {
  const int savedLang = Sprache;
  Sprache = 1;
  TPlatine panel;
  panel.Breite = 10000;
  panel.Hoehe = 6000;
  TSchalttafelParams p = SchalttafelDefaults();
  p.DINBreite = p.DINHoehe = "96";
  SchalttafelShowDin(p);
  p.LinksRechts = true;
  p.AbstandWaagerecht = "50";
  p.DMWaagerecht = "3";
  TCutoutResult cut = BuildCutout(p);
  ASSERT_NE(cut.Gruppe, nullptr) << cut.Fehler;
  InsertCutout(panel, std::move(cut.Gruppe), {1000, 500});

  TFraesExport m;
  m.CopyPanel(panel);
  m.Rebuild();
  ASSERT_EQ(m.Jobs().size(), 2u);
  const TPlotjob* drill = nullptr;
  const TPlotjob* mill = nullptr;
  for (const auto& j : m.Jobs()) {
    if (j->Kind == TPlotjob::jkBohren) drill = j.get();
    if (j->Kind == TPlotjob::jkFraesen) mill = j.get();
  }
  ASSERT_NE(drill, nullptr);
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(drill->Objects.size(), 2u);
  for (TBauteil* h : drill->Objects) EXPECT_STREQ(h->ClassName(), "TBohrung");
  ASSERT_EQ(mill->Objects.size(), 1u);
  EXPECT_STREQ(mill->Objects[0]->ClassName(), "TRechteck");
  EXPECT_EQ(mill->ToolSize, 150);

  const fs::path dir = fs::temp_directory_path() / ("cutexport_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  TExportResult res = m.WriteFiles(dir.string() + "/");
  EXPECT_TRUE(res.Ok());
  ASSERT_EQ(res.Written.size(), 2u);
  // The frame corner sits at (1000, 500); the milled path runs 3.5 mm inside.
  // Plotter units: 1/40 mm, y up from the panel's bottom edge (6000 = 120 mm).
  const std::string milled = ReadAll(dir / (mill->JobName + ".PLT"));
  const int x0 = (1000 + 175) * 40 / 50, y0 = (6000 - 500 - 175) * 40 / 50;
  EXPECT_NE(milled.find("PA" + std::to_string(x0) + "," + std::to_string(y0) + ";"), std::string::npos)
      << milled;
  const std::string drilled = ReadAll(dir / (drill->JobName + ".PLT"));
  const int hx = (1000 + 2400 - 1250) * 40 / 50, hy = (6000 - 500 - 2400) * 40 / 50;
  EXPECT_NE(drilled.find("PA" + std::to_string(hx) + "," + std::to_string(hy) + ";"), std::string::npos)
      << drilled;
  fs::remove_all(dir);
  Sprache = savedLang;
}

}  // namespace
