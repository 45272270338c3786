#include "online/read.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "common/c_format.h"
#include "model/image.h"
#include "online/link_report.h"
#include "online/transfer.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kReceivingCaption = str::kReceiving, kReceivingStatus = str::kReceivingData;
constexpr int kReadCaption = str::kReadConfirmCaption;

void Info(OnlineContext& ctx, int textId, int captionId, std::string_view secondLine = {}) {
  ShowMessageById(ctx.messages, ctx.owner, textId, captionId, BoxStyle::INFORMATION_OK, secondLine);
}

std::string KindName(ModuleKind kind) { return kind == VORNA ? "VORNA" : "ORNA"; }

constexpr OptionTexts kReadQuestions{str::kAskReadBasicParams, str::kAskReadFrameData,
                                     str::kAskReadBasicParamsAndFrameData};

}  // namespace

// The fields are pairs of hex characters: continuation at 2, count at 6, data from 8, then the
// BCC. A count of 60 puts data at 8 to 127 and the BCC at 128 and 129, inside the kept bytes. A
// wrong BCC does not fail the decoding; it is left to the caller in bccMatches.
std::optional<BlockReadChunk> DecodeBlockReadReply(const LoaderReply& reply) {
  BlockReadChunk chunk;
  chunk.continuation = HexPairToByte(char(reply[2]), char(reply[3]));
  chunk.count = HexPairToByteAnyCase(char(reply[6]), char(reply[7]));
  // The kept 131 bytes hold at most 60 data bytes with their BCC.
  if (chunk.count > kChunkBytes) return std::nullopt;
  const size_t n = chunk.count;
  chunk.data.resize(n);
  for (size_t i = 0; i < n; ++i) chunk.data[i] = HexPairToByte(char(reply[8 + 2 * i]), char(reply[9 + 2 * i]));
  uint8_t sum = 0;
  // The sum runs over the characters as sent, not the decoded bytes, leaves out the first byte and
  // wraps at 256. With two data bytes it covers 1 to 11, and the BCC is at 12 and 13.
  for (size_t i = 1; i <= 7 + 2 * n; ++i) sum = uint8_t(sum + reply[i]);
  chunk.bccMatches = sum == HexPairToByte(char(reply[8 + 2 * n]), char(reply[9 + 2 * n]));
  return chunk;
}

std::string BlockReadBody(char subCommand, int32_t slot, std::string_view areaCode, uint8_t sequence) {
  std::string body(1, subCommand);
  AppendHexByte(body, uint8_t(slot));
  body += areaCode;
  AppendHexByte(body, sequence);
  // Hex for 60, the largest count DecodeBlockReadReply accepts; the two must stay in step.
  body += "3C";
  return body;
}

namespace {

// The chunks of a block read into the receive buffer; the first names the block's
// kind and, for the frame block, its length.
class ReadSteps final : public ChunkSteps {
 public:
  ReadSteps(OnlineContext& ctx, ModuleKind kind, int32_t slot, std::string_view areaCode, const ReadOptions& options,
            uint8_t* buffer)
      : ctx_(ctx),
        slot_(slot),
        areaCode_(areaCode),
        options_(options),
        buffer_(buffer),
        which_(areaCode == "11" ? PARA_BLOCK : FRAME_BLOCK),
        expected_(which_ == PARA_BLOCK ? uint32_t(kParaBlockSize) : 0),
        kind_(kind),
        named_(kind) {}

  std::string Body(bool cancel, uint8_t sequence) override {
    // Reading uses one command for both blocks, but cancelling has a separate one for each.
    const char command = !cancel ? '4' : which_ == PARA_BLOCK ? ')' : '*';
    return BlockReadBody(command, slot_, areaCode_, sequence);
  }
  size_t ReplyBytesKept() const override { return kReplyBufferSize; }
  uint32_t ReplyTimeoutMs() const override { return options_.replyTimeoutMs; }
  bool CancelFollows(bool replied) const override { return !replied; }

