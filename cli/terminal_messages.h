// The message port of the command line: every box is printed to stderr as
// "Caption: text"; a question is answered as the command's flags say.
#pragma once

#include <ostream>

#include "ports/messages.h"

namespace orna::cli {

class TerminalMessages : public MessagePort {
 public:
  // `yes`: questions are answered Yes (or OK); otherwise No (or Cancel).
  explicit TerminalMessages(std::ostream& err, bool yes = true) : err_(err), yes_(yes) {}

  int Show(const MessageBoxRequest& box) override;

  int Shown() const { return shown_; }

 private:
  std::ostream& err_;
  bool yes_;
  int shown_ = 0;
};

}  // namespace orna::cli
