#include "link/loader_frames.h"

#include <gtest/gtest.h>

#include "common/printable_bytes.h"
#include "link/link_fakes.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::Bytes;
using testing::ScriptedConfig;
using testing::ScriptedLine;

// What a result tells the user, to compare in one go.
struct Told {
  LinkCode code;
  int textId, captionId;
  bool operator==(const Told&) const = default;
};
Told TellsOf(const LinkResult& r) { return {r.code, r.textId, r.captionId}; }
void PrintTo(const Told& t, std::ostream* os) {
  *os << "code " << int(t.code) << ", text " << t.textId << ", caption " << t.captionId;
}

LoaderReply ReplyOf(const std::string& bytes) {
  LoaderReply reply;
  for (char c : bytes) reply.bytes[reply.count++] = uint8_t(c);
  return reply;
}

TEST(HexCodec, PairsBothWays) {
  EXPECT_EQ(ByteToHexPair(0x0F), ('0' << 8) | 'F');
  EXPECT_EQ(ByteToHexPair(0xA5), ('A' << 8) | '5');
  EXPECT_EQ(HexPairToByte('7', 'A'), 0x7A);
  EXPECT_EQ(HexPairToByte('0', 'a'), 0x2A);     // the module's decoding knows upper case only
  EXPECT_EQ(HexPairToByte('3', 'a'), 0x3A);     // 0x30 | 0x2A: the values are OR-ed, not added (0x5A)
  EXPECT_EQ(HexPairToByte('\x80', '1'), 0x01);  // a byte above 0x7F counts as negative: -176 * 16 | 1
  EXPECT_EQ(HexPairToByteAnyCase('3', 'c'), 0x3C);
  // The first digit sits in the high byte of the pair, so the split must take that half first;
  // swapped halves would turn 0x0F into 0xF0.
  for (int b = 0; b < 256; ++b) {
    uint16_t pair = ByteToHexPair(uint8_t(b));
    EXPECT_EQ(HexPairToByte(char(pair >> 8), char(pair & 0xFF)), b);
  }
}

TEST(LoaderFrame, ConnectRequestIsByteExact) {
  // The two characters before the closing 0x03 are the low byte of the sum of command and data, in
  // hex: 0x79 + 0x43 + 0x46 + 0x46 = 0x148, sent as '4' '8'.
  EXPECT_EQ(BuildLoaderFrame('y', "CFF"), (std::vector<uint8_t>{0x02, 0x79, 0x43, 0x46, 0x46, 0x34, 0x38, 0x03}));
  EXPECT_EQ(BuildLoaderFrame('z', "10300"), testing::RequestBytes('z', "10300"));
  std::vector<uint8_t> stop = BuildLoaderFrame('z', "10300");
  // Without the framing byte at each end: 'z' and "10300" add up to 0x16E, and the carry is
  // dropped.
  EXPECT_EQ(std::string(stop.begin() + 1, stop.end() - 1), "z103006E");
}

class ReplyTest : public ::testing::Test {
 protected:
  ScriptedLine line;
  Link channel;
  LoaderLine link{line.ticks, channel};

  void SetUp() override { ASSERT_TRUE(channel.Open(ChoosePort("COM1", nullptr), ScriptedConfig(line))); }

  // Sends a request and reads its reply as the 'y' requests do.
  LinkResult Exchange(LoaderReply& reply, size_t keep = 6, uint32_t timeout = 3000, int caption = str::kNoResponse) {
    SendLoaderFrame(link, 'y', "CFF");
    return ReadReply(link, 'y', reply, keep, timeout, caption);
  }
};

TEST_F(ReplyTest, RequestGoesOutAsOneWrite) {
  line.Answer(testing::kAckY);
  LoaderReply reply;
  ASSERT_TRUE(Exchange(reply));
  ASSERT_EQ(line.writes.size(), 1u);
  EXPECT_EQ(line.writes[0].size(), 8u);
  EXPECT_EQ(reply.count, 5u);
}

