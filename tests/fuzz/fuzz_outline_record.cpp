// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as the record of a line, rectangle or polygon (the first
// byte picks the class and the file version), then paints, hit-tests and
// re-stores what was read. Every failure must be a ReadError; a record that was
// read must store back to bytes that read to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/RecordingCanvas.h"
#include "FuzzRecord.h"
#include "foundation/Stream.h"
#include "objects/Bt_Polygon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  std::unique_ptr<TLinie> obj;
  switch (pick % 3) {
    case 0: obj = std::make_unique<TLinie>(); break;
    case 1: obj = std::make_unique<TRechteck>(); break;
    default: obj = std::make_unique<TPolygon>(); break;
  }
  TMemoryStream m(std::vector<std::uint8_t>(data + 1, data + size));
  try {
    TReader r(m);
    if (!(pick & 4)) r.SetFileVersion(1.5L);
    obj->ReadRecord(r);
  } catch (const ReadError&) {
    return 0;
  }
  RecordingCanvas c;
  PanelZoom(c);
  obj->SetMarkiert(true);
  obj->SetWillsteKnoten(true);
  obj->GetBounds();
  obj->Paint(c);
  obj->PaintNodes(c);
  obj->HitTest({int(pick) - 100, 7}, c);
  obj->IntersectsRect({-50, -50, 50, 50}, c);
  obj->GetRegion(c);

  const auto once = StoreRecord(*obj);
  std::unique_ptr<TLinie> again = (pick % 3 == 0) ? std::make_unique<TLinie>() : std::make_unique<TRechteck>();
  if (pick % 3 == 2) again = std::make_unique<TPolygon>();
  TMemoryStream m2(once);
  TReader r2(m2);
  again->ReadRecord(r2);  // memory streams carry every value: must not fail
  if (StoreRecord(*again) != once) std::abort();
  return 0;
}
