// SPDX-License-Identifier: GPL-3.0-or-later
// A picture as a PNG file, packed on several threads (0: the machine's cores,
// at most 8). An RGB32 picture is written as 8-bit RGB with its resolution; the
// bytes are the same for any number of threads. Other formats go through Qt.
#pragma once

#include <QImage>

class QIODevice;

bool WritePng(const QImage& img, QIODevice& out, int threads = 0);
