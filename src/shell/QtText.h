// SPDX-License-Identifier: GPL-3.0-or-later
// A text of the current language as a QString.
#pragma once

#include <QString>

#include "foundation/Texts.h"

inline QString QTr(const Text3& t) { return QString::fromUtf8(Tr(t)); }
