// SPDX-License-Identifier: GPL-3.0-or-later
// The one QApplication of the shell tests, whichever test needs it first.
#pragma once

#include <QApplication>

inline QApplication& ShellTestApp() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "test_shell";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit the input devices QTest registers would outlive a
  // static application object and crash its destructor.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