TEST_F(ReplyTest, NoReplyTimesOutJustAfterTheLimit) {
  line.Silence();
  LoaderReply reply;
  EXPECT_EQ(TellsOf(Exchange(reply)), (Told{LinkCode::TIMED_OUT, str::kTimeOut, str::kNoResponse}));
  EXPECT_EQ(line.ticks.now, 3001u);
}

TEST_F(ReplyTest, TimeOutCountsFromTheRequestNotFromTheLastByte) {
  // The first bytes come in time, EOT never: a trickle must not stretch the wait.
  line.Answer(Bytes({ACK, 'y', '7', '9'}), 2000);
  LoaderReply reply;
  EXPECT_EQ(TellsOf(Exchange(reply, 6, 3000, str::kDumpNoResponse)),
            (Told{LinkCode::TIMED_OUT, str::kTimeOut, str::kDumpNoResponse}));
  EXPECT_EQ(line.ticks.now, 3001u);
}

TEST_F(ReplyTest, ReplyJustInTimeIsTaken) {
  line.Answer(testing::kAckY, 2999);
  LoaderReply reply;
  EXPECT_EQ(Exchange(reply).code, LinkCode::OK);
}

TEST_F(ReplyTest, AReplyAtExactlyTheLimitIsStillInTime) {
  // Only more than the time-out is too late.
  line.Answer(testing::kAckY, 3000);
  LoaderReply reply;
  EXPECT_EQ(Exchange(reply).code, LinkCode::OK);
}

TEST_F(ReplyTest, LongReplyIsReadToEotAndOnlyItsHeadKept) {
  std::string longReply = Bytes({ACK, 'y', '7', '9'}) + std::string(200, 'X') + Bytes({EOT});
  line.Answer(longReply);
  LoaderReply reply;
  ASSERT_TRUE(Exchange(reply));
  // Of the 205 bytes sent, the limit of 6 keeps ACK, 'y', '7', '9' and two of the X's. The rest is
  // read and dropped up to EOT, or it would stand in front of the next reply.
  EXPECT_EQ(reply.count, 6u);
  EXPECT_EQ(reply[5], 'X');
  EXPECT_EQ(reply[6], 0);
  EXPECT_TRUE(line.input.empty());
}

TEST_F(ReplyTest, LateBytesOfAnEarlierExchangeAreNotTakenForTheReply) {
  // Already on the line before the request is sent, and as long as the right reply, so only the
  // echo in reply[1] tells which one was taken.
  line.input = {ACK, 'z', '7', 'A', EOT};  // the reply to a cancelled chunk
  line.Answer(testing::kAckY);
  LoaderReply reply;
  ASSERT_TRUE(Exchange(reply));
  EXPECT_EQ(reply[1], 'y');
}

TEST_F(ReplyTest, LostLineEndsTheWaitAtOnceAndSaysThePortWasClosed) {
  line.lost = true;
  line.Silence();
  LoaderReply reply;
  const LinkResult result = Exchange(reply);
  EXPECT_EQ(line.ticks.now, 0u);
  EXPECT_EQ(TellsOf(result), (Told{LinkCode::LINE_LOST, 0, str::kNoResponse}));
  EXPECT_EQ(result.reason, LoadString(str::kPortClosed));
}

TEST_F(ReplyTest, CancelDuringTheWaitEndsItAtOnceWithoutAMessage) {
  line.cancelWhenSilent = true;
  line.Silence();
  LoaderReply reply;
  const LinkResult result = Exchange(reply);
  EXPECT_EQ(line.ticks.now, 0u) << "not a time-out";
  EXPECT_EQ(result.code, LinkCode::CANCELLED);
  EXPECT_FALSE(result.Told());
  EXPECT_TRUE(channel.CancelRequested());
  EXPECT_TRUE(channel.Abandoned());
}

