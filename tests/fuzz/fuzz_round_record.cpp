// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as the record of a circle, arc, group, combination,
// cut-out, drill hole, scale, arc band, dimension or text (the first byte picks the class, its
// high bit whether the bytes come from an old file), then paints, hit-tests and re-stores what was read.
// Every failure must be a ReadError; a record that was read must store back to
// bytes that read to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "foundation/RecordingCanvas.h"
#include "FuzzRecord.h"
#include "foundation/Stream.h"
#include "objects/ClassTable.h"
#include "objects/Bauteil.h"

namespace {
const char* const kClasses[] = {"TKreis",   "TBogen", "TGruppe",    "TKombination",
                                "TSchalttafel", "TBohrung", "TScale", "TSkaleBogen", "TBemassung",
                                "TTextLabel"};
constexpr unsigned kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

// Bytes as a project file would hand them over (old-version rules apply).
class FileLikeStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  TStreamKind Kind() const override { return TStreamKind::File; }
};

}  // namespace

// Dimensions measure their value through fontconfig, whose configuration
// lives until the process ends: freeing it at exit keeps the leak check to
// what the records themselves allocate.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit([] { FcFini(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const char* cls = kClasses[(pick & 0x7F) % kClassCount];
  const bool oldFile = pick & 0x80;
  auto obj = CreateBauteil(cls);
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  std::unique_ptr<TMemoryStream> m;
  if (oldFile) m = std::make_unique<FileLikeStream>(bytes);
  else m = std::make_unique<TMemoryStream>(bytes);
  try {
    TReader r(*m);
    if (oldFile) r.SetFileVersion("1,005");
    obj->ReadRecord(r);
  } catch (const ReadError&) {
    return 0;
  }
  RecordingCanvas c;
  PanelZoom(c);
  obj->SetMarkiert(true);
  obj->GetBounds();
  obj->Paint(c);
  obj->HitTest({int(pick) - 100, 7}, c);
  obj->IntersectsRect({-50, -50, 50, 50}, c);
  obj->GetRegion(c);
  obj->GetInfoText();

  const auto once = StoreRecord(*obj);
  auto again = CreateBauteil(cls);
  TMemoryStream m2(once);
  TReader r2(m2);
  again->ReadRecord(r2);  // memory streams carry every value: must not fail
  if (StoreRecord(*again) != once) std::abort();
  return 0;
}
