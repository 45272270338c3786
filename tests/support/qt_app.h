// The one application object of a Qt test program: QApplication for a program
// with widgets, QCoreApplication for one without. Made on first use, so that
// listing the tests needs no display.
#pragma once

#include <QCoreApplication>
#include <QtGlobal>

namespace orna::testing {

template <class App>
App& TestApp() {
  // Tests never need a display, whatever the runner's environment holds.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orna_test";
  static char* argv[] = {name, nullptr};
  // Left alive on purpose: Qt's own statics go after it at exit.
  static App* app = new App(argc, argv);
  return *app;
}

}  // namespace orna::testing
