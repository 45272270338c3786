#include "cli/terminal_messages.h"

namespace orna::cli {

int TerminalMessages::Show(const MessageBoxRequest& box) {
  ++shown_;
  err_ << box.caption << ": " << box.text << '\n';
  switch (box.style) {
    case BoxStyle::QUESTION_OK_CANCEL:
      return yes_ ? BUTTON_OK : BUTTON_CANCEL;
    case BoxStyle::QUESTION_YES_NO:
    case BoxStyle::QUESTION_YES_NO_CANCEL:
      return yes_ ? BUTTON_YES : BUTTON_NO;
    default:
      return BUTTON_OK;
  }
}

}  // namespace orna::cli
