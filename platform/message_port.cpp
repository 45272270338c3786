#include "platform/message_port.h"

#include "res/strings.h"

namespace orna {

int ShowMessageById(MessagePort& port, Owner owner, int textId, int captionId, BoxStyle style) {
  return ShowMessageById(port, owner, textId, captionId, style, {});
}

int ShowMessageById(MessagePort& port, Owner owner, int textId, int captionId, BoxStyle style,
                    std::string_view secondLine) {
  MessageBoxRequest box;
  box.owner = owner;
  box.text = std::string(LoadString(textId));
  box.detail = std::string(secondLine);
  box.caption = std::string(LoadString(captionId));
  box.style = style;
  // The ids travel with the loaded texts, so a port can tell boxes apart without comparing their
  // wording.
  box.textId = textId;
  box.captionId = captionId;
  return port.Show(box);
}

int ShowMessageWithReason(MessagePort& port, Owner owner, int textId, int captionId, BoxStyle style,
                          std::string_view reason) {
  MessageBoxRequest box;
  box.owner = owner;
  box.textId = textId;
  box.captionId = captionId;
  box.text = std::string(LoadString(textId));
  if (!reason.empty()) box.text += "\n\n" + std::string(reason);
  box.caption = std::string(LoadString(captionId));
  box.style = style;
  return port.Show(box);
}

int UnattendedAnswer(BoxStyle style) {
  switch (style) {
    case BoxStyle::QUESTION_YES_NO:
    case BoxStyle::QUESTION_YES_NO_CANCEL:
      return BUTTON_YES;
    // QUESTION_OK_CANCEL ends here too, so unattended it is answered with OK, not Cancel.
    default:
      return BUTTON_OK;
  }
}

int ShowMessageText(MessagePort& port, Owner owner, std::string_view text, int captionId, BoxStyle style) {
  MessageBoxRequest box;
  box.owner = owner;
  box.text = std::string(text);
  box.caption = std::string(LoadString(captionId));
  box.style = style;
  box.captionId = captionId;
  return port.Show(box);
}

std::string BoxTextOneLine(std::string_view text) {
  std::string line;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    start = end + 1;
    while (!part.empty() && (part.back() == ' ' || part.back() == '\r' || part.back() == '\t')) part.remove_suffix(1);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    if (part.empty()) continue;
    if (!line.empty()) line += std::string_view(":.!?").find(line.back()) != std::string_view::npos ? " " : ": ";
    line += part;
  }
  return line;
}

}  // namespace orna
