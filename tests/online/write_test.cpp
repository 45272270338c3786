#include "online/write.h"

#include <gtest/gtest.h>

#include "link/loader_frames.h"
#include "model/image.h"
#include "online/online_fakes.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::Bytes;
using testing::kAckZ;
using testing::OnlineRig;
using testing::SampleProject;

// The step of 7 shares no factor with 256, so no value repeats within 256 bytes. Byte 60 is 60 * 7
// + 1 = 421, stored as 165, so a second chunk that started again at the head of the block (value
// 1) would not match.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 1);
  return b;
}

TEST(WriteRequests, StopRequestIsByteExact) {
  OnlineRig rig;
  rig.line.Answer(kAckZ);
  EXPECT_TRUE(SendStopRequest(rig.ctx, 3, 232));
  // The frame is the letter z, the body and a checksum of two hex digits. The body 10300 is
  // command 1, slot 03 and 00 for 232. The checksum is the low byte of the sum of the characters,
  // letter included: 0x7A + 0x31 + 0x30 + 0x33 + 0x30 + 0x30 = 0x16E, sent as 6E.
  EXPECT_EQ(rig.line.Frame(0), "z103006E");
  // The slot goes out as hex digits, and 422 turns the last pair from 00 into 01.
  EXPECT_EQ(StopRequestBody(0x37, 422), "13701");
}

TEST(WriteBlockChunks, ParameterBlockGoesInTwoChunks) {
  OnlineRig rig;
  std::vector<uint8_t> block = Pattern(72);
  rig.line.Answer(kAckZ);
  rig.line.Answer(kAckZ);
  ASSERT_TRUE(WriteBlock(rig.ctx, 5, "11", block, 72));
  // A block request is command 2, slot (05), area (11), a continuation pair, the sequence number,
  // the chunk length and then the data, the numbers and data as two hex digits per byte. The
  // continuation is 11 while more chunks follow and 00 on the last one. Of 72 bytes the first
  // chunk takes 60 (3C) and the second the other 12 (0C).
  std::string first = "2051111003C", second = "2051100010C";
  for (size_t i = 0; i < 60; ++i) AppendHexByte(first, block[i]);
  for (size_t i = 60; i < 72; ++i) AppendHexByte(second, block[i]);
  EXPECT_EQ(rig.Bodies(), (std::vector<std::string>{first, second}));
  EXPECT_EQ(rig.line.writes.size(), 2u);  // one write per request
  // The rate is bytes confirmed over block size, rounded down: 60 of 72 is 83.3, shown as 83.
  EXPECT_EQ(rig.progress.rates, (std::vector<std::string>{"83", "100"}));
  EXPECT_EQ(rig.progress.captions, std::vector<std::string>{"Sending/Sending Data......"});
  EXPECT_EQ(rig.progress.closes, 1);
  EXPECT_TRUE(rig.messages.shown.empty());
}

// The rate is what the module has confirmed: a last reply still awaited is not 100.
TEST(WriteBlockChunks, TheRateWaitsForTheReplyOfEachChunk) {
  OnlineRig rig;
  std::vector<uint8_t> block = Pattern(72);
  rig.line.Answer(kAckZ);
  rig.line.Silence();
  EXPECT_FALSE(WriteBlock(rig.ctx, 5, "11", block, 72));
  EXPECT_EQ(rig.progress.rates, std::vector<std::string>{"83"});
}

// The edges of the chunk size of 60. An exact multiple gets no empty chunk at its end: 120 bytes
// make two requests, the second already marked 00 as the last. An empty block sends nothing, yet
// it succeeds and still closes its progress window.
TEST(WriteBlockChunks, ContinuationAndLengthFollowTheBlockSize) {
  struct Case {
    size_t size;
    std::vector<std::string> heads;  // continuation, sequence and chunk length of each request
  } cases[] = {
      {0, {}}, {1, {"000001"}}, {60, {"00003C"}}, {61, {"11003C", "000101"}}, {120, {"11003C", "00013C"}},
  };
  for (const auto& c : cases) {
    OnlineRig rig;
    for (size_t i = 0; i < c.heads.size(); ++i) rig.line.Answer(kAckZ);
    std::vector<uint8_t> block = Pattern(c.size);
    EXPECT_TRUE(WriteBlock(rig.ctx, 0, "44", block, uint32_t(c.size))) << c.size;
    std::vector<std::string> heads;
    for (const auto& body : rig.Bodies()) heads.push_back(body.substr(5, 6));
    EXPECT_EQ(heads, c.heads) << c.size;
    EXPECT_EQ(rig.progress.closes, 1);
  }
}

