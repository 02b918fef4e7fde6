// SPDX-License-Identifier: GPL-3.0-or-later
// The one offscreen QGuiApplication a canvas benchmark needs, made on first use.
#pragma once

#include <QGuiApplication>

#include <cstdlib>

inline void EnsureQtApp() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
}
