// What the dialog tests share: the application object, an in-memory profile,
// running a script against the modal dialog a call opens, and the simulator on
// a pseudo-terminal.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "ports/profile.h"

namespace orna::testing {

// The one QApplication of the test program (offscreen), and serial port channels for CommOpen.
void EnsureGuiApp();

class MemoryProfile final : public Profile {
 public:
  std::map<std::pair<std::string, std::string>, std::string> values;
  bool writable = true;

  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                        size_t maxChars) override {
    auto it = values.find({std::string(section), std::string(key)});
    std::string v = it == values.end() ? std::string(fallback) : it->second;
    return v.substr(0, maxChars);
  }
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override {
    if (!writable) return false;
    values[{std::string(section), std::string(key)}] = std::string(value);
    return true;
  }
};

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
