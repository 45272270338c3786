// The terminal's side of an online command: a progress bar when stderr is a
// terminal, Ctrl-C as the progress window's Cancel.
#pragma once

#include <string>

#include "ports/event_pump.h"
#include "ports/messages.h"

namespace orna {

// The progress window as a bar on stderr ("Sending Data...... 42%"), and the event
// pump that turns a Ctrl-C into its Cancel. While a bar is open, the first Ctrl-C
// cancels (the transfer ends at the next request); a second one ends the program.
class TerminalProgress final : public ProgressWindow, public EventPump {
 public:
  TerminalProgress();
  ~TerminalProgress() override;
  void Open(Owner owner, std::string_view caption, std::string_view status, bool* cancelFlag) override;
  void SetRate(std::string_view text) override;
  void Close() override;
  void ProcessPending() override;
  // True once a Ctrl-C cancelled a transfer.
  bool Cancelled() const { return cancelled_; }

 private:
  bool tty_ = false;
  bool open_ = false;
  bool cancelled_ = false;
  bool* cancelFlag_ = nullptr;
  std::string status_;
};

}  // namespace orna
