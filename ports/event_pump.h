// Keeping the user interface alive during a transfer: the event pump handles
// what is pending, the progress window shows the rate and takes Cancel.
#pragma once

#include <string>
#include <string_view>

#include "platform/message_port.h"

namespace orna {

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Handles every pending user-interface event, then returns at once.
  virtual void ProcessPending() = 0;
};

// A pump with nothing to pump (CLI without a terminal, tests).
EventPump& NoEvents();

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // Shows the window with its caption and status text. Its Cancel button sets
  // *cancelFlag and closes the window at once.
  virtual void Open(Owner owner, std::string_view caption, std::string_view status, bool* cancelFlag) = 0;
  // The rate in percent, as the decimal text the window shows.
  virtual void SetRate(std::string_view text) = 0;
  // Closes the window; closing one that is not open does nothing.
  virtual void Close() = 0;
};

// A progress window that shows nothing.
ProgressWindow& NoProgress();

}  // namespace orna
