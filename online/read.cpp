#include "online/read.h"

#include <memory>
#include <new>
#include <span>

#include "model/image.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kReceivingCaption = str::kReceiving, kReceivingStatus = str::kReceivingData;
constexpr int kReadCaption = str::kReadConfirmCaption;

void Info(OnlineContext& ctx, int textId, int captionId, std::string_view secondLine = {}) {
  ShowMessageById(ctx.messages, ctx.owner, textId, captionId, BoxStyle::INFORMATION_OK, secondLine);
}

std::string KindName(ModuleKind kind) { return kind == VORNA ? "VORNA" : "ORNA"; }

int ConfirmTextId(int32_t option) {
  switch (option) {
    case OPTION_PARAMS:
      return str::kAskReadBasicParams;
    case OPTION_FRAMES:
      return str::kAskReadFrameData;
    default:
      return str::kAskReadBasicParamsAndFrameData;
  }
}

}  // namespace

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
  for (size_t i = 1; i <= 7 + 2 * n; ++i) sum = uint8_t(sum + reply[i]);
  chunk.bccMatches = sum == HexPairToByte(char(reply[8 + 2 * n]), char(reply[9 + 2 * n]));
  return chunk;
}

std::string BlockReadBody(char subCommand, int32_t slot, std::string_view areaCode, uint8_t sequence) {
  std::string body(1, subCommand);
  AppendHexByte(body, uint8_t(slot));
  body += areaCode;
  AppendHexByte(body, sequence);
  body += "3C";
  return body;
}

std::optional<ReceivedBlock> ReceiveBlock(OnlineContext& ctx, ModuleKind kind, int32_t slot, std::string_view areaCode,
                                          const ReadOptions& options) {
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kMaxBlockSize]());
  if (!buffer) {
    Info(ctx, str::kInsufficientMemory, str::kSystemError);
    return std::nullopt;
  }
  // A Cancel that came before the first request leaves nothing to cancel on the module.
  if (ctx.CancelRequested()) return std::nullopt;
  const std::span<const uint8_t> whole(buffer.get(), kMaxBlockSize);
  const int which = areaCode == "11" ? PARA_BLOCK : FRAME_BLOCK;
  const char cancelCommand = which == PARA_BLOCK ? ')' : '*';
  LinkContext link = ctx.Line();
  bool cancel = false;
  ctx.progress.Open(ctx.owner, LoadString(kReceivingCaption), LoadString(kReceivingStatus), &cancel);
  auto fail = [&](int textId, int captionId) -> std::optional<ReceivedBlock> {
    ctx.progress.Close();
    if (textId) Info(ctx, textId, captionId);
    return std::nullopt;
  };

  uint32_t expected = which == PARA_BLOCK ? uint32_t(kParaBlockSize) : 0;
  uint32_t received = 0;
  uint8_t sequence = 0;
  ModuleKind blockKind = kind, named = kind;
  for (bool first = true;; first = false) {
    ctx.events.ProcessPending();
    if (ctx.CancelRequested()) cancel = true;
    SendLoaderFrame(link, 'z', BlockReadBody(cancel ? cancelCommand : '4', slot, areaCode, sequence));
    sequence = sequence == 99 ? 0 : uint8_t(sequence + 1);
    if (cancel) return fail(0, 0);

    LoaderReply reply;
    if (!ReadReply(link, reply, kReplyBufferSize, options.replyTimeoutMs)) {
      // A Cancel during the wait: the next request goes out as the cancel request.
      if (ctx.CancelRequested()) continue;
      return fail(0, 0);
    }
    if (reply[0] == NAK) {
      ReportNegativeReply(ctx.messages, ctx.owner, reply);
      return fail(0, 0);
    }
    if (reply[0] != ACK) return fail(str::kUnknownReply, str::kCommunicationError);

    std::optional<BlockReadChunk> chunk = DecodeBlockReadReply(reply);
    // A count the reply cannot hold, or data past the receive buffer, is more than expected.
    if (!chunk || received + chunk->count > kMaxBlockSize) return fail(str::kUnknownResponse, str::kCommunicationError);
    std::copy(chunk->data.begin(), chunk->data.end(), buffer.get() + received);
    received += chunk->count;

    if (first) {
      int magic = CheckBlockMagic(ctx.messages, ctx.owner, which, whole);
      if (magic < 0) return fail(0, 0);
      named = ModuleKind(magic);
      if (options.kindFromBlock) blockKind = named;
      if (which == FRAME_BLOCK) expected = BlockLength(whole, FRAME_BLOCK, blockKind);
    }
    // A header that announces nothing cannot be followed by data.
    if (expected == 0) return fail(str::kUnknownResponse, str::kCommunicationError);
    const double rate = double(received) * 100.0 / double(expected);
    ctx.progress.SetRate(std::to_string(int(rate)));
    if (rate > 100.0) return fail(str::kUnknownResponse, str::kCommunicationError);
    if (!chunk->bccMatches) return fail(str::kBccIncorrect, str::kCommunicationError);
    if (chunk->continuation == 0) break;
  }
  ctx.progress.Close();
  return ReceivedBlock{std::vector<uint8_t>(buffer.get(), buffer.get() + received), blockKind, named};
}

