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

}  // namespace orna
