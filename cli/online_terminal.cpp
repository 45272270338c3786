#include "cli/online_terminal.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace orna {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

void CatchInterrupt(bool on) {
  struct sigaction sa {};
  sa.sa_handler = on ? OnInterrupt : SIG_DFL;
  // One Ctrl-C cancels; the handler then steps aside so that a second one ends the program.
  sa.sa_flags = on ? SA_RESETHAND : 0;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

TerminalProgress::TerminalProgress() : tty_(::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() { Close(); }

void TerminalProgress::Open(Owner, std::string_view, std::string_view status, bool* cancelFlag) {
  cancelFlag_ = cancelFlag;
  status_ = std::string(status);
  open_ = true;
  interrupted = 0;
  CatchInterrupt(true);
  if (tty_) std::fprintf(stderr, "\r%s   0%%", status_.c_str());
}

void TerminalProgress::SetRate(std::string_view text) {
  if (open_ && tty_) std::fprintf(stderr, "\r%s %3.*s%%", status_.c_str(), int(text.size()), text.data());
}

void TerminalProgress::Close() {
  if (!open_) return;
  open_ = false;
  cancelFlag_ = nullptr;
  CatchInterrupt(false);
  if (tty_) std::fputc('\n', stderr);
}

void TerminalProgress::ProcessPending() {
  if (!interrupted || !open_) return;
  interrupted = 0;
  cancelled_ = true;
  if (cancelFlag_) *cancelFlag_ = true;
  // The window closes at once when Cancel is pressed.
  Close();
  std::fputs("Cancelled.\n", stderr);
}

}  // namespace orna
