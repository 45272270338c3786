#include "online/link_report.h"

namespace orna {

void ReportLinkFailure(MessagePort& messages, Owner owner, const LinkResult& result) {
  if (!result.Told()) return;
  const BoxStyle style = result.code == LinkCode::OPEN_FAILED ? BoxStyle::WARNING_OK : BoxStyle::INFORMATION_OK;
  if (result.textId == 0)
    ShowMessageText(messages, owner, result.reason, result.captionId, style);
  else
    ShowMessageWithReason(messages, owner, result.textId, result.captionId, style, result.reason);
}

}  // namespace orna
