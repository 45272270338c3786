// The message port of the command line: every box is printed to stderr as
// "Caption: text", or as "orna: FILE: text" while the command works on a file
// the text does not name; a question is answered as the command's flags say.
#pragma once

#include <ostream>
#include <string>

#include "platform/message_port.h"

namespace orna::cli {

class TerminalMessages : public MessagePort {
 public:
  // `yes`: questions are answered Yes (or OK); otherwise No (or Cancel). `quiet`:
  // questions and the notices of success are not printed; every failure is.
  explicit TerminalMessages(std::ostream& err, bool yes = true, bool quiet = false)
      : err_(err), yes_(yes), quiet_(quiet) {}

  int Show(const MessageBoxRequest& box) override;

  // The file the following boxes are about; empty when they are about none.
  void SetSubject(std::string file) { subject_ = std::move(file); }

  int Shown() const { return shown_; }

 private:
  std::ostream& err_;
  bool yes_;
  bool quiet_;
  std::string subject_;
  int shown_ = 0;
};

}  // namespace orna::cli
