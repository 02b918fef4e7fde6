// SPDX-License-Identifier: GPL-3.0-or-later
// A picture painted in horizontal bands on several threads. Every band has its
// own QtCanvas on the same pixels, confined to the band's rows; the mapping is
// the whole picture's, so each pixel is painted exactly as a single paint of the
// picture paints it (Qt's rasteriser clips lines against the device, which all
// bands share, never against a band).
//
//   QImage img(w, h, QImage::Format_RGB32);
//   PaintInBands(img, DefaultPaintThreads(), [&](QtCanvas& c) { panel.PaintPicture(c, frame, false, true); });
//
// The paint function runs on several threads at once: whatever it reads must
// not change meanwhile, and whatever it builds on the way must be its own.
#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <vector>

class QtCanvas;

// The machine's cores, at most kMaxPaintThreads.
constexpr int kMaxPaintThreads = 8;
int DefaultPaintThreads();

// Rows 0 .. height split into `bands` bands of nearly equal height (the first
// ones one row taller), none empty; fewer when the picture has fewer rows.
std::vector<QRect> SplitIntoBands(int width, int height, int bands);

// Paints `img` (a raster image: RGB32, ARGB32 ...) with `paint`, called once per
// band on up to `threads` threads. One thread or fewer paints the picture in
// one call without bands. An exception of a band is thrown here after all
// threads have stopped.
void PaintInBands(QImage& img, int threads, const std::function<void(QtCanvas&)>& paint);