  ChunkResult Taken(const LoaderReply& reply) override {
    if (reply[0] == NAK) {
      failure_.link = NegativeReplyResult(reply);
      ReportLinkFailure(ctx_.messages, ctx_.owner, failure_.link);
      return ChunkResult::FAILED;
    }
    if (reply[0] != ACK) return Fail(str::kUnknownReply);
    std::optional<BlockReadChunk> chunk = DecodeBlockReadReply(reply);
    // A count the reply cannot hold, or data past the receive buffer, is more than expected.
    if (!chunk || received_ + chunk->count > kMaxBlockSize) return Fail(str::kUnknownResponse);
    std::copy(chunk->data.begin(), chunk->data.end(), buffer_ + received_);
    received_ += chunk->count;
    if (std::exchange(first_, false)) {
      const std::span<const uint8_t> whole(buffer_, kMaxBlockSize);
      int magic = CheckBlockMagic(ctx_.messages, ctx_.owner, which_, whole);
      if (magic < 0) {
        failure_.cause = ReceiveFailure::Cause::NOT_A_BLOCK;
        return ChunkResult::FAILED;
      }
      named_ = ModuleKind(magic);
      if (options_.kindFromBlock) kind_ = named_;
      if (which_ == FRAME_BLOCK) expected_ = BlockLength(whole, FRAME_BLOCK, kind_);
    }
    // A header that announces nothing cannot be followed by data.
    if (expected_ == 0) return Fail(str::kUnknownResponse);
    ctx_.progress.SetRate(RateText(received_, expected_));
    if (received_ > expected_) return Fail(str::kUnknownResponse);
    if (!chunk->bccMatches) return Fail(str::kBccIncorrect);
    return chunk->continuation == 0 ? ChunkResult::DONE : ChunkResult::MORE;
  }

  void Unanswered(const LinkResult& awaited) override { failure_.link = awaited; }

  uint32_t Received() const { return received_; }
  ModuleKind Kind() const { return kind_; }
  ModuleKind Named() const { return named_; }
  // Why no block came. Of these, a reply that was not what the read expects is
  // told here, once the progress window is closed; the others are told as they come.
  const ReceiveFailure& Failure() const { return failure_; }
  bool FailureUntold() const { return untold_; }

 private:
  ChunkResult Fail(int textId) {
    failure_.link = LinkResult::Failure(LinkCode::BAD_REPLY, textId, str::kCommunicationError);
    untold_ = true;
    return ChunkResult::FAILED;
  }

  OnlineContext& ctx_;
  int32_t slot_;
  std::string_view areaCode_;
  const ReadOptions& options_;
  uint8_t* buffer_;
  int which_;
  uint32_t expected_;
  uint32_t received_ = 0;
  ModuleKind kind_;
  ModuleKind named_;
  bool first_ = true;
  ReceiveFailure failure_;
  bool untold_ = false;
};

}  // namespace

std::optional<ReceivedBlock> ReceiveBlock(OnlineContext& ctx, ModuleKind kind, int32_t slot, std::string_view areaCode,
                                          const ReadOptions& options, ReceiveFailure* failure) {
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kMaxBlockSize]());
  if (!buffer) {
    Info(ctx, str::kInsufficientMemory, str::kSystemError);
    if (failure) *failure = {ReceiveFailure::Cause::NO_MEMORY, {}};
    return std::nullopt;
  }
  ReadSteps steps(ctx, kind, slot, areaCode, options, buffer.get());
  if (!RunChunkedTransfer(ctx, LoadString(kReceivingCaption), LoadString(kReceivingStatus), steps)) {
    if (steps.FailureUntold()) ReportLinkFailure(ctx.messages, ctx.owner, steps.Failure().link);
    if (failure) {
      *failure = steps.Failure();
      // A Cancel before the first request, or one that ended the transfer between chunks.
      if (failure->cause == ReceiveFailure::Cause::LINK && failure->link.Succeeded())
        failure->link = LinkResult::Failure(LinkCode::CANCELLED, 0, 0);
    }
    return std::nullopt;
  }
  return ReceivedBlock{std::vector<uint8_t>(buffer.get(), buffer.get() + steps.Received()), steps.Kind(),
                       steps.Named()};
}

