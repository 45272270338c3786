#include <gtest/gtest.h>

#include <string>

#include "online/scan.h"
#include "res/strings.h"

namespace orna {
namespace {

SlotReadEnd NotReceived(ReceiveFailure::Cause cause, LinkCode code = LinkCode::OK, int textId = 0) {
  SlotReadEnd end;
  end.failure = {cause, {code, textId, 0, {}}};
  return end;
}
SlotReadEnd ByLink(LinkCode code, int textId = 0) { return NotReceived(ReceiveFailure::Cause::LINK, code, textId); }
SlotReadEnd Refused(BlockTake taken) {
  SlotReadEnd end;
  end.received = true;
  end.taken = taken;
  return end;
}

// A slot's state comes from what its read returned, never from the words of its
// box: every case quotes the same box, and each still lands where it belongs.
TEST(ScanReason, EachReadEndMakesItsStateAndQuotesTheBox) {
  const std::string said = "A box\nwith its reason";
  const std::string quoted = "(\"A box with its reason\")";
  using Cause = ReceiveFailure::Cause;
  struct Case {
    const char* name;
    SlotReadEnd end;
    SlotState state;
    std::string reason;
  } cases[] = {
      {"no reply", ByLink(LinkCode::TIMED_OUT, str::kTimeOut), SlotState::NO_ANSWER,
       "no answer within 750 ms: no module there, or one that does not answer"},
      {"a NAK", ByLink(LinkCode::REFUSED, str::kNakOccurred), SlotState::EMPTY,
       "the PLC refused to read the slot " + quoted},
      {"a NAK that does not end", ByLink(LinkCode::BAD_REPLY, str::kEotNoResponse), SlotState::UNREADABLE,
       "the reply could not be read " + quoted},
      {"a reply that is no chunk", ByLink(LinkCode::BAD_REPLY, str::kUnknownResponse), SlotState::UNREADABLE,
       "the reply could not be read " + quoted},
      {"a lost line", ByLink(LinkCode::LINE_LOST), SlotState::NOT_SCANNED, "the line was lost " + quoted},
      {"a Cancel", ByLink(LinkCode::CANCELLED), SlotState::NO_ANSWER, "the read ended without a reply"},
      {"no block's name", NotReceived(Cause::NOT_A_BLOCK), SlotState::UNREADABLE,
       "the slot holds no parameter block of either module " + quoted},
      {"no memory", NotReceived(Cause::NO_MEMORY), SlotState::UNREADABLE, "the read failed " + quoted},
      {"a block of the wrong size", Refused(BlockTake::NOT_A_BLOCK), SlotState::UNREADABLE,
       "the slot holds no parameter block of either module " + quoted},
      {"a block's checksum", Refused(BlockTake::BAD_CHECKSUM), SlotState::UNREADABLE,
       "the read failed " + quoted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlotVerdict verdict = ScanReason(c.end, said, 750);
    EXPECT_EQ(SlotStateName(verdict.state), std::string(SlotStateName(c.state)));
    EXPECT_EQ(verdict.reason, c.reason);
  }
}

}  // namespace
}  // namespace orna
