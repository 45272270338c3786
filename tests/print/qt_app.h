// The one application object of a Qt test program, made on first use.
#pragma once

#include <QApplication>

namespace orna::testing {

inline QApplication& App() {
  // Tests never need a display, whatever the runner's environment holds.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "print_test";
  static char* argv[] = {name, nullptr};
  // Left alive on purpose: Qt's own statics go after it at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace orna::testing
