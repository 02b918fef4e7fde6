// SPDX-License-Identifier: GPL-3.0-or-later
// The largest single allocation since the last reset, for tests that a lying
// length in a file is refused before it is allocated. The replacement
// operator new lives in AllocationProbe.cpp of this test program.
#pragma once

#include <atomic>
#include <cstddef>

extern std::atomic<std::size_t> gLargestAllocation;
