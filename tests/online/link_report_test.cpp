#include "online/link_report.h"

#include <gtest/gtest.h>

#include "res/strings.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::ScriptedMessages;

// Each kind of failure reaches the user as the box it always had: a lost line in
// the channel's own words, a port that did not open as a warning with the system's
// reason under the table's text, the rest as an information; a Cancel as nothing.
TEST(LinkReport, EachFailureKindShowsItsBox) {
  struct Case {
    const char* name;
    LinkResult result;
    std::vector<int> textIds;  // none: no box
    std::string text;
    int captionId;
    BoxStyle style;
  } cases[] = {
      {"ok", LinkResult::Ok(), {}, "", 0, BoxStyle::INFORMATION_OK},
      {"cancelled", LinkResult::Failure(LinkCode::CANCELLED, 0, 0), {}, "", 0, BoxStyle::INFORMATION_OK},
      {"time-out", LinkResult::Failure(LinkCode::TIMED_OUT, str::kTimeOut, str::kDumpNoResponse), {str::kTimeOut},
       std::string(LoadString(str::kTimeOut)), str::kDumpNoResponse, BoxStyle::INFORMATION_OK},
      {"refused", LinkResult::Failure(LinkCode::REFUSED, str::kErrorMessage02, str::kResponseNak),
       {str::kErrorMessage02}, std::string(LoadString(str::kErrorMessage02)), str::kResponseNak,
       BoxStyle::INFORMATION_OK},
      {"bad reply", LinkResult::Failure(LinkCode::BAD_REPLY, str::kBccNotCoincident, str::kResponseAck),
       {str::kBccNotCoincident}, std::string(LoadString(str::kBccNotCoincident)), str::kResponseAck,
       BoxStyle::INFORMATION_OK},
      {"line lost", LinkResult::Failure(LinkCode::LINE_LOST, 0, str::kNoResponse, "plc-server:4001 closed the connection"),
       {0}, "plc-server:4001 closed the connection", str::kNoResponse, BoxStyle::INFORMATION_OK},
      {"not opened", LinkResult::Failure(LinkCode::OPEN_FAILED, str::kCantOpenPort, str::kCommunicationError, "no access"),
       {str::kCantOpenPort}, std::string(LoadString(str::kCantOpenPort)) + "\n\nno access", str::kCommunicationError,
       BoxStyle::WARNING_OK},
      {"not opened, no reason", LinkResult::Failure(LinkCode::OPEN_FAILED, str::kCantOpenComPort, str::kCommunicationError),
       {str::kCantOpenComPort}, std::string(LoadString(str::kCantOpenComPort)), str::kCommunicationError,
       BoxStyle::WARNING_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages messages;
    messages.systemWords = true;
    ReportLinkFailure(messages, nullptr, c.result);
    ASSERT_EQ(messages.TextIds(), c.textIds);
    if (c.textIds.empty()) continue;
    const MessageBoxRequest& box = messages.shown[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.captionId, c.captionId);
    EXPECT_EQ(box.caption, LoadString(c.captionId));
    EXPECT_EQ(box.style, c.style);
  }
}

}  // namespace
}  // namespace orna
