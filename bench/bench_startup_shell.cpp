// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the user waits for it: a process started on the example
// project until its drawing area has painted, offscreen (goal < 300 ms); and
// opening a project of 10,000 objects in a running window until it is shown
// (goal < 150 ms).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollArea>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Rechteck.h"
#include "shell/MainWindow.h"
#include "shell/PanelView.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = fs::path(TAFEL_BINARY_DIR);

fs::path TempUserDir(const char* name) {
  const fs::path d = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void BM_StartToFirstPaint(benchmark::State& state) {
  const fs::path user = TempUserDir("tafel_bench_start_");
  const std::string exe = (kBuild / "tafelschmiede").string();
  const std::string example = (kBuild / "FPL" / "Examples.fpl").string();
  if (!fs::exists(example)) {
    state.SkipWithError("example project not built");
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("TAFEL_USER_DIR", user.c_str(), 1);
      setenv("LANG", "en_US.UTF-8", 1);
      execl(exe.c_str(), exe.c_str(), "--quit-after-paint", example.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not end normally");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  fs::remove_all(user);
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// 10,000 objects on one 600 mm panel: lines, filled rectangles and drill holes.
fs::path BigProject(const fs::path& dir) {
  auto p = NewPanel();
  p->SetPanelSize(30000, 30000);
  for (int i = 0; i < 10000; ++i) {
    const Extended x = (i % 100) * 300 + 20, y = (i / 100) * 300 + 20;
    switch (i % 3) {
      case 0: {
        auto l = std::make_unique<TLinie>();
        l->AddNode({x, y});
        l->AddNode({x + 200, y + 150});
        p->AddObject(std::move(l));
        break;
      }
      case 1: {
        auto r = std::make_unique<TRechteck>();
        for (TWorldPoint q : {TWorldPoint{x, y}, {x + 250, y}, {x + 250, y + 200}, {x, y + 200}}) r->AddNode(q);
        r->BrushStyle = bsSolid;
        p->AddObject(std::move(r));
        break;
      }
      default: {
        auto h = std::make_unique<TBohrung>();
        h->Mittelpunkt = {x + 100, y + 100};
        h->Durchmesser = 150;
        p->AddObject(std::move(h));
      }
    }
  }
  const fs::path file = dir / "big.fpl";
  SaveProject(file.string(), {p.get()}, {});
  return file;
}

void BM_OpenAndShowTenThousandObjects(benchmark::State& state) {
  App();
  const fs::path user = TempUserDir("tafel_bench_open_");
  SetUserDirForTests(user.string());
  ScriptedPrompts prompts;
  SetAppPrompts(&prompts);
  const QString file = QString::fromStdString(BigProject(user).string());
  {
    MainWindow w;
    w.SetUnattended(true);
    w.resize(1120, 760);
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
      if (!w.OpenFile(file) || w.CurrentPanel()->Bauteile.size() != 10000) {
        state.SkipWithError("the project did not open");
        break;
      }
      // Shown: the drawing area's picture is made now, not at the next event.
      w.View()->repaint();
      QApplication::processEvents();
    }
  }
  SetAppPrompts(nullptr);
  SetUserDirForTests("");
  fs::remove_all(user);
}
BENCHMARK(BM_OpenAndShowTenThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
