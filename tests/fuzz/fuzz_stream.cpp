// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the value reader with arbitrary bytes and an arbitrary order of reads:
// the first byte says how many of the following bytes are operations, the rest
// is the stream. Every failure must be a ReadError; nothing may read past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t nOps = std::min<std::size_t>(data[0], size - 1);
  const std::uint8_t* ops = data + 1;
  TMemoryStream m(std::vector<std::uint8_t>(data + 1 + nOps, data + size));
  const std::uint64_t total = m.Size();
  // A tiny buffer exercises the refill paths as well.
  TReader r(m, nOps % 2 ? 3 : 2000);
  try {
    for (std::size_t i = 0; i < nOps; ++i) {
      switch (ops[i] % 10) {
        case 0: r.ReadInteger(); break;
        case 1: r.ReadFloat(); break;
        case 2: r.ReadBoolean(); break;
        case 3: r.ReadString(); break;
        case 4: r.ReadShortString(); break;
        case 5: r.ReadPoint(); break;
        case 6: r.ReadColor(); break;
        case 7: r.ReadByte(); break;
        case 8: {
          std::uint8_t block[64];
          r.ReadBlock(block, ops[i] % 64);
          break;
        }
        case 9: {
          // What was read must write back and read again to the same text.
          const std::string s = r.ReadString();
          TMemoryStream out;
          { TWriter w(out); w.WriteString(s); }
          out.Seek(0);
          TReader again(out);
          if (again.ReadString() != s) std::abort();
          break;
        }
      }
      if (r.Position() > total) std::abort();
    }
  } catch (const ReadError& e) {
    if (e.Offset() > total) std::abort();
  }
  return 0;
}
