// SPDX-License-Identifier: GPL-3.0-or-later
// This program against the tools its users already have, side by side in one
// run, on the same geometry (100,000 objects, 80 % short lines and 20 %
// circles on 300 x 210 mm; for the peer the same lines and circles as DXF):
// - `render` to a 150 dpi picture against LibreCAD's `dxf2pdf` (open and
//   draw), time and peak memory; goals: time ratio <= 0.33, peak <= 0.5;
// - `plot` of 50,000 milled, rounded eight-node outlines on tmpfs against
//   writing the same bytes once; goal: ratio <= 3.
// Both programs run as processes with output thrown away; the figures are
// the minima of the iterations, the counters *_ratio ours / theirs. Without
// /usr/bin/librecad the peer is skipped and the label says so.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "ScalePanels.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kPeer = "/usr/bin/librecad";
constexpr int kObjects = 100000;
constexpr int kOutlines = 50000;

const fs::path& Dir() {
  static const bench::ScratchDir d("tafel_bench_peer_", true);
  return d.path;
}

// The panel's lines and circles as a DXF drawing in millimetres, y upward,
// LINE and CIRCLE entities as a CAD user's drawing of it would hold.
bool WriteDxf(const TPlatine& p, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  char buf[160];
  auto mm = [](Extended v) { return double(v) / WorldUnitsPerMm; };
  auto up = [&](Extended y) { return mm(p.Hoehe - y); };
  out << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (const auto& b : p.Bauteile) {
    if (const auto* k = dynamic_cast<const TKreis*>(b.get())) {
      const Extended r = Distance(k->Mittelpunkt, k->RandPunkt);
      std::snprintf(buf, sizeof buf, "0\nCIRCLE\n8\n0\n10\n%.4f\n20\n%.4f\n40\n%.4f\n", mm(k->Mittelpunkt.X),
                    up(k->Mittelpunkt.Y), mm(r));
    } else if (const auto* l = dynamic_cast<const TLinie*>(b.get()); l && l->NodeCount() == 2) {
      std::snprintf(buf, sizeof buf, "0\nLINE\n8\n0\n10\n%.4f\n20\n%.4f\n11\n%.4f\n21\n%.4f\n", mm(l->Node(0).X),
                    up(l->Node(0).Y), mm(l->Node(1).X), up(l->Node(1).Y));
    } else {
      return false;  // the generator makes nothing else
    }
    out << buf;
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return bool(out.flush());
}

struct Best {
  double Seconds = std::numeric_limits<double>::infinity();
  double PeakMb = 0;
  void Take(const bench::RunFigures& f) {
    Seconds = std::min(Seconds, f.Seconds);
    PeakMb = PeakMb > 0 ? std::min(PeakMb, f.PeakMb) : f.PeakMb;
  }
};

void BM_PeerRender(benchmark::State& state) {
  const std::string fpl = (Dir() / "panel.fpl").string(), dxf = (Dir() / "panel.dxf").string();
  static const bool written = bench::SaveInChild(
      fpl, [] { return bench::MakeScalePanel(kObjects, false); },
      [&](const TPlatine& p) { return WriteDxf(p, dxf); });
  if (!written) {
    state.SkipWithError("panel or drawing not written");
    return;
  }
  const bool withPeer = ::access(kPeer, X_OK) == 0;
  // Qt programs without a screen: both draw offscreen.
  const std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen"};
  const std::vector<std::string> ours{bench::CliPath(), "render", fpl, "-o", (Dir() / "out.png").string(),
                                      "--dpi", "150"};
  const std::vector<std::string> peer{kPeer, "dxf2pdf", "-a", "-p", "300x210", "-r", "150",
                                      "-o", (Dir() / "out.pdf").string(), dxf};
  Best us, them;
  for (auto _ : state) {
    bench::RunFigures f;
    if (const std::string e = bench::RunMeasured(ours, f, env); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    us.Take(f);
    state.SetIterationTime(f.Seconds);
    if (!withPeer) continue;
    if (const std::string e = bench::RunMeasured(peer, f, env); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    them.Take(f);
  }
  state.counters["ours_s"] = us.Seconds;
  state.counters["ours_peak_mb"] = us.PeakMb;
  if (!withPeer) {
    state.SetLabel("peer skipped: no /usr/bin/librecad");
    return;
  }
  state.counters["peer_s"] = them.Seconds;
  state.counters["peer_peak_mb"] = them.PeakMb;
  state.counters["time_ratio"] = us.Seconds / them.Seconds;
  state.counters["peak_ratio"] = us.PeakMb / them.PeakMb;
}
BENCHMARK(BM_PeerRender)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PlotAgainstCopy(benchmark::State& state) {
  const std::string fpl = (Dir() / "outlines.fpl").string();
  const fs::path plotDir = Dir() / "plot";
  static const bool written = bench::SaveInChild(fpl, [] { return bench::MakeOutlinePanel(kOutlines, 1); });
  if (!written) {
    state.SkipWithError("panel not written");
    return;
  }
  const std::vector<std::string> plot{bench::CliPath(), "plot", fpl, "-o", plotDir.string()};
  const std::string copy = (Dir() / "copy.PLT").string();
  Best plotted;
  for (auto _ : state) {
    fs::remove_all(plotDir);
    bench::RunFigures f;
    if (const std::string e = bench::RunMeasured(plot, f); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    plotted.Take(f);
    state.SetIterationTime(f.Seconds);
  }
  // The floor: the plot's bytes, read into memory first, written once. In a
  // child: while this process held them, they would count as the plot's peak.
  std::uintmax_t size = 0;
  for (const auto& e : fs::directory_iterator(plotDir)) size += e.file_size();
  double copied = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 5; ++i) {
    std::string bytes;
    auto read = [&] {
      for (const auto& e : fs::directory_iterator(plotDir)) {  // one width, one tool: one file
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        bytes += ss.str();
      }
      return !bytes.empty();
    };
    copied = std::min(copied, bench::SecondsInChild(read, [&] { return bench::WriteBytesOnce(copy, bytes); }));
  }
  state.counters["hpgl_mb"] = double(size) / 1e6;
  state.counters["plot_s"] = plotted.Seconds;
  state.counters["plot_peak_mb"] = plotted.PeakMb;
  state.counters["copy_s"] = copied;
  state.counters["ratio"] = plotted.Seconds / copied;
}
BENCHMARK(BM_PlotAgainstCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
