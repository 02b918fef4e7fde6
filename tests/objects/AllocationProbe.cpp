// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllocationProbe.h"

#include <cstdlib>
#include <new>

// Replaces global operator new for the whole program, raising a shared maximum before malloc
// serves the request.
std::atomic<std::size_t> gLargestAllocation{0};

void* operator new(std::size_t n) {
  std::size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so a larger size stored by another thread ends the loop.
  while (n > seen && !gLargestAllocation.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
