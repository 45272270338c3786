#include "online/read.h"

#include <gtest/gtest.h>

#include "model/image.h"
#include "online/online_fakes.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::AnswerBlock;
using testing::BlockReadReply;
using testing::Bytes;
using testing::OnlineRig;
using testing::SampleProject;

// The blocks as the module keeps them: built for the module, as a write sends them.
std::vector<uint8_t> ModuleParaBlock(ModuleKind kind) {
  return BuildParaBlock(SampleProject(kind));
}
std::vector<uint8_t> ModuleFrameBlock(ModuleKind kind) {
  return BuildFrameBlock(SampleProject(kind), ImageTarget::MODULE);
}

// A project that differs from the sample in everything a read replaces.
ProjectModel OtherProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  m.basicParams.stationNo = 42;
  m.groups.push_back(testing::MakeGroup("Old", 0));
  return m;
}

TEST(ReadRequests, BodiesAndReplyDecoding) {
  // The body is the command '4', slot "03", area "44", chunk index "63" and the requested size
  // "3C", which is 60 bytes in hex.
  EXPECT_EQ(BlockReadBody('4', 3, "44", 0x63),
            "4034463"
            "3C");
  LoaderReply reply;
  std::string r = BlockReadReply(true, {0x01, 0xAB}, 'l');
  for (char c : r) reply.bytes[reply.count++] = uint8_t(c);
  auto chunk = DecodeBlockReadReply(reply);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->continuation, 1);
  EXPECT_EQ(chunk->data, (std::vector<uint8_t>{0x01, 0xAB}));  // a lower-case count is read too
  EXPECT_TRUE(chunk->bccMatches);
  // The reply holds the count at 6 and 7 and the data digits from 8, so this turns the first data
  // byte from 01 into 0C. The reply still decodes, but its check characters no longer fit.
  reply.bytes[9] = 'C';
  EXPECT_FALSE(DecodeBlockReadReply(reply)->bccMatches);
  reply.bytes[6] = '3';
  reply.bytes[7] = 'D';  // 61 bytes cannot be in the kept reply
  EXPECT_FALSE(DecodeBlockReadReply(reply));
}

TEST(ReadBlockTransfer, ParameterBlockInTwoChunksReplacesTheParameters) {
  OnlineRig rig;
  ProjectModel model = OtherProject(ORNA);
  // The block is cut into chunks of 60 bytes, and only the last reply says that nothing follows.
  // That flag makes the reader ask for index 01 and then stop.
  AnswerBlock(rig.line, ModuleParaBlock(ORNA));
  ASSERT_TRUE(ReadBlock(model, rig.ctx, 7, "11"));
  EXPECT_EQ(rig.Bodies(), (std::vector<std::string>{"4071100"
                                                    "3C",
                                                    "4071101"
                                                    "3C"}));
  // One rate is shown per chunk: 83 after the first 60 bytes, which fits a length of 72, then 100.
  EXPECT_EQ(rig.progress.rates, (std::vector<std::string>{"83", "100"}));
  EXPECT_EQ(rig.progress.captions, std::vector<std::string>{"Receiving/Receiving Data......"});
  EXPECT_EQ(model.basicParams.stationNo, 3);
  EXPECT_EQ(model.groups.size(), 1u);  // the groups are not the parameter block's
  // Taking parameters alone does not mark the project as modified; ReadFromModule is tested below
  // for the same rule.
  EXPECT_FALSE(model.modified);
  EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(ReadBlockTransfer, FrameBlockReplacesTheGroupsOfEitherKind) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    OnlineRig rig;
    ProjectModel model = OtherProject(kind);
    std::vector<uint8_t> block = ModuleFrameBlock(kind);
    AnswerBlock(rig.line, block, 50);  // the module may send fewer than 60 bytes
    ASSERT_TRUE(ReadBlock(model, rig.ctx, 0, "44")) << kind;
    ASSERT_EQ(model.groups.size(), 1u);
    EXPECT_EQ(GetText(model.groups[0].name), "Pumps");
    // One request per reply, rounded up: a block of 120 bytes would need (120 + 49) / 50 = 3.
    EXPECT_EQ(rig.line.writes.size(), (block.size() + 49) / 50);
  }
}

TEST(ReadBlockTransfer, RateComesFromTheHeaderLength) {
  OnlineRig rig;
  ProjectModel model = OtherProject(ORNA);
  std::vector<uint8_t> block = ModuleFrameBlock(ORNA);
  block[34] = uint8_t(1000 & 0xFF);
  block[35] = uint8_t(1000 >> 8);
  rig.line.Answer(BlockReadReply(true, std::vector<uint8_t>(block.begin(), block.begin() + 60)));
  rig.line.Silence();
  EXPECT_FALSE(ReadBlock(model, rig.ctx, 0, "44"));
  EXPECT_EQ(rig.progress.rates, std::vector<std::string>{"6"});
  EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{str::kTimeOut});
  EXPECT_EQ(GetText(model.groups.at(0).name), "Old");
}

