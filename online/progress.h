// The progress window of an online operation: what it waits for and the rate. Its
// Cancel reaches the operation through the link (Link::RequestCancel).
#pragma once

#include <string_view>

#include "platform/message_port.h"

namespace orna {

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // Shows the window with its caption and status text.
  virtual void Open(Owner owner, std::string_view caption, std::string_view status) = 0;
  // The rate in percent, as the decimal text the window shows.
  virtual void SetRate(std::string_view text) = 0;
  // Closes the window; closing one that is not open does nothing.
  virtual void Close() = 0;
};

// A progress window that shows nothing.
ProgressWindow& NoProgress();

}  // namespace orna
