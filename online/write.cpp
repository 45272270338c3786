#include "online/write.h"

#include <algorithm>
#include <string>

#include "common/c_format.h"
#include "model/image.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kSendingCaption = str::kSending, kSendingStatus = str::kSendingData;
constexpr int kWriteCaption = str::kWriteConfirmCaption, kTransferCaption = str::kTransferBasicParams;
constexpr std::string_view kWaitingForStop = "Waiting for the PLC to stop the module......";

std::string Hex(uint32_t value) {
  std::string s;
  AppendHexByte(s, uint8_t(value));
  return s;
}

int ConfirmTextId(int32_t option) {
  switch (option) {
    case OPTION_PARAMS:
      return str::kAskWriteBasicParams;
    case OPTION_FRAMES:
      return str::kAskWriteFrameData;
    default:
      return str::kAskWriteBasicParamsAndFrameData;
  }
}

// A write that ended part way leaves the module with a block that is neither the
// old one nor the new: the user is told which, so that it is written again.
void ReportIncompleteBlock(OnlineContext& ctx, BlockWhich which, int32_t slot, int16_t frameArea) {
  const std::string block = which == PARA_BLOCK
                                ? std::string("The basic parameters")
                                : "The frame data (frame area " + std::to_string(frameArea == 1 ? 1 : 2) + ")";
  ShowMessageText(ctx.messages, ctx.owner,
                  block + " of SLOT " + std::to_string(slot) +
                      " may now be incomplete in the module: the write did not end. Write " +
                      (which == PARA_BLOCK ? "them" : "it") + " again before the module is used.",
                  kWriteCaption, BoxStyle::WARNING_OK);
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
  LinkContext link = ctx.Line();
  return TransferExchange(link, StopRequestBody(slot, portType), kReplyTimeoutMs);
}

bool WriteBlock(OnlineContext& ctx, int32_t slot, std::string_view areaCode, std::span<const uint8_t> block,
                uint32_t length) {
  // A Cancel that came before the first chunk leaves nothing to cancel on the module.
  if (ctx.CancelRequested()) return false;
  LinkContext link = ctx.Line();
  bool cancel = false;
  ctx.progress.Open(ctx.owner, LoadString(kSendingCaption), LoadString(kSendingStatus), &cancel);
  // Never send more than the block holds, whatever its header claims.
  const uint32_t total = std::min<uint32_t>(length, uint32_t(block.size()));
  uint32_t sent = 0, position = 0, remaining = total;
  uint8_t sequence = 0;
  const char cancelCommand = areaCode == "11" ? ')' : '*';
  while (remaining > 0) {
    ctx.events.ProcessPending();
    if (ctx.CancelRequested()) cancel = true;
    const uint32_t n = std::min<uint32_t>(remaining, kChunkBytes);
    const bool more = remaining > kChunkBytes;
    SendLoaderFrame(
        link, 'z',
        BlockWriteBody(cancel ? cancelCommand : '2', slot, areaCode, more, sequence, block.subspan(position, n)));
    position += n;
    remaining -= n;
    sequence = sequence == 99 ? 0 : uint8_t(sequence + 1);
    sent += n;
    if (cancel) {
      ctx.progress.Close();
      return false;
    }
    LoaderReply reply;
    bool ok = ReadReply(link, reply, 6, kBlockWriteTimeoutMs);
    if (ok) {
      if (reply[0] == ACK) {
        ok = CheckTransferAck(ctx.messages, ctx.owner, reply) == 1;
      } else {
        ReportNegativeReply(ctx.messages, ctx.owner, reply);
        ok = false;
      }
    }
    // A Cancel during the wait: the next chunk goes out as the cancel chunk.
    if (!ok && ctx.CancelRequested() && remaining > 0) continue;
    if (!ok) {
      ctx.progress.Close();
      return false;
    }
    // The share the module has confirmed: 100 only once the last chunk's reply is in,
    // never while it is still awaited.
    ctx.progress.SetRate(std::to_string(int(double(sent) * 100.0 / double(total))));
  }
  ctx.progress.Close();
  return true;
}

std::string SlotLine(int32_t slot) { return FormatC(LoadString(str::kSlotLine), {int(slot)}); }

int PressWrite(ProjectModel& model, const TransferChoice& choice, OnlineContext& ctx) {
  model.imageTarget = 1;
  if (BuildImages(model, ctx.messages, ctx.owner) != 0) return -1;
  const int32_t option =
      choice.option == OPTION_PARAMS || choice.option == OPTION_FRAMES ? choice.option : int32_t(OPTION_ALL);
  const std::string slotLine = SlotLine(choice.slot);
  if (ShowMessageById(ctx.messages, ctx.owner, ConfirmTextId(option), kWriteCaption, BoxStyle::QUESTION_OK_CANCEL,
                      slotLine) != BUTTON_OK)
    return -1;
  if (ctx.CancelRequested()) return -1;
  {
    // The stop request may wait its full time-out: the window says so and takes Cancel.
    bool cancel = false;
    ctx.progress.Open(ctx.owner, LoadString(kSendingCaption), kWaitingForStop, &cancel);
    const bool stopped = SendStopRequest(ctx, choice.slot, choice.portType);
    ctx.progress.Close();
    if (!stopped) return -1;
  }
  // Each block the option names, the parameter block first; each one written is told.
  auto write = [&](BlockWhich which, const std::vector<uint8_t>& block, int doneTextId) {
    // Only a Cancel before the first chunk sends nothing.
    const bool untouched = ctx.CancelRequested();
    if (!WriteBlock(ctx, choice.slot, AreaCode(which, model.frameArea), block,
                    BlockLength(block, which, model.moduleKind))) {
      if (!untouched) ReportIncompleteBlock(ctx, which, choice.slot, model.frameArea);
      return false;
    }
    ShowMessageById(ctx.messages, ctx.owner, doneTextId, kTransferCaption, BoxStyle::INFORMATION_OK, slotLine);
    return true;
  };
  if (option != OPTION_FRAMES && !write(PARA_BLOCK, model.paraImage, str::kBasicParamsWritten)) return -1;
  if (option != OPTION_PARAMS && !write(FRAME_BLOCK, model.frameImage, str::kFrameDataWritten)) return -1;
  return 0;
}

void CloseWriteDialog(ProjectModel& model) {
  model.imageTarget = 0;
  model.paraImage.clear();
  model.paraImage.shrink_to_fit();
  model.frameImage.clear();
  model.frameImage.shrink_to_fit();
}

}  // namespace orna
