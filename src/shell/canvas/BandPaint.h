// SPDX-License-Identifier: GPL-3.0-or-later
// A picture painted in horizontal bands on several threads. Every band has its
// own QtCanvas on the same pixels, confined to the band's rows; the mapping is
// the whole picture's, so each pixel is painted exactly as a single paint of the
// picture paints it (Qt's rasteriser clips lines against the device, which all
// bands share, never against a band).
//
//   QImage img(w, h, QImage::Format_RGB32);
//   PaintPanelInBands(img, DefaultPaintThreads(), panel, options, [&](Canvas& c) { view.ApplyViewMapping(c); });
//
// The paint functions run on several threads at once: whatever they read must
// not change meanwhile, and whatever they build on the way must be their own.
#pragma once

#include <QImage>
#include <QRect>

#include <cstddef>
#include <functional>
#include <vector>

#include "document/PaintPanel.h"

class Canvas;
class QtCanvas;
class TPlatine;

// The machine's cores, at most kMaxPaintThreads.
constexpr int kMaxPaintThreads = 8;
int DefaultPaintThreads();

// Rows 0 .. height split into `bands` bands of nearly equal height (the first
// ones one row taller), none empty; fewer when the picture has fewer rows.
std::vector<QRect> SplitIntoBands(int width, int height, int bands);
// The bands a picture is painted in on `threads` threads; none for one thread.
std::vector<QRect> BandsFor(const QImage& img, int threads);

// Paints band i of `bands` with paint(c, i), on up to `threads` threads; no
// bands: the whole picture in one call (i = 0) on this thread. `img` is a
// raster image (RGB32, ARGB32 ...). An exception of a band is thrown here after
// all threads have stopped.
void PaintBands(QImage& img, const std::vector<QRect>& bands, int threads,
                const std::function<void(QtCanvas&, std::size_t)>& paint);
// The same in the bands BandsFor gives.
void PaintInBands(QImage& img, int threads, const std::function<void(QtCanvas&)>& paint);

// A panel painted through the one traversal with the options `o`, `map` giving
// each canvas the picture's mapping. Each band walks only the objects that
// reach it, found once for all bands.
void PaintPanelInBands(QImage& img, int threads, const TPlatine& p, const TPaintOptions& o,
                       const std::function<void(Canvas&)>& map);