// The sequence number counts from 0 to 99 and starts again at 0, although its two hex digits could
// hold more. Chunk index 99 therefore carries 63, index 100 carries 00 and index 101 carries 01.
TEST(WriteBlockChunks, SequenceWrapsAfter99AndLengthNeverPassesTheBlock) {
  OnlineRig rig;
  const size_t chunks = 102;
  for (size_t i = 0; i < chunks; ++i) rig.line.Answer(kAckZ);
  std::vector<uint8_t> block = Pattern(60 * chunks);
  // A header length beyond the bytes held is cut to them.
  ASSERT_TRUE(WriteBlock(rig.ctx, 1, "44", block, uint32_t(block.size() + 500)));
  auto bodies = rig.Bodies();
  ASSERT_EQ(bodies.size(), chunks);
  EXPECT_EQ(bodies[99].substr(7, 2), "63");
  EXPECT_EQ(bodies[100].substr(7, 2), "00");
  // The 00 before the sequence number marks this chunk as the last. The writer must end at the
  // 6120 bytes it holds, because the extra 500 claimed by the length would otherwise call for more
  // chunks.
  EXPECT_EQ(bodies[101].substr(5, 4), "0001");
}

TEST(WriteBlockChunks, CancelSendsTheCancelChunkAndEndsSilently) {
  for (const char* area : {"11", "44"}) {
    OnlineRig rig;
    rig.progress.cancelAtRate = 1;  // pressed while the first reply was awaited
    rig.line.Answer(kAckZ);
    std::vector<uint8_t> block = Pattern(150);
    EXPECT_FALSE(WriteBlock(rig.ctx, 2, area, block, 150));
    auto bodies = rig.Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The cancel chunk differs from a normal one in its command character, which depends on the
    // area: a closing bracket for 11 and an asterisk for 44. The rest is the header the next chunk
    // would have had: continuation 11, sequence 01 and length 3C, since 90 of the 150 bytes are
    // still to go.
    std::string expected(1, area[0] == '1' ? ')' : '*');
    expected += std::string("02") + area + "11013C";
    EXPECT_EQ(bodies[1].substr(0, 11), expected);
    EXPECT_TRUE(rig.messages.shown.empty());
    // The one rate belongs to the first chunk, which was confirmed. The cancel chunk is no
    // progress.
    EXPECT_EQ(rig.progress.rates.size(), 1u);
  }
}

// The module stays silent and Cancel comes during the wait (the progress window's, or
// Ctrl-C): the wait ends there, long before its ten seconds, and the cancel chunk goes
// out at once. A Cancel before the first chunk leaves nothing to send.
TEST(WriteBlockChunks, CancelDuringASilentWaitEndsItAndSendsTheCancelChunk) {
  OnlineRig rig;
  rig.line.Silence();
  rig.line.cancelWhenSilent = true;
  std::vector<uint8_t> block = Pattern(150);
  EXPECT_FALSE(WriteBlock(rig.ctx, 2, "11", block, 150));
  auto bodies = rig.Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  // The sequence has moved on to 01 although the first chunk was never confirmed, just as after a
  // Cancel that follows a reply.
  EXPECT_EQ(bodies[1].substr(0, 11), ")021111013C");
  EXPECT_TRUE(rig.messages.shown.empty()) << "a Cancel, not a time-out";
  EXPECT_LT(rig.line.ticks.now, kBlockWriteTimeoutMs);
  EXPECT_EQ(rig.progress.closes, 1);

  OnlineRig early;
  early.link.RequestCancel();
  EXPECT_FALSE(WriteBlock(early.ctx, 2, "11", block, 150));
  EXPECT_TRUE(early.line.writes.empty());
  EXPECT_EQ(early.progress.opens, 0);
}

TEST(WriteBlockChunks, ChunkReplyFailuresEndTheWriteWithTheirMessage) {
  struct Case {
    const char* name;
    std::string reply;  // empty: none
    int text, caption;
  } cases[] = {
      {"no reply", "", str::kTimeOut, str::kNoResponse},
      {"wrong echo", Bytes({ACK, 'q', '7', '1', EOT}), str::kNoZResponse, str::kResponseAck},
      // The reply to a connect is stale here: it is dropped, and the wait goes on.
      {"stale echo", Bytes({ACK, 'y', '7', '9', EOT}), str::kTimeOut, str::kNoResponse},
      {"wrong bcc", Bytes({ACK, 'z', '7', '9', EOT}), str::kBccNotCoincident, str::kResponseAck},
      {"eot misplaced", Bytes({ACK, 'z', '7', 'A', 'X', EOT}), str::kEotNoResponse, str::kResponseAck},
      {"nak 3", Bytes({NAK, '0', '3', '0', '0', EOT}), str::kErrorMessage03, str::kResponseNak},
      {"nak other", Bytes({NAK, '4', '1', '0', '0', EOT}), str::kNakOccurred, str::kResponseNak},
      {"neither", Bytes({'?', EOT}), str::kUnknownReply, str::kResponseError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineRig rig;
    if (c.reply.empty())
      rig.line.Silence();
    else
      rig.line.Answer(c.reply);
    rig.line.Answer(kAckZ);
    EXPECT_FALSE(WriteBlock(rig.ctx, 0, "11", Pattern(72), 72));
    EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{c.text});
    EXPECT_EQ(rig.messages.shown[0].captionId, c.caption);
    EXPECT_EQ(rig.line.writes.size(), 1u);
    EXPECT_EQ(rig.progress.closes, 1);
    if (c.reply.empty()) {
      EXPECT_EQ(rig.line.ticks.now, 10001u);  // the block chunk waits ten seconds
    }
  }
}

