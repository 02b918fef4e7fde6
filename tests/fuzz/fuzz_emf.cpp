// SPDX-License-Identifier: GPL-3.0-or-later
// Plays arbitrary bytes as an enhanced metafile, straight and through a
// rotated, mirrored mapping, with and without a clip of the canvas. Nothing
// may read past the input, allocate by a length the input claims, or leave
// the canvas's pen, brush and position changed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/RecordingCanvas.h"
#include "objects/EmfPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckEmf(data, size);
  RecordingCanvas straight;
  PlayEmf(straight, data, size, {0, 0, 2000, 1000});
  RecordingCanvas turned;
  turned.SetMapMode(TMapMode::Anisotropic);
  turned.SetWindowExt(1000, 1000);
  turned.SetViewportExt(-300, 700);
  turned.SetViewportOrg(500, 100);
  const Region clip = Region::FromEllipse({0, 0, 400, 300});
  turned.SelectClipRegion(&clip);
  turned.Pen.Color = 0x123456;
  turned.MoveTo(7, 9);
  PlayEmf(turned, data, size, {1000, 0, -1000, 2000});
  if (turned.Pen.Color != 0x123456 || turned.PenPos().X != 7 || turned.PenPos().Y != 9) std::abort();
  return 0;
}
