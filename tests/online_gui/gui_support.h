// What the dialog tests of the link and the online operations share: the
// application with the serial port channels, running a script against the
// modal dialog a call opens, and the simulator on a pseudo-terminal.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <string>

namespace orna::testing {

// The one QApplication of the test program (offscreen), and serial port channels for CommOpen.
void EnsureGuiApp();

// Calls `open`, which shows a modal dialog, and runs `script` on that dialog once its
// event loop runs. A dialog the script leaves open is rejected, so `open` returns.
void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& script);

// Clicks the button with the resource id inside `root`; fails the test when there is none.
void ClickControl(QWidget& root, int id);

// orna-sim on a pseudo-terminal of its own, linked at a unique path; stopped with the object.
class Simulator {
 public:
  explicit Simulator(QStringList extraArgs = {});
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  bool Running() const { return ready_; }
  // The device path the tool opens.
  std::string Device() const { return link_.toStdString(); }
  // The frames and replies the simulator logged so far, one line each.
  QString Log();

 private:
  QProcess process_;
  QString link_;
  QTemporaryFile logFile_;
  bool ready_ = false;
};

}  // namespace orna::testing