// The fixture is built anew for each test, so changes to the model, the queued replies or the
// choice do not carry over to the next one.
class WriteToModuleTest : public ::testing::Test {
 protected:
  OnlineRig rig;
  ProjectModel model = SampleProject(ORNA);
  TransferChoice choice{4, 232, OPTION_ALL};

  // Rounds up to whole chunks of 60: 72 bytes give (72 + 59) / 60 = 2, and 120 bytes give 179 / 60
  // = 2.
  size_t Chunks(const std::vector<uint8_t>& block) { return (block.size() + 59) / 60; }
};

TEST_F(WriteToModuleTest, AllWritesBothBlocksBuiltForTheModule) {
  for (int i = 0; i < 40; ++i) rig.line.Answer(kAckZ);
  uint64_t bytes = 0;
  ASSERT_EQ(WriteToModule(model, choice, rig.ctx, &bytes), OperationResult::DONE);
  // The wait for the stop request has its window too, saying what it waits for.
  EXPECT_EQ(rig.progress.captions,
            (std::vector<std::string>{"Sending/Waiting for the PLC to stop the module......",
                                      "Sending/Sending Data......", "Sending/Sending Data......"}));
  EXPECT_EQ(rig.progress.closes, 3);
  const std::vector<uint8_t> para = BuildParaBlock(model), frame = BuildFrameBlock(model, ImageTarget::MODULE);
  EXPECT_EQ(bytes, para.size() + frame.size());

  auto bodies = rig.Bodies();
  ASSERT_EQ(bodies.size(), 1 + 2 + Chunks(frame));
  // The frame block goes out as built for the module, with the module's positions.
  std::string frameStart;
  for (size_t i = 0; i < 60; ++i) AppendHexByte(frameStart, frame[i]);
  EXPECT_TRUE(bodies[3].ends_with(frameStart)) << bodies[3];
  EXPECT_EQ(bodies[0], "10400");
  EXPECT_EQ(bodies[1].substr(0, 5), "20411");
  EXPECT_EQ(bodies[3].substr(0, 5), "20444");
  EXPECT_EQ(rig.messages.TextIds(), (std::vector<int>{str::kAskWriteBasicParamsAndFrameData, str::kBasicParamsWritten, str::kFrameDataWritten}));
  EXPECT_EQ(rig.messages.shown[0].captionId, str::kWriteConfirmCaption);
  EXPECT_EQ(rig.messages.shown[0].style, BoxStyle::QUESTION_OK_CANCEL);
  // Each block's confirmation names its block.
  EXPECT_EQ(rig.messages.shown[1].captionId, str::kTransferBasicParams);
  EXPECT_EQ(rig.messages.shown[2].captionId, str::kTransferFrameData);
}

TEST_F(WriteToModuleTest, OptionsAskTheirQuestionAndWriteTheirBlocks) {
  struct Case {
    int32_t option;
    int16_t frameArea;
    int question;
    std::vector<std::string> areas;  // of the block requests
  } cases[] = {
      {OPTION_PARAMS, 2, str::kAskWriteBasicParams, {"11", "11"}},
      {OPTION_FRAMES, 2, str::kAskWriteFrameData, {"44"}},
      {OPTION_FRAMES, 1, str::kAskWriteFrameData, {"22"}},
      {7, 2, str::kAskWriteBasicParamsAndFrameData, {"11", "11", "44"}},  // anything else is "All"
  };
  for (const auto& c : cases) {
    OnlineRig r;
    for (int i = 0; i < 40; ++i) r.line.Answer(kAckZ);
    ProjectModel m = SampleProject(ORNA);
    m.frameArea = c.frameArea;
    ASSERT_EQ(WriteToModule(m, TransferChoice{0, 232, c.option}, r.ctx), OperationResult::DONE);
    EXPECT_EQ(r.messages.shown.at(0).textId, c.question);
    auto bodies = r.Bodies();
    std::vector<std::string> areas;
    for (size_t i = 1; i < bodies.size() && areas.size() < c.areas.size(); ++i) areas.push_back(bodies[i].substr(3, 2));
    EXPECT_EQ(areas, c.areas) << c.option;
  }
}

