// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures. Goals: an EMF of 10,000 records played onto the canvas in under
// 20 ms; a 4000 x 3000 24-bit BMP read and painted rotated by 30 degrees at
// 150 dpi in under 100 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>

#include "../tests/objects/EmfTestUtil.h"
#include "foundation/BmpCodec.h"
#include "foundation/NullCanvas.h"
#include "foundation/Stream.h"
#include "objects/EmfPlayer.h"
#include "objects/bt_Bitmap.h"
#include "QtBenchApp.h"
#include "shell/canvas/QtCanvas.h"

namespace {
// 10,000 records of what drawing programs write: pen and brush changes,
// polylines, polygons, rectangles and ellipses, in a 1000 x 1000 frame.
std::vector<std::uint8_t> BusyEmf(int penWidth) {
  EmfBuilder b(1000, 1000);
  b.Rec(kCreatePen, {1, 0, penWidth, 0, 0x202020}).Rec(kCreateBrush, {2, 0, 0x40A0FF, 0}).Rec(kSelectObject, {1});
  int n = 3;
  for (int i = 0; n < 9999; ++i) {
    const std::int16_t x = std::int16_t((i * 37) % 950), y = std::int16_t((i * 91) % 950);
    switch (i % 5) {
      case 0: b.Rec16(kPolyline16, {x, y, std::int16_t(x + 40), y, std::int16_t(x + 40), std::int16_t(y + 30)}); break;
      case 1: b.Rec16(kPolygon16, {x, y, std::int16_t(x + 30), std::int16_t(y + 10), std::int16_t(x + 10), std::int16_t(y + 40)}); break;
      case 2: b.Rec(kRectangle, {x, y, x + 25, y + 15}); break;
      case 3: b.Rec(kEllipse, {x, y, x + 20, y + 20}); break;
      default: b.Rec(kSelectObject, {i % 2 ? 2 : 0x80000005}); break;
    }
    ++n;
  }
  return b.Finish();
}


// Argument 0: the player alone; 1 and 3: onto a Qt image with cosmetic
// (one pixel) or three pixel wide pens.
void BM_PlayEmf10000Records(benchmark::State& state) {
  EnsureQtApp();
  const int pen = int(state.range(0));
  const auto emf = BusyEmf(std::max(pen, 1));
  QImage img(1000, 1000, QImage::Format_RGB32);
  TNullCanvas none;  // draws nothing: what the player itself costs
  for (auto _ : state) {
    if (pen == 0) {
      PlayEmf(none, emf.data(), emf.size(), {0, 0, 1000, 1000});
      continue;
    }
    img.fill(Qt::white);
    QtCanvas c(img);
    PlayEmf(c, emf.data(), emf.size(), {0, 0, 1000, 1000});
  }
  state.counters["records"] = 10000;
}
BENCHMARK(BM_PlayEmf10000Records)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ReadAndPaintRotatedBitmap(benchmark::State& state) {
  EnsureQtApp();
  TBitmap pic;
  pic.Width = 4000;
  pic.Height = 3000;
  pic.Pixels.resize(std::size_t(pic.Width) * pic.Height);
  for (std::size_t i = 0; i < pic.Pixels.size(); ++i) pic.Pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u);
  // A bitmap record as stored in a project.
  std::vector<std::uint8_t> record;
  {
    TBtmap b;
    b.SetPicture(pic);
    TMemoryStream s;
    {
      TWriter w(s);
      b.WriteRecord(w);
    }
    record = s.Bytes();
  }
  // 150 dpi: 50 world units a millimetre, 150 / 25.4 pixels a millimetre.
  const double zoom = 150 / 25.4;
  QImage img(1200, 1200, QImage::Format_RGB32);
  for (auto _ : state) {
    TBtmap b;
    TMemoryStream s(record);
    {
      TReader r(s);
      b.ReadRecord(r);
    }
    // 4000 x 3000 pixels at 150 dpi: 677 x 508 mm, shown rotated by 30 degrees about its centre.
    b.ClearNodes();
    const Extended w = 4000 * 25.4 / 150 * 50, h = 3000 * 25.4 / 150 * 50;
    for (TWorldPoint p : {TWorldPoint{0, 0}, TWorldPoint{w, 0}, TWorldPoint{w, h}, TWorldPoint{0, h}}) b.AddNode(p);
    b.Rotate({w / 2, h / 2}, 30);
    img.fill(Qt::white);
    QtCanvas c(img);
    c.SetMapMode(TMapMode::Anisotropic);
    c.SetWindowExt(5000, 5000);
    c.SetViewportExt(int(zoom * 100 + 0.5), int(zoom * 100 + 0.5));
    b.Paint(c);
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(BM_ReadAndPaintRotatedBitmap)->Unit(benchmark::kMillisecond);
}  // namespace
