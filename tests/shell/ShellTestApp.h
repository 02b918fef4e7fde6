// The one QApplication of the shell tests, whichever test needs it first.
#pragma once

#include <QApplication>

inline QApplication& ShellTestApp() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "test_shell";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}
