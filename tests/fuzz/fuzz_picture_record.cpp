// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as the record of a bitmap or a metafile (the first
// byte picks the class), then paints it straight and rotated, hit-tests it and
// re-stores what was read. Every failure must be a ReadError, and no length in
// the picture's own header may make the reader allocate beyond the input; a
// record that was read must store back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzRecord.h"
#include "foundation/RecordingCanvas.h"
#include "foundation/Stream.h"
#include "objects/Bt_Metafile.h"
#include "objects/bt_Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  auto make = [&]() -> std::unique_ptr<TRechteck> {
    if (pick & 1) return std::make_unique<TMeta>();
    return std::make_unique<TBtmap>();
  };
  std::unique_ptr<TRechteck> obj = make();
  TMemoryStream m(std::vector<std::uint8_t>(data + 1, data + size));
  try {
    TReader r(m);
    obj->ReadRecord(r);
  } catch (const ReadError&) {
    return 0;
  }
  RecordingCanvas c;
  PanelZoom(c);
  obj->Paint(c);
  obj->HitTest({int(pick) - 100, 7}, c);
  obj->GetRegion(c);
  const auto once = StoreRecord(*obj);
  obj->Rotate({0, 0}, 30);
  obj->Paint(c);

  auto again = make();
  TMemoryStream m2(once);
  TReader r2(m2);
  again->ReadRecord(r2);
  if (StoreRecord(*again) != once) std::abort();
  return 0;
}
