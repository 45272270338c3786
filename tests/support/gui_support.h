// What the dialog tests of the link and the online operations share: the
// application with the serial port channels, running a script against the
// modal dialog a call opens; the simulator on a pseudo-terminal comes with it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <functional>
#include <string>

#include "support/simulator.h"

namespace orna::testing {

// The one QApplication of the test program (offscreen), and serial port channels for CommOpen.
void EnsureGuiApp();

// Calls `open`, which shows a modal dialog, and runs `script` on that dialog once its
// event loop runs. A dialog the script leaves open is rejected, so `open` returns.
void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& script);

// Clicks the button with the resource id inside `root`; fails the test when there is none.
void ClickControl(QWidget& root, int id);

}  // namespace orna::testing