bool TakeBlock(ProjectModel& model, OnlineContext& ctx, std::string_view areaCode, const ReceivedBlock& block,
               const ReadOptions& options) {
  const int which = areaCode == "11" ? PARA_BLOCK : FRAME_BLOCK;
  // With kindFromBlock the project takes the block's kind, but only together with the block.
  const ModuleKind kept = model.moduleKind;
  if (options.kindFromBlock) model.moduleKind = block.kind;
  int r = which == PARA_BLOCK ? ParseParaBlock(model, ctx.messages, ctx.owner, block.bytes)
                              : ParseFrameBlock(model, ctx.messages, ctx.owner, block.bytes);
  if (r != 0) model.moduleKind = kept;
  return r == 0;
}

bool ReadBlock(ProjectModel& model, OnlineContext& ctx, int32_t slot, std::string_view areaCode,
               const ReadOptions& options) {
  std::optional<ReceivedBlock> block = ReceiveBlock(ctx, model.moduleKind, slot, areaCode, options);
  return block && TakeBlock(model, ctx, areaCode, *block, options);
}

int PressRead(ProjectModel& model, const TransferChoice& choice, OnlineContext& ctx, const ReadOptions& options,
              ReadOutcome* outcome) {
  ReadOutcome ignored;
  ReadOutcome& result = outcome ? *outcome : ignored;
  const int32_t option =
      choice.option == OPTION_PARAMS || choice.option == OPTION_FRAMES ? choice.option : int32_t(OPTION_ALL);
  const std::string slotLine = SlotLine(choice.slot);
  if (ShowMessageById(ctx.messages, ctx.owner, ConfirmTextId(option), kReadCaption, BoxStyle::QUESTION_OK_CANCEL,
                      slotLine) != BUTTON_OK)
    return -1;
  std::optional<ModuleKind> paraNamed;
  if (option != OPTION_FRAMES) {
    const std::string area = AreaCode(PARA_BLOCK, model.frameArea);
    std::optional<ReceivedBlock> block = ReceiveBlock(ctx, model.moduleKind, choice.slot, area, options);
    if (block) result.bytes += block->bytes.size();
    if (!block || !TakeBlock(model, ctx, area, *block, options)) return -1;
    paraNamed = block->named;
    ++result.taken;
    Info(ctx, str::kBasicParamsReceived, str::kReceiveBasicParams, slotLine);
  }
  if (option != OPTION_PARAMS) {
    const std::string area = AreaCode(FRAME_BLOCK, model.frameArea);
    std::optional<ReceivedBlock> block = ReceiveBlock(ctx, model.moduleKind, choice.slot, area, options);
    if (!block) return -1;
    result.bytes += block->bytes.size();
    if (paraNamed && block->named != *paraNamed) {
      // Two blocks of different modules cannot make one project: taking the frames
      // would pass one kind's e-mail data off as the other's.
      ShowMessageText(ctx.messages, ctx.owner,
                      "The module's parameter block is for " + KindName(*paraNamed) + ", its frame block for " +
                          KindName(block->named) + ": they do not belong together, and the frame block was not taken.",
                      str::kReceiveFrameData, BoxStyle::ERROR_OK);
      return -1;
    }
    if (!TakeBlock(model, ctx, area, *block, options)) return -1;
    ++result.taken;
    Info(ctx, str::kFrameDataReceived, str::kReceiveFrameData, slotLine);
    model.modified = true;
  }
  return 0;
}

}  // namespace orna
