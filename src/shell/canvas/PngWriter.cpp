// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files of opaque pictures, packed on several threads. libpng and Qt's
// writer deflate a picture on one thread, which took a third of a large
// render; here the rows are filtered and deflated in slices at once, each slice
// a raw deflate stream ending on a byte boundary (a sync flush), joined into
// the one zlib stream a PNG holds (header, the slices, the combined Adler-32).
// zlib does the deflating and the checksums; only the chunk framing is ours.
// The slices depend on the picture's size alone, so the bytes do not depend on
// the number of threads.
#include "shell/canvas/PngWriter.h"

#include <QIODevice>
#include <QImageWriter>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shell/canvas/BandPaint.h"

namespace {
// Rows per slice: large enough that a slice's missing history costs little.
constexpr int kSliceRows = 64;
// On a 100k-object render (bench_render_threads_qt) level 4 packs about 17 %
// larger than Qt's default level 6 in a third of its time; level 1 is barely
// faster and half as large again, level 6 here as small as Qt's.
constexpr int kLevel = 4;

void Put32(std::string& s, std::uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  s.append(b, 4);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, std::uint32_t(data.size()));
  const std::size_t at = out.size();
  out.append(type, 4);
  out += data;
  const auto* p = reinterpret_cast<const Bytef*>(out.data() + at);
  Put32(out, std::uint32_t(crc32(0, p, uInt(out.size() - at))));
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row as RGB bytes, filtered with whichever of the five filters leaves
// the smallest sum of magnitudes (the usual choice of PNG writers).
void FilterRow(const std::uint8_t* rgb, const std::uint8_t* prev, int n, std::vector<std::uint8_t>& out) {
  static thread_local std::vector<std::uint8_t> trial[5];
  long best = -1;
  int bestType = 0;
  for (int t = 0; t < 5; ++t) {
    std::vector<std::uint8_t>& f = trial[t];
    f.resize(std::size_t(n));
    long sum = 0;
    for (int i = 0; i < n; ++i) {
      const int a = i >= 3 ? rgb[i - 3] : 0, b = prev ? prev[i] : 0, c = prev && i >= 3 ? prev[i - 3] : 0;
      const int pred = t == 0 ? 0 : t == 1 ? a : t == 2 ? b : t == 3 ? (a + b) / 2 : Paeth(a, b, c);
      f[std::size_t(i)] = std::uint8_t(rgb[i] - pred);
      const int v = std::int8_t(f[std::size_t(i)]);
      sum += v < 0 ? -v : v;
    }
    if (best < 0 || sum < best) best = sum, bestType = t;
  }
  out.push_back(std::uint8_t(bestType));
  out.insert(out.end(), trial[bestType].begin(), trial[bestType].end());
}

void ToRgb(const QImage& img, int y, std::uint8_t* rgb) {
  const auto* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  for (int x = 0; x < img.width(); ++x) {
    rgb[3 * x] = std::uint8_t(qRed(px[x]));
    rgb[3 * x + 1] = std::uint8_t(qGreen(px[x]));
    rgb[3 * x + 2] = std::uint8_t(qBlue(px[x]));
  }
}

struct Slice {
  std::string deflated;
  uLong adler = 1;
  std::size_t raw = 0;
  bool ok = false;
};

// Rows first .. last-1 filtered and deflated; the last slice finishes the stream.
void PackSlice(const QImage& img, int first, int last, bool final, Slice& s) {
  const int n = img.width() * 3;
  const auto row = static_cast<std::size_t>(n);
  std::vector<std::uint8_t> prev(row), cur(row), filtered;
  filtered.reserve(std::size_t(last - first) * std::size_t(n + 1));
  if (first > 0) ToRgb(img, first - 1, prev.data());
  for (int y = first; y < last; ++y) {
    ToRgb(img, y, cur.data());
    FilterRow(cur.data(), y > 0 ? prev.data() : nullptr, n, filtered);
    std::swap(prev, cur);
  }
  s.raw = filtered.size();
  s.adler = adler32(1, filtered.data(), uInt(filtered.size()));
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return;
  s.deflated.resize(deflateBound(&z, uLong(filtered.size())) + 16);
  z.next_in = filtered.data();
  z.avail_in = uInt(filtered.size());
  z.next_out = reinterpret_cast<Bytef*>(s.deflated.data());
  z.avail_out = uInt(s.deflated.size());
  const int r = deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
  s.ok = final ? r == Z_STREAM_END : r == Z_OK && z.avail_in == 0 && z.avail_out > 0;
  s.deflated.resize(z.total_out);
  deflateEnd(&z);
}
}  // namespace

bool WritePng(const QImage& source, QIODevice& out, int threads) {
  if (source.isNull()) return false;
  // Pictures with transparency or a palette go the general way.
  if (source.format() != QImage::Format_RGB32) {
    QImageWriter w(&out, "png");
    return w.write(source);
  }
  const QImage& img = source;
  if (threads <= 0) threads = DefaultPaintThreads();
  const int slices = (img.height() + kSliceRows - 1) / kSliceRows;
  std::vector<Slice> packed(static_cast<std::size_t>(slices));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < slices; i = next++)
      PackSlice(img, i * kSliceRows, std::min(img.height(), (i + 1) * kSliceRows), i == slices - 1,
                packed[std::size_t(i)]);
  };
  {
    std::vector<std::jthread> pool;
    for (int t = 1; t < std::min(threads, slices); ++t) pool.emplace_back(work);
    work();
  }

  std::string zs;
  // Deflate with a 32K window, the level's class (fast), and the check bits
  // that make the two bytes a multiple of 31.
  const int flags = 1 << 6;
  zs += char(0x78);
  zs += char(flags + 31 - (0x78 * 256 + flags) % 31);
  uLong adler = 1;
  for (const Slice& s : packed) {
    if (!s.ok) return false;
    zs += s.deflated;
    adler = adler32_combine(adler, s.adler, z_off_t(s.raw));
  }
  Put32(zs, std::uint32_t(adler));

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Put32(ihdr, std::uint32_t(img.width()));
  Put32(ihdr, std::uint32_t(img.height()));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", ihdr);
  if (img.dotsPerMeterX() > 0 && img.dotsPerMeterY() > 0) {
    std::string phys;
    Put32(phys, std::uint32_t(img.dotsPerMeterX()));
    Put32(phys, std::uint32_t(img.dotsPerMeterY()));
    phys += char(1);  // per metre
    Chunk(png, "pHYs", phys);
  }
  constexpr std::size_t kMaxChunk = std::size_t(1) << 30;
  for (std::size_t at = 0; at < zs.size(); at += kMaxChunk) Chunk(png, "IDAT", zs.substr(at, kMaxChunk));
  Chunk(png, "IEND", {});
  return out.write(png.data(), qint64(png.size())) == qint64(png.size());
}