// The reply to a request that was given up comes after all: the next exchange must
// not take it for its own, whether it was given up by a time-out or by a Cancel.
TEST_F(ReplyTest, LateReplyOfAGivenUpExchangeIsDrainedBeforeTheNextRequest) {
  const std::string lateZ = Bytes({ACK, 'z', '7', 'A', EOT});
  for (bool byCancel : {false, true}) {
    SCOPED_TRACE(byCancel ? "cancel" : "time-out");
    channel.ClearCancel();
    line.cancelWhenSilent = byCancel;
    // It comes 100 ms after the request was given up.
    line.Answer(lateZ, byCancel ? 100 : 3100);
    LoaderReply reply;
    SendLoaderFrame(link, 'z', "10300");
    EXPECT_EQ(ReadReply(link, 'z', reply, 6, 3000).code, byCancel ? LinkCode::CANCELLED : LinkCode::TIMED_OUT);
    channel.ClearCancel();
    line.Answer(testing::kAckY);
    ASSERT_TRUE(Exchange(reply));
    EXPECT_EQ(reply[1], 'y');
    EXPECT_EQ(reply.count, 5u);
    EXPECT_FALSE(channel.Abandoned());
  }
}

// A 'z' chunk given up after its time-out, then the next 'z' request. The late
// reply to the first echoes 'z' as the answer to the next one does, so no check of
// the echo can tell them apart: only the line drained before the next request keeps
// the first chunk's answer from being taken for the second's.
TEST_F(ReplyTest, ALateReplyToAGivenUpChunkIsNeverTakenForTheNextChunksReply) {
  const std::string firstChunks = Bytes({ACK, 'z', '1', '1', EOT});
  const std::string secondChunks = Bytes({ACK, 'z', '2', '2', EOT});
  for (uint32_t late : {100u, 900u}) {  // after the time-out; still within the quiet wanted after one
    SCOPED_TRACE(late);
    line.ticks.now = 0;
    line.Answer(firstChunks, 3000 + late);
    LoaderReply reply;
    SendLoaderFrame(link, 'z', "20001");
    ASSERT_EQ(ReadReply(link, 'z', reply, 8, 3000).code, LinkCode::TIMED_OUT);
    line.Answer(secondChunks);
    SendLoaderFrame(link, 'z', "20002");
    ASSERT_TRUE(ReadReply(link, 'z', reply, 8, 3000).Succeeded());
    EXPECT_EQ(std::string(reply.bytes.begin(), reply.bytes.begin() + reply.count), secondChunks)
        << EscapeControls(std::string(reply.bytes.begin(), reply.bytes.begin() + reply.count));
    EXPECT_TRUE(line.inFlight.empty()) << "nothing of either left on the line";
    EXPECT_FALSE(channel.Abandoned());
  }
}

// A reply that arrives after the request went out but echoes another request of
// ours belongs to an exchange given up long ago: dropped, and the wait goes on for
// the answer within the same time. An echo that is no request of ours is an answer
// (its check then says what is wrong with it).
TEST_F(ReplyTest, AReplyEchoingAnotherRequestIsDroppedAsStale) {
  struct Case {
    char command;
    std::string arrives;
    bool answered;
    uint8_t echo;
  } cases[] = {
      {'y', Bytes({ACK, 'z', '7', 'A', EOT}) + testing::kAckY, true, 'y'},
      {'y', Bytes({ACK, 'Z', '5', 'A', EOT, ACK, 'v', '7', '6', EOT}) + testing::kAckY, true, 'y'},
      {'z', testing::kAckY + testing::kAckZ, true, 'z'},
      {'v', Bytes({ACK, 'y', '7', '9', EOT, ACK, 'v', '7', '6', EOT}), true, 'v'},
      {'z', Bytes({ACK, 'q', '7', '1', EOT}), true, 'q'},
      {'z', Bytes({NAK, '0', '3', '0', '0', EOT}), true, NAK},
      {'y', Bytes({ACK, 'z', '7', 'A', EOT}), false, 0},  // only a stale one: the time-out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrives);
    line.Answer(c.arrives);
    SendLoaderFrame(link, c.command, "");
    LoaderReply reply;
    const LinkResult result = ReadReply(link, c.command, reply, 6, 3000);
    EXPECT_EQ(result.Succeeded(), c.answered);
    if (c.answered) {
      EXPECT_EQ(c.echo == NAK ? reply[0] : reply[1], c.echo);
      EXPECT_EQ(reply.count, 5u + (c.echo == NAK));
      EXPECT_LE(line.ticks.now, 3000u);
    } else {
      EXPECT_EQ(result.code, LinkCode::TIMED_OUT);
    }
    line.ticks.now = 0;
    channel.SettleLine(line.ticks);
  }
}

