/*
 * Redraws one percentage line on standard error, going back to its start with a carriage return;
 * without a terminal only the state is kept.
 */
#include <cstdio>

#include "cli/online_terminal.h"

namespace orna {

TerminalProgress::TerminalProgress(bool quiet) : tty_(!quiet && StandardErrorIsTerminal()) {}

TerminalProgress::~TerminalProgress() { Close(); }

void TerminalProgress::Open(Owner, std::string_view, std::string_view status) {
  status_ = std::string(status);
  open_ = true;
  if (tty_) std::fprintf(stderr, "\r%s   0%%", status_.c_str());
}

void TerminalProgress::SetRate(std::string_view text) {
  // The precision carries the view's length, as it need not end in a zero byte.
  if (open_ && tty_) std::fprintf(stderr, "\r%s %3.*s%%", status_.c_str(), int(text.size()), text.data());
}

void TerminalProgress::Close() {
  // Keeps the destructor from ending the line twice.
  if (!open_) return;
  open_ = false;
  if (tty_) std::fputc('\n', stderr);
}

}  // namespace orna
