// SPDX-License-Identifier: GPL-3.0-or-later
// Room for a picture-sized buffer. A fresh buffer of tens of megabytes costs
// more in the kernel's page faults (one every 4 KB on first touch) than in
// filling it; on Linux such a buffer asks for transparent huge pages, which
// take one fault every 2 MB. Elsewhere, and below a few megabytes, this is a
// plain reserve.
#pragma once

#include <cstddef>
#include <vector>

// Advises the kernel to back [p, p + bytes) with huge pages; no effect when
// the range is small or the platform has no such advice.
void AdviseHugePages(const void* p, std::size_t bytes);

// Reserves room for n elements; a large reservation that is new memory gets
// the huge-page advice before anything touches it.
template <class T>
void ReserveLarge(std::vector<T>& v, std::size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  AdviseHugePages(v.data(), n * sizeof(T));
}