BlockTake TakeBlock(ProjectModel& model, OnlineContext& ctx, std::string_view areaCode, const ReceivedBlock& block,
                    const ReadOptions& options) {
  const int which = areaCode == "11" ? PARA_BLOCK : FRAME_BLOCK;
  // With kindFromBlock the project takes the block's kind, but only together with the block.
  const ModuleKind kept = model.moduleKind;
  if (options.kindFromBlock) model.moduleKind = block.kind;
  const BlockTake taken = which == PARA_BLOCK ? ParseParaBlock(model, ctx.messages, ctx.owner, block.bytes)
                                              : ParseFrameBlock(model, ctx.messages, ctx.owner, block.bytes);
  if (taken != BlockTake::TAKEN) model.moduleKind = kept;
  return taken;
}

bool ReadBlock(ProjectModel& model, OnlineContext& ctx, int32_t slot, std::string_view areaCode,
               const ReadOptions& options) {
  std::optional<ReceivedBlock> block = ReceiveBlock(ctx, model.moduleKind, slot, areaCode, options);
  return block && TakeBlock(model, ctx, areaCode, *block, options) == BlockTake::TAKEN;
}

ProjectModel ReadScratch(const ProjectModel& project) {
  ProjectModel scratch = project;
  scratch.observer = nullptr;  // the copy is no window's project
  return scratch;
}

void ApplyRead(ProjectModel& project, ProjectModel&& read) {
  project.modified = read.modified;
  project.paramsNotFromFile = read.paramsNotFromFile;
  TakeProjectContent(project, std::move(read));
}

OperationResult ReadFromModule(ProjectModel& model, const TransferChoice& choice, OnlineContext& ctx, const ReadOptions& options,
                   ReadOutcome* outcome) {
  ReadOutcome ignored;
  ReadOutcome& result = outcome ? *outcome : ignored;
  const int32_t option =
      choice.option == OPTION_PARAMS || choice.option == OPTION_FRAMES ? choice.option : int32_t(OPTION_ALL);
  const std::string slotLine = SlotLine(choice.slot);
  if (ShowMessageById(ctx.messages, ctx.owner, OptionTextId(option, kReadQuestions), kReadCaption,
                      BoxStyle::QUESTION_OK_CANCEL, slotLine) != BUTTON_OK)
    return OperationResult::FAILED;
  std::optional<ModuleKind> paraNamed;
  if (option != OPTION_FRAMES) {
    const std::string area = AreaCode(PARA_BLOCK, model.frameArea);
    std::optional<ReceivedBlock> block = ReceiveBlock(ctx, model.moduleKind, choice.slot, area, options);
    if (block) result.bytes += block->bytes.size();
    if (!block || TakeBlock(model, ctx, area, *block, options) != BlockTake::TAKEN) return OperationResult::FAILED;
    paraNamed = block->named;
    ++result.taken;
    Info(ctx, str::kBasicParamsReceived, str::kReceiveBasicParams, slotLine);
  }
  if (option != OPTION_PARAMS) {
    const std::string area = AreaCode(FRAME_BLOCK, model.frameArea);
    std::optional<ReceivedBlock> block = ReceiveBlock(ctx, model.moduleKind, choice.slot, area, options);
    if (!block) return OperationResult::FAILED;
    result.bytes += block->bytes.size();
    if (paraNamed && block->named != *paraNamed) {
      // Two blocks of different modules cannot make one project: taking the frames
      // would pass one kind's e-mail data off as the other's.
      ShowMessageText(ctx.messages, ctx.owner,
                      FormatC(LoadString(str::kBlocksOfDifferentKinds), {KindName(*paraNamed), KindName(block->named)}),
                      str::kReceiveFrameData, BoxStyle::ERROR_OK);
      return OperationResult::FAILED;
    }
    if (TakeBlock(model, ctx, area, *block, options) != BlockTake::TAKEN) return OperationResult::FAILED;
    ++result.taken;
    Info(ctx, str::kFrameDataReceived, str::kReceiveFrameData, slotLine);
    model.modified = true;
  }
  return OperationResult::DONE;
}

}  // namespace orna
