// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/PointBuffer.h"

#include <memory>

namespace {
// A spare larger than this is given back to the heap: one huge outline must
// not keep its memory for the rest of a batch.
constexpr std::size_t kKeepPoints = std::size_t(1) << 16;
// Deeper nesting than this is rare; more spares would only hold memory.
constexpr std::size_t kKeepSpares = 8;

struct TSpares {
  std::vector<std::unique_ptr<TPointBuffer>> Free;
};
thread_local TSpares spares;
}  // namespace

TScratchPoints::TScratchPoints() {
  if (spares.Free.empty()) {
    buf_ = new TPointBuffer;
  } else {
    buf_ = spares.Free.back().release();
    spares.Free.pop_back();
  }
}

TScratchPoints::~TScratchPoints() {
  std::unique_ptr<TPointBuffer> b(buf_);
  if (spares.Free.size() >= kKeepSpares) return;
  if (b->Points.capacity() > kKeepPoints || b->Counts.capacity() > kKeepPoints) *b = TPointBuffer{};
  else b->Clear();
  spares.Free.push_back(std::move(b));
}
