// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/ShapeCache.h"

namespace {
thread_local bool caching = false;
}

void SetShapeCaching(bool on) { caching = on; }
bool ShapeCaching() { return caching; }
