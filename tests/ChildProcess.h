// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a piece of a test in a forked child under conditions a test cannot set
// for itself: a file size limit (a disk that fills up mid-way, at a chosen
// byte) or the rights of an ordinary user (so a read-only folder is read-only
// even when the tests run as root).
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

struct TChildLimits {
  long long FileSize = -1;    // bytes a file may grow to; -1 no limit
  bool Unprivileged = false;  // run as "nobody" when started as root
};

// The child's return value (0 ... 255), or -1 when it did not end normally.
inline int RunInChild(const std::function<int()>& body, TChildLimits limits = {}) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Past the limit a write fails with EFBIG instead of the signal killing us.
    signal(SIGXFSZ, SIG_IGN);
    if (limits.FileSize >= 0) {
      const rlimit rl{rlim_t(limits.FileSize), rlim_t(limits.FileSize)};
      if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(250);
    }
    if (limits.Unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(251);
    _exit(body() & 0xFF);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
