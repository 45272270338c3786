#include "online/write.h"

#include <algorithm>
#include <string>

#include "common/c_format.h"
#include "model/image.h"
#include "online/link_report.h"
#include "online/transfer.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kSendingCaption = str::kSending, kSendingStatus = str::kSendingData;
constexpr int kWriteCaption = str::kWriteConfirmCaption;

std::string Hex(uint32_t value) {
  std::string s;
  AppendHexByte(s, uint8_t(value));
  return s;
}

constexpr OptionTexts kWriteQuestions{str::kAskWriteBasicParams, str::kAskWriteFrameData,
                                      str::kAskWriteBasicParamsAndFrameData};

// A write that ended part way leaves the module with a block that is neither the
// old one nor the new: the user is told which, so that it is written again.
void ReportIncompleteBlock(OnlineContext& ctx, BlockWhich which, int32_t slot, int16_t frameArea) {
  const std::string text = which == PARA_BLOCK
                               ? FormatC(LoadString(str::kParamsMayBeIncomplete), {int(slot)})
                               : FormatC(LoadString(str::kFramesMayBeIncomplete), {frameArea == 1 ? 1 : 2, int(slot)});
  ShowMessageText(ctx.messages, ctx.owner, text, kWriteCaption, BoxStyle::WARNING_OK);
}

}  // namespace

std::string AreaCode(int which, int16_t frameArea) {
  if (which == PARA_BLOCK) return "11";
  return frameArea == 1 ? "22" : "44";
}

std::string StopRequestBody(int32_t slot, int32_t portType) {
  return "1" + Hex(uint32_t(slot)) + (portType == 232 ? "00" : "01");
}

std::string BlockWriteBody(char subCommand, int32_t slot, std::string_view areaCode, bool more, uint8_t sequence,
                           std::span<const uint8_t> chunk) {
  std::string body;
  body.reserve(11 + 2 * chunk.size());
  body += subCommand;
  body += Hex(uint32_t(slot));
  body += areaCode;
  body += more ? "11" : "00";
  body += Hex(sequence);
  body += Hex(uint32_t(chunk.size()));
  for (uint8_t b : chunk) AppendHexByte(body, b);
  return body;
}

bool SendStopRequest(OnlineContext& ctx, int32_t slot, int32_t portType) {
  const LinkResult stopped = TransferExchange(ctx.Line(), StopRequestBody(slot, portType), kReplyTimeoutMs);
  ReportLinkFailure(ctx.messages, ctx.owner, stopped);
  return stopped.Succeeded();
}

namespace {

// The chunks of a block write: at most 60 bytes each, the rate once a chunk is out.
class WriteSteps final : public ChunkSteps {
 public:
  WriteSteps(OnlineContext& ctx, int32_t slot, std::string_view areaCode, std::span<const uint8_t> block)
      : ctx_(ctx), slot_(slot), areaCode_(areaCode), block_(block), remaining_(uint32_t(block.size())) {}

  std::string Body(bool cancel, uint8_t sequence) override {
    const uint32_t n = std::min<uint32_t>(remaining_, kChunkBytes);
    const bool more = remaining_ > kChunkBytes;
    const char command = !cancel ? '2' : areaCode_ == "11" ? ')' : '*';
    std::string body = BlockWriteBody(command, slot_, areaCode_, more, sequence, block_.subspan(position_, n));
    position_ += n;
    remaining_ -= n;
    return body;
  }
  size_t ReplyBytesKept() const override { return 6; }
  uint32_t ReplyTimeoutMs() const override { return kBlockWriteTimeoutMs; }
  ChunkResult Taken(const LoaderReply& reply) override {
    if (const LinkResult taken = TransferReplyResult(reply); !taken) {
      ReportLinkFailure(ctx_.messages, ctx_.owner, taken);
      return ChunkResult::FAILED;
    }
    // The share the module has confirmed: 100 only once the last chunk's reply is in,
    // never while it is still awaited.
    ctx_.progress.SetRate(RateText(position_, uint32_t(block_.size())));
    return remaining_ > 0 ? ChunkResult::MORE : ChunkResult::DONE;
  }
  bool CancelFollows(bool) const override { return remaining_ > 0; }

