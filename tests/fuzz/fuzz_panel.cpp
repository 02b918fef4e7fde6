// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the project and panel readers with arbitrary bytes. The first byte
// picks how they are read: as a project file, a library file, a snapshot or a
// clipboard stream. Whatever reads must write back and read again to the same
// bytes, and painting what was read (grid included) must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzPanel.h"
#include "document/Projekt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 4;
  std::vector<std::uint8_t> bytes(data + 1, data + size);

  if (mode < 2) {
    const bool library = mode == 1;
    TFileImageStream s(bytes);
    TLoadResult res = ReadProject(s, library);
    for (auto& p : res.Projekt.Platinen) Paint(*p);
    if (res.Status != TLoadStatus::Ok) return 0;
    // What was read is stored again; reading that gives the same bytes once more.
    const auto once = Written(res.Projekt, library);
    TFileImageStream again(once);
    TLoadResult res2 = ReadProject(again, library);
    if (res2.Status != TLoadStatus::Ok) std::abort();
    if (Written(res2.Projekt, library) != once) std::abort();
    return 0;
  }

  struct Stream : TMemoryStream {
    Stream(std::vector<std::uint8_t> b, TStreamKind k) : TMemoryStream(std::move(b)), kind(k) {}
    TStreamKind Kind() const override { return kind; }
    TStreamKind kind;
  } s(bytes, mode == 2 ? TStreamKind::Snapshot : TStreamKind::Other);
  TPlatine p;
  try {
    TReader r(s);
    p.ReadFromStream(s, r);
  } catch (const ReadError&) {
  }
  Paint(p);
  return 0;
}
