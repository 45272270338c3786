#include "cli/terminal_messages.h"

namespace orna::cli {
namespace {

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

bool IsProblem(BoxStyle style) { return style == BoxStyle::ERROR_OK || style == BoxStyle::WARNING_OK; }

}  // namespace

int TerminalMessages::Show(const MessageBoxRequest& box) {
  ++shown_;
  if (quiet_ && !IsProblem(box.style)) return Answer(box.style, yes_);
  if (!subject_.empty() && box.text.find(subject_) == std::string::npos)
    err_ << "orna: " << subject_ << ": " << box.text << '\n';
  else
    err_ << box.caption << ": " << box.text << '\n';
  return Answer(box.style, yes_);
}

}  // namespace orna::cli