// Once the head of a reply with data has told its length, the rest is waited for
// whole, not byte by byte; before that, and for every other reply, any byte may be
// the EOT, so the wait is for the next one. The reply is read to its EOT and no
// further: what follows it stays on the line.
TEST_F(ReplyTest, TheRestOfAReplyWithDataIsAwaitedWhole) {
  const std::string eot(1, char(EOT)), ack(1, char(ACK));
  const std::string hex60(120, '5'), hex48(96, '7');
  struct Case {
    const char* what;
    char command;
    std::string reply;
    size_t largestDue;
    bool stale = false;  // the reply begins with a late one, dropped
  } cases[] = {
      {"60 data bytes", 'z', ack + "z01003C" + hex60 + "3A" + eot, 123},
      {"count in lower case", 'z', ack + "z01003c" + hex60 + "3A" + eot, 123},
      {"no data bytes", 'z', ack + "z000000" + "91" + eot, 3},
      {"a memory read says 0 and holds more", 'z', ack + "z000000" + hex48 + "0F" + eot, 3},
      {"a count above 60 promises nothing", 'z', ack + "z01003D" + hex60 + "3A" + eot, 1},
      {"a head that is not hex", 'z', ack + "z0G003C" + hex60 + "3A" + eot, 1},
      {"another echo", 'y', ack + "y01003C" + hex60 + "3A" + eot, 1},
      {"a NAK", 'z', Bytes({NAK, '0', '3', '0', '0', EOT}), 1},
      {"a short ACK", 'z', testing::kAckZ, 1},
      // A late reply with data before the answer: the count starts again after its EOT.
      {"after a stale reply", 'y', ack + "z00003C" + hex60 + "3A" + eot + testing::kAckY, 123, true},
  };
  const std::string next = testing::kAckY;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    line.dues.clear();
    line.Answer(c.reply + next);
    SendLoaderFrame(link, c.command, "");
    LoaderReply reply;
    ASSERT_TRUE(ReadReply(link, c.command, reply, kReplyBufferSize, 3000));
    EXPECT_EQ(*std::max_element(line.dues.begin(), line.dues.end()), c.largestDue);
    const std::string answer = c.stale ? testing::kAckY : c.reply;
    EXPECT_EQ(std::string(reply.bytes.begin(), reply.bytes.begin() + long(reply.count)),
              answer.substr(0, kReplyBufferSize));
    EXPECT_EQ(line.input.size() + line.inFlight.size(), next.size()) << "the bytes after the EOT";
    channel.DiscardInput();
    line.inFlight.clear();
  }
}

TEST_F(ReplyTest, WithNothingGivenUpARequestGoesOutWithoutWaiting) {
  line.Answer(testing::kAckY);
  LoaderReply reply;
  ASSERT_TRUE(Exchange(reply));
  EXPECT_EQ(line.ticks.now, 0u);
}

