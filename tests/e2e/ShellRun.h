// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a shell command line and collects its output and exit code, for the
// end-to-end tests that drive the command-line tool and outside programs.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ShellRun { int code = -1; std::string out; };

inline ShellRun Shell(const std::string& cmd) {
  ShellRun r;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }
