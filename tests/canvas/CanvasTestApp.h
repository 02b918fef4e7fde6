// SPDX-License-Identifier: GPL-3.0-or-later
// The offscreen application that fonts and pictures need, made once per test run.
#pragma once

#include <QGuiApplication>

inline void EnsureApp() {
  static int argc = 1;
  static char name[] = "test_canvas";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);  // lives for the run
}
