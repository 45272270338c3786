// The terminal's side of an online command: a progress bar when stderr is a
// terminal, Ctrl-C as the progress window's Cancel.
#pragma once

#include <string>

#include "link/link.h"
#include "online/progress.h"
#include "platform/message_port.h"

namespace orna {

// Ctrl-C for the life of an online command. The first one cancels what runs on the
// watched link (a wait for a reply ends at once); the handler then steps aside, so
// that a second one ends the program.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // The link a Ctrl-C cancels from now on.
  void Watch(Link& link);
  // True once a Ctrl-C came.
  bool Interrupted() const;
};

// Whether standard error, or standard input, is a terminal (the platform's own test).
bool StandardErrorIsTerminal();
bool StandardInputIsTerminal();

// The progress window as a bar on stderr ("Sending Data...... 42%"), on a
// terminal only and never under --quiet.
class TerminalProgress final : public ProgressWindow {
 public:
  explicit TerminalProgress(bool quiet = false);
  ~TerminalProgress() override;
  void Open(Owner owner, std::string_view caption, std::string_view status) override;
  void SetRate(std::string_view text) override;
  void Close() override;

 private:
  bool tty_ = false;
  bool open_ = false;
  std::string status_;
};

}  // namespace orna
