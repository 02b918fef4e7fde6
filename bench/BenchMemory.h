// SPDX-License-Identifier: GPL-3.0-or-later
// Memory figures of the benchmark process, for the counters of memory goals.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

// The largest resident size the process has had, MB.
inline double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The resident size now, MB.
inline double RssMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