 private:
  OnlineContext& ctx_;
  int32_t slot_;
  std::string_view areaCode_;
  std::span<const uint8_t> block_;
  uint32_t position_ = 0, remaining_;
};

}  // namespace

bool WriteBlock(OnlineContext& ctx, int32_t slot, std::string_view areaCode, std::span<const uint8_t> block,
                uint32_t length) {
  // Never send more than the block holds, whatever its header claims.
  const std::span<const uint8_t> sent = block.first(std::min<size_t>(length, block.size()));
  if (sent.empty()) {
    if (ctx.CancelRequested()) return false;
    ctx.progress.Open(ctx.owner, LoadString(kSendingCaption), LoadString(kSendingStatus));
    ctx.progress.Close();
    return true;
  }
  WriteSteps steps(ctx, slot, areaCode, sent);
  return RunChunkedTransfer(ctx, LoadString(kSendingCaption), LoadString(kSendingStatus), steps);
}

std::string SlotLine(int32_t slot) { return FormatC(LoadString(str::kSlotLine), {int(slot)}); }

OperationResult WriteToModule(const ProjectModel& model, const TransferChoice& choice, OnlineContext& ctx, uint64_t* chosenBytes) {
  // Parameters a damaged file did not give go into no module unless the user took them.
  if (model.paramsNotFromFile && choice.option != OPTION_FRAMES) {
    ShowMessageText(ctx.messages, ctx.owner, FormatC(LoadString(str::kParamsNotFromFileWrite), {model.fileName}),
                    kWriteCaption, BoxStyle::ERROR_OK);
    return OperationResult::FAILED;
  }
  const std::optional<ModuleImage> image = BuildImages(model, ImageTarget::MODULE, ctx.messages, ctx.owner);
  if (!image) return OperationResult::FAILED;
  const int32_t option =
      choice.option == OPTION_PARAMS || choice.option == OPTION_FRAMES ? choice.option : int32_t(OPTION_ALL);
  if (chosenBytes) {
    if (choice.option != OPTION_FRAMES) *chosenBytes += BlockLength(image->para, PARA_BLOCK, model.moduleKind);
    if (choice.option != OPTION_PARAMS) *chosenBytes += BlockLength(image->frame, FRAME_BLOCK, model.moduleKind);
  }
  const std::string slotLine = SlotLine(choice.slot);
  if (ShowMessageById(ctx.messages, ctx.owner, OptionTextId(option, kWriteQuestions), kWriteCaption,
                      BoxStyle::QUESTION_OK_CANCEL, slotLine) != BUTTON_OK)
    return OperationResult::FAILED;
  if (ctx.CancelRequested()) return OperationResult::FAILED;
  {
    // The stop request may wait its full time-out: the window says so and takes Cancel.
    ctx.progress.Open(ctx.owner, LoadString(kSendingCaption), LoadString(str::kWaitingForStop));
    const bool stopped = SendStopRequest(ctx, choice.slot, choice.portType);
    ctx.progress.Close();
    if (!stopped) return OperationResult::FAILED;
  }
  // Each block the option names, the parameter block first; each one written is told
  // under its own caption.
  auto write = [&](BlockWhich which, const std::vector<uint8_t>& block, int doneTextId) {
    const int captionId = which == PARA_BLOCK ? str::kTransferBasicParams : str::kTransferFrameData;
    // Only a Cancel before the first chunk sends nothing.
    const bool untouched = ctx.CancelRequested();
    if (!WriteBlock(ctx, choice.slot, AreaCode(which, model.frameArea), block,
                    BlockLength(block, which, model.moduleKind))) {
      if (!untouched) ReportIncompleteBlock(ctx, which, choice.slot, model.frameArea);
      return false;
    }
    ShowMessageById(ctx.messages, ctx.owner, doneTextId, captionId, BoxStyle::INFORMATION_OK, slotLine);
    return true;
  };
  if (option != OPTION_FRAMES && !write(PARA_BLOCK, image->para, str::kBasicParamsWritten)) return OperationResult::FAILED;
  if (option != OPTION_PARAMS && !write(FRAME_BLOCK, image->frame, str::kFrameDataWritten)) return OperationResult::FAILED;
  return OperationResult::DONE;
}

}  // namespace orna
