/*
 * Turns message boxes into lines on a stream and answers them at once, without waiting for input.
 * Show counts the box, decides whether it is printed and in which form, and returns the button
 * that Answer picks from the style and the yes_ flag.
 */
#include "cli/terminal_messages.h"

#include <algorithm>
#include <array>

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

bool IsQuestion(BoxStyle style) {
  return style == BoxStyle::QUESTION_OK_CANCEL || style == BoxStyle::QUESTION_YES_NO ||
         style == BoxStyle::QUESTION_YES_NO_CANCEL;
}

}  // namespace

int TerminalMessages::Show(const MessageBoxRequest& box) {
  // Counted before the quiet test, so Shown() includes boxes that were not printed.
  ++shown_;
  if (quiet_ && (IsQuestion(box.style) || IsSuccessNotice(box))) return Answer(box.style, yes_);
  if (!subject_.empty() && box.text.find(subject_) == std::string::npos)
    err_ << "orna: " << subject_ << ": " << box.text << '\n';
  else
    err_ << box.caption << ": " << box.text << '\n';
  return Answer(box.style, yes_);
}

}  // namespace orna::cli
