// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/canvas/BandPaint.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "document/Frontplatte.h"
#include "shell/canvas/QtCanvas.h"

namespace {
// More bands than threads, taken from a queue: a band crowded with objects
// does not leave the other threads idle.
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

std::vector<QRect> BandsFor(const QImage& img, int threads) {
  if (threads <= 1 || img.height() < 2) return {};
  return SplitIntoBands(img.width(), img.height(), threads * kBandsPerThread);
}

void PaintBands(QImage& img, const std::vector<QRect>& bands, int threads,
                const std::function<void(QtCanvas&, std::size_t)>& paint) {
  if (img.isNull()) return;
  if (bands.empty()) {
    QtCanvas c(img);
    paint(c, 0);
    return;
  }
  threads = std::clamp<int>(threads, 1, int(bands.size()));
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
        paint(c, i);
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

void PaintInBands(QImage& img, int threads, const std::function<void(QtCanvas&)>& paint) {
  PaintBands(img, BandsFor(img, threads), threads, [&](QtCanvas& c, std::size_t) { paint(c); });
}

void PaintPanelInBands(QImage& img, int threads, const TPlatine& p, const TPaintOptions& o,
                       const std::function<void(Canvas&)>& map) {
  const std::vector<QRect> bands = BandsFor(img, threads);
  std::vector<std::vector<std::uint32_t>> shares;
  if (!bands.empty() && o.Cull) {
    std::vector<int> edges;
    for (const QRect& b : bands) edges.push_back(b.top());
    edges.push_back(bands.back().bottom() + 1);
    const std::unique_ptr<Canvas> probe = TPlatine::MakeNullCanvas();
    map(*probe);
    shares = ObjectsByBand(*probe, p, edges);
  }
  PaintBands(img, bands, threads, [&](QtCanvas& c, std::size_t i) {
    map(c);
    TPaintOptions share = o;
    if (i < shares.size()) share.Candidates = &shares[i];
    PaintPanel(c, p, share);
  });
}
