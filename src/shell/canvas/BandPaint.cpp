// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/canvas/BandPaint.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "shell/canvas/QtCanvas.h"

namespace {
// More bands than threads, taken from a queue: a band crowded with objects
// does not leave the other threads idle. Each band walks the whole object
// list for culling, so not many more.
constexpr int kBandsPerThread = 3;
}  // namespace

int DefaultPaintThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(int(n), 1, kMaxPaintThreads);
}

std::vector<QRect> SplitIntoBands(int width, int height, int bands) {
  std::vector<QRect> out;
  if (width <= 0 || height <= 0) return out;
  bands = std::clamp(bands, 1, height);
  const int base = height / bands, extra = height % bands;
  int top = 0;
  for (int i = 0; i < bands; ++i) {
    const int h = base + (i < extra ? 1 : 0);
    out.emplace_back(0, top, width, h);
    top += h;
  }
  return out;
}

void PaintInBands(QImage& img, int threads, const std::function<void(QtCanvas&)>& paint) {
  if (img.isNull()) return;
  if (threads <= 1 || img.height() < 2) {
    QtCanvas c(img);
    paint(c);
    return;
  }
  const std::vector<QRect> bands = SplitIntoBands(img.width(), img.height(), threads * kBandsPerThread);
  threads = std::min<int>(threads, int(bands.size()));
  // The bands' images share the picture's pixels; bits() detaches it here,
  // once, before any thread writes.
  uchar* const bits = img.bits();
  const qsizetype perLine = img.bytesPerLine();
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto work = [&] {
    for (std::size_t i = next++; i < bands.size(); i = next++) {
      try {
        QImage view(bits, img.width(), img.height(), perLine, img.format());
        view.setDotsPerMeterX(img.dotsPerMeterX());
        view.setDotsPerMeterY(img.dotsPerMeterY());
        QtCanvas c(view);
        c.LimitToBand(bands[i]);
        paint(c);
      } catch (...) {
        std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        next = bands.size();  // the others stop after their band
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    pool.reserve(std::size_t(threads - 1));
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
}
