// SPDX-License-Identifier: GPL-3.0-or-later
// The generated panels of the speed benchmarks, and running a command as a
// user would, with its real time and its peak memory.
//
// A child's peak (ru_maxrss from wait4) starts at the peak of the process it
// was spawned from: the exec keeps the old address space's high-water mark.
// So the panels are built and saved in a forked child (SaveInChild) and the
// benchmark process stays small; RunMeasured refuses a figure that could be
// its own.
#pragma once

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Rechteck.h"

extern char** environ;

namespace bench {
namespace fs = std::filesystem;

// A folder for one run's panels and outputs, removed at its end; on tmpfs
// where asked and there is one, so the disk does not decide the figures.
struct ScratchDir {
  ScratchDir(const std::string& prefix, bool tmpfs) {
    const fs::path base = tmpfs && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / (prefix + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  fs::path path;
};

// 300 x 210 mm, the panel of the scale table and the peer comparison.
constexpr Extended kScalePanelW = 15000, kScalePanelH = 10500;

// n objects at fixed pseudo-random places, so every run sees the same:
// 80 % short lines (up to 1.6 mm each way), 20 % circles (0.4 to 1.6 mm
// radius). Machined: the circles are milled and the lines engraved.
inline std::unique_ptr<TPlatine> MakeScalePanel(int n, bool machined) {
  auto panel = NewPanel();
  panel->SetPanelSize(kScalePanelW, kScalePanelH);
  std::uint32_t seed = 2463534242u;
  auto next = [&seed](Extended range) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return Extended(seed % 1000000u) / 1000000 * range;
  };
  for (int i = 0; i < n; ++i) {
    const Extended x = 100 + next(kScalePanelW - 200), y = 100 + next(kScalePanelH - 200);
    if (i % 5 == 4) {
      auto k = MakeKreis({x, y}, 20 + next(60));
      if (machined) k->SetFraesen(true);
      panel->AddObject(std::move(k));
    } else {
      auto l = std::make_unique<TLinie>();
      l->AddNode({x, y});
      l->AddNode({x + next(160) - 80, y + next(160) - 80});
      if (machined) l->SetGravieren(true);
      panel->AddObject(std::move(l));
    }
  }
  return panel;
}

// `count` milled octagons of radius 40 world units with rounded corners on a
// 300 x 300 grid; `widths` different pen widths, shuffled, so equal widths
// are many and apart.
inline std::unique_ptr<TPlatine> MakeOutlinePanel(int count, int widths) {
  auto panel = NewPanel();
  panel->SetPanelSize(30000, 30000);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> width(1, widths);
  for (int i = 0; i < count; ++i) {
    auto r = std::make_unique<TRechteck>();
    const Extended cx = 100 + (i % 300) * 95, cy = 100 + (i / 300) % 300 * 95;
    for (int k = 0; k < 8; ++k) {
      const Extended a = 2 * Pi * k / 8;
      r->AddNode({cx + 40 * std::cos(a), cy + 40 * std::sin(a)});
    }
    r->SetFraesen(true);
    r->SetStiftBreite(25 * width(rng));
    r->SetGlaetten(true);
    r->SetGlaettenStil(glRundung);
    r->SetGlaettenBetrag(8);
    panel->AddObject(std::move(r));
  }
  return panel;
}

// Builds a panel and writes it (and whatever else `alsoWrite` makes of it) in
// a forked child, so this process never holds it. False when that failed.
inline bool SaveInChild(const std::string& path, const std::function<std::unique_ptr<TPlatine>()>& make,
                        const std::function<bool(const TPlatine&)>& alsoWrite = {}) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    TProjektInhalt p;
    p.Platinen.push_back(make());
    bool ok = SaveProject(path, PanelPointers(p), {}).Ok;
    if (ok && alsoWrite) ok = alsoWrite(*p.Platinen[0]);
    ::_exit(ok ? 0 : 1);  // no static destructors: they belong to the parent
  }
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Real time of `work` run in a forked child after `prepare` (not timed), so
// what they hold never counts towards this process's peak; infinity when
// either failed.
inline double SecondsInChild(const std::function<bool()>& prepare, const std::function<bool()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return std::numeric_limits<double>::infinity();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (!prepare()) ::_exit(1);
    const auto start = std::chrono::steady_clock::now();
    double s = work() ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                      : std::numeric_limits<double>::infinity();
    const bool sent = ::write(fds[1], &s, sizeof s) == ssize_t(sizeof s);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  double s = std::numeric_limits<double>::infinity();
  if (pid < 0 || ::read(fds[0], &s, sizeof s) != ssize_t(sizeof s)) s = std::numeric_limits<double>::infinity();
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return s;
}

struct RunFigures {
  double Seconds = 0;
  double PeakMb = 0;
};

// Runs a program to its end with output thrown away, as a user's command
// would: real time from spawn to exit, and the peak resident size wait4
// reports. Empty on failure, or when the peak could be this process's own.
inline std::string RunMeasured(std::vector<std::string> args, RunFigures& out,
                               const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore(extraEnv);
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (spawned != 0) return "cannot start " + args[0];
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return "lost " + args[0];
  out.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.PeakMb = double(usage.ru_maxrss) / 1024.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return args[0] + " failed";
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  if (usage.ru_maxrss <= self.ru_maxrss) return "the peak of " + args[0] + " may be the benchmark's own";
  return {};
}

inline std::string CliPath() { return std::string(TAFEL_BINARY_DIR) + "/tafelschmiede-cli"; }

// Writes bytes already in memory to a new file in one go: the floor of any
// command that writes them. False when the file could not be written whole.
inline bool WriteBytesOnce(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return fd >= 0 && ::close(fd) == 0 && done == bytes.size();
}

}  // namespace bench
