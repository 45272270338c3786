// The message port of the command line: every box is one line on stderr,
// "orna COMMAND: SUBJECT: text", the subject the file or the port the command
// works on (left out when there is none); a question is answered as the
// command's flags say, and printed only when it is asked.
#pragma once

#include <iosfwd>
#include <ostream>
#include <string>

#include "platform/message_port.h"

namespace orna::cli {

// A box's text as one line: its lines joined, the subject's own mention ("[FILE]",
// "FILE: ") taken out, since the line names the subject before it.
std::string OneLineText(const std::string& text, const std::string& subject);

class TerminalMessages : public MessagePort {
 public:
  // `who`: "orna info", the start of every line. `yes`: questions are answered Yes
  // (or OK); otherwise No (or Cancel). `quiet`: the notices of success are not
  // printed; every failure is.
  TerminalMessages(std::ostream& err, std::string who, bool yes = true, bool quiet = false)
      : err_(err), who_(std::move(who)), yes_(yes), quiet_(quiet) {}

  int Show(const MessageBoxRequest& box) override;

  // The file or port the following boxes are about; empty when they are about none.
  void SetSubject(std::string subject) { subject_ = std::move(subject); }
  const std::string& Subject() const { return subject_; }

  // Questions are asked on the terminal (--interactive) instead of answered by the flags.
  void AskOn(std::istream* in) { ask_ = in; }

  int Shown() const { return shown_; }
  const std::string& Who() const { return who_; }

 private:
  std::ostream& err_;
  std::string who_;
  bool yes_;
  bool quiet_;
  std::istream* ask_ = nullptr;
  std::string subject_;
  int shown_ = 0;
};

}  // namespace orna::cli