TEST(ReadBlockTransfer, BadRepliesEndTheReadAndLeaveTheProject) {
  std::vector<uint8_t> para = ModuleParaBlock(ORNA);
  std::vector<uint8_t> head(para.begin(), para.begin() + 60);
  std::string rightBcc = BlockReadReply(true, head);
  std::string wrongBcc = rightBcc;
  wrongBcc[wrongBcc.size() - 2] = wrongBcc[wrongBcc.size() - 2] == '0' ? '1' : '0';
  std::vector<uint8_t> badName = head;
  badName[5] = 'X';
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    int text, caption;
    size_t requests;
  } cases[] = {
      {"nak", {Bytes({NAK, '0', '1', '0', '0', EOT})}, str::kErrorMessage01, str::kResponseNak, 1},
      {"nak other", {Bytes({NAK, '1', '0', '0', '0', EOT})}, str::kNakOccurred, str::kResponseNak, 1},
      {"neither", {Bytes({'#', EOT})}, str::kUnknownReply, str::kCommunicationError, 1},
      {"wrong name", {BlockReadReply(true, badName)}, str::kInvalidFile, str::kOrnaEditor, 1},
      {"wrong bcc", {wrongBcc}, str::kBccIncorrect, str::kCommunicationError, 1},
      {"too much", {rightBcc, BlockReadReply(true, head)}, str::kUnknownResponse, str::kCommunicationError, 2},
      {"count over 60", {rightBcc.substr(0, 6) + "3D" + rightBcc.substr(8)}, str::kUnknownResponse, str::kCommunicationError, 1},
      {"silence", {""}, str::kTimeOut, str::kNoResponse, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineRig rig;
    ProjectModel model = OtherProject(ORNA);
    for (const auto& r : c.replies) {
      if (r.empty())
        rig.line.Silence();
      else
        rig.line.Answer(r);
    }
    EXPECT_FALSE(ReadBlock(model, rig.ctx, 0, "11"));
    EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{c.text});
    EXPECT_EQ(rig.messages.shown.at(0).captionId, c.caption);
    EXPECT_EQ(rig.line.writes.size(), c.requests);
    EXPECT_EQ(rig.progress.closes, 1);
    EXPECT_EQ(model.basicParams.stationNo, 42);
  }
}

TEST(ReadBlockTransfer, ChecksumRefusalLeavesTheGroups) {
  OnlineRig rig;
  ProjectModel model = OtherProject(ORNA);
  std::vector<uint8_t> block = ModuleFrameBlock(ORNA);
  block.back() ^= 0x5A;
  AnswerBlock(rig.line, block);
  EXPECT_FALSE(ReadBlock(model, rig.ctx, 0, "44"));
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].captionId, str::kOrnaEditor);  // the image parser's refusal
  EXPECT_EQ(GetText(model.groups.at(0).name), "Old");
}

TEST(ReadBlockTransfer, CancelSendsTheCancelRequestAndTakesNothing) {
  for (const char* area : {"11", "44"}) {
    OnlineRig rig;
    ProjectModel model = OtherProject(ORNA);
    // Cancel is requested from inside the first SetRate call, after one chunk has been taken. The
    // replies still queued must not be asked for with a normal request.
    rig.progress.cancelAtRate = 1;
    AnswerBlock(rig.line, area[0] == '1' ? ModuleParaBlock(ORNA) : ModuleFrameBlock(ORNA));
    EXPECT_FALSE(ReadBlock(model, rig.ctx, 0, area));
    auto bodies = rig.Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The cancel request has the layout of a read request with the next index, 01; only the
    // command differs, ')' for the parameters and '*' for the frames.
    EXPECT_EQ(bodies[1], std::string(1, area[0] == '1' ? ')' : '*') + "00" + area + "013C");
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_EQ(model.basicParams.stationNo, 42);
    EXPECT_EQ(GetText(model.groups.at(0).name), "Old");
  }
}

TEST(ReadBlockTransfer, CancelDuringASilentWaitEndsItAndSendsTheCancelRequest) {
  OnlineRig rig;
  ProjectModel model = OtherProject(ORNA);
  rig.line.Silence();
  rig.line.cancelWhenSilent = true;
  EXPECT_FALSE(ReadBlock(model, rig.ctx, 0, "44"));
  // The cancel request carries index 01 even though no reply to index 00 ever came.
  EXPECT_EQ(rig.Bodies(), (std::vector<std::string>{"40044003C", "*0044013C"}));
  EXPECT_TRUE(rig.messages.shown.empty()) << "a Cancel, not a time-out";
  // The scripted clock shows that the wait ended early instead of running out.
  EXPECT_LT(rig.line.ticks.now, kReplyTimeoutMs);
  EXPECT_EQ(GetText(model.groups.at(0).name), "Old");
}

