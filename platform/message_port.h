// The message port: every message box of the program goes through it. The GUI
// shows a QMessageBox, the command line prints "Caption: text" to stderr, tests
// script the answers and record each box.
#pragma once

#include <string>
#include <string_view>

class QWidget;  // only named here: this room links no widget

namespace orna {

// The window a box or dialog belongs to (shown over it, modal to it); nullptr when
// there is none, as on the command line.
using Owner = QWidget*;

enum class BoxStyle {
  ERROR_OK,            // error icon, OK
  QUESTION_OK_CANCEL,  // question icon, OK / Cancel
  QUESTION_YES_NO,     // question icon, Yes / No
  QUESTION_YES_NO_CANCEL,
  INFORMATION_OK,
  WARNING_OK,
  // A file changed since it was opened: Overwrite (BUTTON_YES), Reload (BUTTON_NO), Cancel.
  OVERWRITE_RELOAD_CANCEL,
  // A file another editor has open: Open anyway (BUTTON_YES), Open read-only (BUTTON_NO), Cancel.
  OPEN_ANYWAY_READONLY_CANCEL,
};

// The platform's button identifiers.
enum Button : int { BUTTON_OK = 1, BUTTON_CANCEL = 2, BUTTON_YES = 6, BUTTON_NO = 7 };

struct MessageBoxRequest {
  Owner owner = nullptr;
  std::string text;
  std::string caption;
  BoxStyle style = BoxStyle::ERROR_OK;
  int textId = 0;  // 0 when the text was formed by the caller (ShowMessageText)
  int captionId = 0;
  // A line the window's box shows under the text (the slot of a transfer, a field's
  // range); the command line's one-line report leaves it out.
  std::string detail = {};
};

class MessagePort {
 public:
  virtual ~MessagePort() = default;
  // Shows the box and returns the button pressed.
  virtual int Show(const MessageBoxRequest& box) = 0;
};

// The button of a box that nobody is there to answer: Yes to a question that has
// it, OK to every other box.
int UnattendedAnswer(BoxStyle style);

// Loads both texts from the string table and shows them.
int ShowMessageById(MessagePort& port, Owner owner, int textId, int captionId, BoxStyle style);
// The same with a line of the caller's under the table's text, as the box's detail
// (which box it is stays told by textId).
int ShowMessageById(MessagePort& port, Owner owner, int textId, int captionId, BoxStyle style,
                    std::string_view secondLine);

// The table's text with the system's reason after it, a blank line between, so that
// the user can act on it (a wrong device, no access, a port held by another program);
// the table's text alone when there is no reason. Told by textId as the table's box.
int ShowMessageWithReason(MessagePort& port, Owner owner, int textId, int captionId, BoxStyle style,
                          std::string_view reason);

// Shows a text the caller formed (from a table format), with a caption from the table.
int ShowMessageText(MessagePort& port, Owner owner, std::string_view text, int captionId, BoxStyle style);

// A box's text as one line, for a terminal or a report: its lines trimmed, the empty
// ones dropped, the rest joined by ": " (by a space after a line that ends in ':',
// '.', '!' or '?'). The command line and the plant's reports say a box so.
std::string BoxTextOneLine(std::string_view text);

}  // namespace orna
