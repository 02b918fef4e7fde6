// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files packed on several threads read back with their pixels.
#include "shell/canvas/PngWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cstdint>
#include <functional>

#include "CanvasTestApp.h"

namespace {

// Packs images into PNG bytes in memory and lets Qt's own reader decode them, so the writer is
// checked against an independent decoder. Pictures are generated from pixel functions or painted,
// encoded with one thread and with several, and compared byte for byte before the decoded pixels
// and resolution are compared. A second test does the same round trip for an image with alpha.
QByteArray Encode(const QImage& img, int threads) {
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  EXPECT_TRUE(WritePng(img, b, threads));
  return bytes;
}

QImage Picture(int w, int h, const std::function<QRgb(int, int)>& pixel) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y));
  return img;
}

TEST(PngWriter, PicturesReadBackWithTheirPixelsAndResolution) {
  EnsureApp();
  std::uint32_t seed = 7;
  auto noise = [&seed](int, int) {
    // The unsigned product wraps at 32 bits, and the shift keeps the upper 24 as the colour. The
    // seed is captured by reference, so each call moves the sequence on.
    seed = seed * 1664525u + 1013904223u;
    return 0xFF000000u | (seed >> 8);
  };
  QImage drawing(301, 203, QImage::Format_RGB32);  // flat areas and lines, as panels are
  drawing.fill(0xFFC0C0C0);
  {
    QPainter p(&drawing);
    p.setPen(QPen(Qt::darkBlue, 3));
    p.drawLine(0, 0, 300, 202);
    p.drawEllipse(40, 30, 120, 90);
    p.fillRect(200, 20, 60, 150, QColor(0x20, 0x80, 0x20));
  }
  struct Case {
    const char* name;
    QImage img;
  } cases[] = {
      {"one pixel", Picture(1, 1, [](int, int) { return 0xFF123456u; })},
      {"one column over several slices", Picture(1, 200, [](int, int y) { return 0xFF000000u | (y * 0x010203u); })},
      {"noise", Picture(131, 67, noise)},
      {"gradient", Picture(97, 130, [](int x, int y) { return qRgb(x * 2, y, (x + y) & 0xFF); })},
      {"drawing", drawing},
  };
  for (Case& c : cases) {
    // The two axes get different values, so a writer that swaps them is caught.
    c.img.setDotsPerMeterX(5906);
    c.img.setDotsPerMeterY(2953);
    const QByteArray one = Encode(c.img, 1);
    EXPECT_EQ(Encode(c.img, 5), one) << c.name << ": the same bytes on any number of threads";
    QImage back;
    ASSERT_TRUE(back.loadFromData(one, "PNG")) << c.name;
    // The reader may pick another pixel format, so the result is converted before comparing.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), c.img) << c.name;
    EXPECT_EQ(back.dotsPerMeterX(), 5906) << c.name;
    EXPECT_EQ(back.dotsPerMeterY(), 2953) << c.name;
  }
}

TEST(PngWriter, TransparentPicturesKeepTheirAlpha) {
  EnsureApp();
  QImage img(20, 10, QImage::Format_ARGB32);
  img.fill(0x80FF0000);
  // One fully transparent pixel among half-transparent red ones shows that alpha is kept per
  // pixel.
  img.setPixel(3, 4, 0x00000000);
  QImage back;
  ASSERT_TRUE(back.loadFromData(Encode(img, 4), "PNG"));
  EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), img);
}

}  // namespace