TEST_F(WriteToModuleTest, DecliningOrAFailedStepSendsNothingFurther) {
  // Cancel at the question: nothing goes out.
  rig.messages.answers = {BUTTON_CANCEL};
  EXPECT_EQ(WriteToModule(model, choice, rig.ctx), OperationResult::FAILED);
  EXPECT_TRUE(rig.line.writes.empty());

  // A refused stop request: no block request.
  rig.line.Answer(Bytes({NAK, '0', '1', '0', '0', EOT}));
  EXPECT_EQ(WriteToModule(model, choice, rig.ctx), OperationResult::FAILED);
  EXPECT_EQ(rig.line.writes.size(), 1u);

  // A refused parameter write skips the frame write.
  rig.line.writes.clear();
  rig.messages.Clear();
  rig.line.Answer(kAckZ);
  rig.line.Answer(Bytes({NAK, '0', '2', '0', '0', EOT}));
  EXPECT_EQ(WriteToModule(model, choice, rig.ctx), OperationResult::FAILED);
  EXPECT_EQ(rig.line.writes.size(), 2u);
  EXPECT_EQ(rig.messages.TextIds(), (std::vector<int>{str::kAskWriteBasicParamsAndFrameData, str::kErrorMessage02, 0}));
}

// A write that ended part way, by a failure or a Cancel, says which block of which
// slot the module may now hold incomplete; one that sent nothing says nothing.
TEST_F(WriteToModuleTest, AWriteThatEndedPartWayNamesTheBlockAndSlot) {
  const std::string params =
      "The basic parameters of SLOT 4 may now be incomplete in the module: the write did not end. Write them again "
      "before the module is used.";
  struct Case {
    const char* what;
    int16_t frameArea;
    size_t acks;          // chunks answered before the failure (the stop request included)
    int cancelAtRate;     // the rate shown as Cancel is pressed (0 never)
    std::string warning;  // "" for none
  } cases[] = {
      {"parameters refused", 2, 1, 0, params},
      {"frames cut off", 2, 1 + Chunks(BuildParaBlock(model)) + 1, 0,
       "The frame data (frame area 2) of SLOT 4 may now be incomplete in the module: the write did not end. Write it "
       "again before the module is used."},
      {"frames of area 1 cut off", 1, 1 + Chunks(BuildParaBlock(model)) + 1, 0,
       "The frame data (frame area 1) of SLOT 4 may now be incomplete in the module: the write did not end. Write it "
       "again before the module is used."},
      {"cancelled in the parameters", 2, 40, 1, params},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineRig r;
    ProjectModel m = SampleProject(ORNA);
    m.frameArea = c.frameArea;
    for (size_t i = 0; i < c.acks; ++i) r.line.Answer(kAckZ);
    r.line.Answer(Bytes({NAK, '0', '2', '0', '0', EOT}));
    r.progress.cancelAtRate = c.cancelAtRate;
    EXPECT_EQ(WriteToModule(m, choice, r.ctx), OperationResult::FAILED);
    ASSERT_FALSE(r.messages.shown.empty());
    EXPECT_EQ(r.messages.shown.back().text, c.warning);
    EXPECT_EQ(r.messages.shown.back().style, BoxStyle::WARNING_OK);
    EXPECT_EQ(r.messages.shown.back().caption, "Write");
  }
  OnlineRig early;
  early.line.Answer(kAckZ);
  early.link.RequestCancel();
  EXPECT_EQ(WriteToModule(model, choice, early.ctx), OperationResult::FAILED);
  EXPECT_EQ(early.messages.TextIds(), std::vector<int>{str::kAskWriteBasicParamsAndFrameData});
}

TEST_F(WriteToModuleTest, PressingAgainBuildsAgainAndStopsFirst) {
  for (int i = 0; i < 40; ++i) rig.line.Answer(kAckZ);
  choice.option = OPTION_PARAMS;
  ASSERT_EQ(WriteToModule(model, choice, rig.ctx), OperationResult::DONE);
  model.basicParams.stationNo = 9;
  rig.line.writes.clear();
  ASSERT_EQ(WriteToModule(model, choice, rig.ctx), OperationResult::DONE);
  EXPECT_EQ(rig.Bodies().at(0), "10400");
  // The first chunk holds the station number: the block sent is built from the changed project.
  const std::vector<uint8_t> para = BuildParaBlock(model);
  std::string firstChunk;
  for (size_t i = 0; i < 60; ++i) AppendHexByte(firstChunk, para[i]);
  EXPECT_TRUE(rig.Bodies().at(1).ends_with(firstChunk)) << rig.Bodies().at(1);
}

}  // namespace
}  // namespace orna