TEST(ReadBlockTransfer, KindFromTheBlockIsTakenOnlyWithTheBlock) {
  OnlineRig rig;
  ProjectModel model = OtherProject(ORNA);
  AnswerBlock(rig.line, ModuleParaBlock(VORNA));
  // With this option set, an ORNA project accepts a VORNA block and takes over its kind together
  // with the parameters.
  ASSERT_TRUE(ReadBlock(model, rig.ctx, 0, "11", ReadOptions{true}));
  EXPECT_EQ(model.moduleKind, VORNA);
  EXPECT_EQ(model.basicParams.stationNo, 3);

  // A fast-module block for a standard project passes the name check; the parser decides.
  OnlineRig other;
  ProjectModel standard = OtherProject(ORNA);
  std::vector<uint8_t> block = ModuleParaBlock(VORNA);
  // The damaged last byte makes the read fail late, which shows that the kind is not stored before
  // the block is accepted.
  block.back() ^= 0x01;
  AnswerBlock(other.line, block);
  EXPECT_FALSE(ReadBlock(standard, other.ctx, 0, "11", ReadOptions{true}));
  EXPECT_EQ(standard.moduleKind, ORNA);
}

TEST(ReadFromModuleTest, OptionsReadTheirBlocksAndOnlyFramesSetModified) {
  struct Case {
    int32_t option;
    int question;
    std::vector<int> completions;
    bool modified;
  } cases[] = {
      {OPTION_PARAMS, str::kAskReadBasicParams, {str::kBasicParamsReceived}, false},
      {OPTION_FRAMES, str::kAskReadFrameData, {str::kFrameDataReceived}, true},
      {OPTION_ALL, str::kAskReadBasicParamsAndFrameData, {str::kBasicParamsReceived, str::kFrameDataReceived}, true},
  };
  for (const auto& c : cases) {
    OnlineRig rig;
    ProjectModel model = OtherProject(ORNA);
    model.paramsNotFromFile = true;  // as after the open of a file with a damaged parameter block
    if (c.option != OPTION_FRAMES) AnswerBlock(rig.line, ModuleParaBlock(ORNA));
    if (c.option != OPTION_PARAMS) AnswerBlock(rig.line, ModuleFrameBlock(ORNA));
    ASSERT_EQ(ReadFromModule(model, TransferChoice{0, 232, c.option}, rig.ctx), OperationResult::DONE);
    std::vector<int> expected{c.question};
    expected.insert(expected.end(), c.completions.begin(), c.completions.end());
    EXPECT_EQ(rig.messages.TextIds(), expected);
    EXPECT_EQ(rig.messages.shown[0].captionId, str::kReadConfirmCaption);
    EXPECT_EQ(model.modified, c.modified);
    EXPECT_EQ(model.paramsNotFromFile, c.option == OPTION_FRAMES) << "the module's parameters are the user's choice";
  }
}

TEST(ReadFromModuleTest, FailedParameterReadSendsNoFrameRequest) {
  OnlineRig rig;
  ProjectModel model = OtherProject(ORNA);
  rig.line.Answer(Bytes({NAK, '0', '2', '0', '0', EOT}));
  EXPECT_EQ(ReadFromModule(model, TransferChoice{0, 232, OPTION_ALL}, rig.ctx), OperationResult::FAILED);
  EXPECT_EQ(rig.line.writes.size(), 1u);
  rig.messages.answers = {BUTTON_CANCEL};
  EXPECT_EQ(ReadFromModule(model, TransferChoice{}, rig.ctx), OperationResult::FAILED);
  EXPECT_EQ(rig.line.writes.size(), 1u);
}

// Blocks of two different module kinds in one slot are not made into one project,
// whether the kind comes from the blocks or from the project.
TEST(PressReadTest, BlocksOfDifferentKindsAreRefusedNamingBoth) {
  for (bool fromBlock : {true, false}) {
    SCOPED_TRACE(fromBlock);
    OnlineRig rig;
    ProjectModel model = OtherProject(ORNA);
    AnswerBlock(rig.line, ModuleParaBlock(ORNA));
    AnswerBlock(rig.line, ModuleFrameBlock(VORNA));
    EXPECT_EQ(ReadFromModule(model, TransferChoice{0, 232, OPTION_ALL}, rig.ctx, ReadOptions{fromBlock}), OperationResult::FAILED);
    ASSERT_EQ(rig.messages.shown.size(), 3u);
    EXPECT_EQ(rig.messages.shown[2].text,
              "The module's parameter block is for ORNA, its frame block for VORNA: they do not belong together, "
              "and the frame block was not taken.");
    EXPECT_EQ(rig.messages.shown[2].style, BoxStyle::ERROR_OK);
    EXPECT_EQ(model.moduleKind, ORNA);
    EXPECT_EQ(model.groups.size(), 1u);
    EXPECT_STREQ(model.groups[0].name, "Old");
  }
}

}  // namespace
}  // namespace orna
