#include "cli/terminal_messages.h"

#include <algorithm>
#include <array>
#include <istream>

#include "common/printable_bytes.h"
#include "res/strings.h"

namespace orna::cli {
namespace {

// With `yes` false, a Yes/No/Cancel box is answered No, not Cancel. A box that asks nothing gets
// OK whatever the flag says.
int Answer(BoxStyle style, bool yes) {
  switch (style) {
    case BoxStyle::QUESTION_OK_CANCEL:
      return yes ? BUTTON_OK : BUTTON_CANCEL;
    case BoxStyle::QUESTION_YES_NO:
    case BoxStyle::QUESTION_YES_NO_CANCEL:
      return yes ? BUTTON_YES : BUTTON_NO;
    default:
      return BUTTON_OK;
  }
}

// The boxes that tell of success. The line's failures carry the information
// icon as these do, so under --quiet only these are left out, never a failure.
bool IsSuccessNotice(const MessageBoxRequest& box) {
  static constexpr std::array kSuccessTexts = {
      str::kConnectionCompleted, str::kDisconnectionCompleted, str::kBasicParamsWritten,  str::kFrameDataWritten,
      str::kBasicParamsReceived, str::kFrameDataReceived,      str::kRemoteParamsWritten, str::kRemoteParamsRead,
  };
  // A box without a text id never counts as a success, so it is printed even under --quiet.
  return box.style == BoxStyle::INFORMATION_OK && box.textId != 0 &&
         std::find(kSuccessTexts.begin(), kSuccessTexts.end(), box.textId) != kSuccessTexts.end();
}

// The notices whose text is a bare "Completed.": their caption says what was completed.
bool NeedsCaption(const MessageBoxRequest& box) {
  static constexpr std::array kBareTexts = {str::kBasicParamsWritten,  str::kFrameDataWritten,
                                            str::kBasicParamsReceived, str::kFrameDataReceived,
                                            str::kRemoteParamsWritten, str::kRemoteParamsRead};
  return !box.caption.empty() && std::find(kBareTexts.begin(), kBareTexts.end(), box.textId) != kBareTexts.end();
}

bool IsQuestion(BoxStyle style) {
  return style == BoxStyle::QUESTION_OK_CANCEL || style == BoxStyle::QUESTION_YES_NO ||
         style == BoxStyle::QUESTION_YES_NO_CANCEL;
}

void Erase(std::string& text, const std::string& part) {
  for (size_t at; !part.empty() && (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  size_t first = s.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : s.substr(first);
}

// What a question reads from the terminal: y/yes (or an empty line for the default) and n/no.
int AskedAnswer(std::ostream& err, std::istream& in, const std::string& line, BoxStyle style) {
  const bool okCancel = style == BoxStyle::QUESTION_OK_CANCEL;
  err << line << (okCancel ? " [y/N] " : " [y/n] ") << std::flush;
  std::string reply;
  std::getline(in, reply);
  reply = Trimmed(reply);
  const bool yes = reply == "y" || reply == "Y" || reply == "yes";
  return Answer(style, yes);
}

}  // namespace

std::string OneLineText(const std::string& given, const std::string& subject) {
  std::string text = given;
  if (!subject.empty()) {
    Erase(text, "[" + subject + "] ");
    Erase(text, " [" + subject + "]");
    Erase(text, "[" + subject + "]");
  }
  std::string kept;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string part = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (!subject.empty() && part.rfind(subject + ": ", 0) == 0) part.erase(0, subject.size() + 2);
    kept += part + "\n";
  }
  return BoxTextOneLine(kept);
}

int TerminalMessages::Show(const MessageBoxRequest& box) {
  ++shown_;
  const bool question = IsQuestion(box.style);
  // A question nobody is asked is answered by the flags, unseen: scripts need nothing.
  if (question && !ask_) return Answer(box.style, yes_);
  if (quiet_ && IsSuccessNotice(box)) return Answer(box.style, yes_);
  std::string line = who_ + ": ";
  if (!subject_.empty()) line += subject_ + ": ";
  if (NeedsCaption(box)) line += box.caption + ": ";
  line += OneLineText(box.text, subject_);
  // Paths, arguments and a file's texts reach the terminal as characters, never as
  // the bytes a terminal would act on.
  line = TerminalPath(line);
  if (question) return AskedAnswer(err_, *ask_, line, box.style);
  err_ << line << '\n';
  return Answer(box.style, yes_);
}

}  // namespace orna::cli