// Each check's result as the user is told it: the text and caption of its box.
TEST(ReplyChecks, EachFailureNamesTheMessageAndCaptionOfItsBox) {
  constexpr Told kOk{LinkCode::OK, 0, 0};
  auto bad = [](int text, int caption) { return Told{LinkCode::BAD_REPLY, text, caption}; };
  auto nak = [](int text) { return Told{LinkCode::REFUSED, text, str::kResponseNak}; };
  struct Case {
    const char* check;
    LinkResult (*run)(const LoaderReply&);
    std::string reply;
    Told told;
  } cases[] = {
      {"link", CheckLinkAck, Bytes({ACK, 'y', '7', '9', EOT}), kOk},
      {"link", CheckLinkAck, Bytes({ACK, 'Y', '5', '9', EOT}), kOk},
      {"link", CheckLinkAck, Bytes({ACK, 'y', '7', '8', EOT}), bad(str::kBccNotCoincident, str::kResponseAck)},
      {"link", CheckLinkAck, Bytes({ACK, 'z', '7', 'A', EOT}), bad(str::kNoYResponse, str::kResponseAck)},
      {"link", CheckLinkAck, Bytes({ACK, 'y', '7', '9', 'Q', EOT}), bad(str::kCantOpenPort, str::kCommunicationError)},
      {"transfer", CheckTransferAck, Bytes({ACK, 'z', '7', 'A', EOT}), kOk},
      {"transfer", CheckTransferAck, Bytes({ACK, 'Z', '5', 'A', EOT}), kOk},
      {"transfer", CheckTransferAck, Bytes({ACK, 'y', '7', '9', EOT}), bad(str::kNoZResponse, str::kResponseAck)},
      {"transfer", CheckTransferAck, Bytes({ACK, 'z', '7', 'B', EOT}), bad(str::kBccNotCoincident, str::kResponseAck)},
      {"transfer", CheckTransferAck, Bytes({ACK, 'z', '7', 'A', 'x', EOT}), bad(str::kEotNoResponse, str::kResponseAck)},
      {"negative", NegativeReplyResult, Bytes({NAK, '0', '1', 'x', 'x', EOT}), nak(str::kErrorMessage01)},
      {"negative", NegativeReplyResult, Bytes({NAK, '0', '2', 'x', 'x', EOT}), nak(str::kErrorMessage02)},
      {"negative", NegativeReplyResult, Bytes({NAK, '0', '3', 'x', 'x', EOT}), nak(str::kErrorMessage03)},
      {"negative", NegativeReplyResult, Bytes({NAK, '0', '7', 'x', 'x', EOT}), nak(str::kNakOccurred)},
      {"negative", NegativeReplyResult, Bytes({NAK, '0', '7', EOT}), bad(str::kEotNoResponse, str::kResponseNak)},
      {"negative", NegativeReplyResult, Bytes({'?', 'y', '7', '9', EOT}), bad(str::kUnknownReply, str::kResponseError)},
      {"negative", NegativeReplyResult, Bytes({ACK, 'y', '7', '9', EOT}), bad(str::kUnknownReply, str::kResponseError)},
      // A 'z' reply as a whole: the ACK checked, anything else as a negative reply.
      {"whole", TransferReplyResult, Bytes({ACK, 'z', '7', 'A', EOT}), kOk},
      {"whole", TransferReplyResult, Bytes({ACK, 'z', '7', 'B', EOT}), bad(str::kBccNotCoincident, str::kResponseAck)},
      {"whole", TransferReplyResult, Bytes({NAK, '0', '2', 'x', 'x', EOT}), nak(str::kErrorMessage02)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.check) + " " + EscapeControls(c.reply));
    const LinkResult result = c.run(ReplyOf(c.reply));
    EXPECT_EQ(TellsOf(result), c.told);
    EXPECT_EQ(result.Told(), c.told.code != LinkCode::OK);
    EXPECT_EQ(result.reason, "");
  }
}

}  // namespace
}  // namespace orna
