#include "online/scan.h"

#include <algorithm>

#include "common/c_format.h"
#include "fields/module_fields.h"
#include "model/image.h"
#include "model/project.h"
#include "online/read.h"
#include "res/strings.h"

namespace orna {
namespace {

// The digit and length tests come before stoi, so it can neither throw nor overflow. "07" gives 7,
// while "", "+5" and "100" are refused, as is a number of kSlotCount or above.
std::optional<int> SlotNumber(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2) return std::nullopt;
  const int n = std::stoi(text);
  return n < kSlotCount ? std::optional<int>(n) : std::nullopt;
}

// Reads one slot's parameter block into a scratch model; the collected messages
// say why when there is none.
SlotScan ScanOne(OnlineContext& ctx, int slot, uint32_t replyTimeoutMs) {
  CollectingMessages collected;
  // Each slot's read talks to the collector and shows no progress window of its own.
  OnlineContext quiet{collected, ctx.owner, ctx.ticks, NoProgress(), ctx.link};
  ReadOptions options;
  options.kindFromBlock = true;
  options.replyTimeoutMs = replyTimeoutMs;
  SlotScan scan;
  scan.slot = slot;
  ProjectModel scratch;
  SlotReadEnd end;
  std::optional<ReceivedBlock> block =
      ReceiveBlock(quiet, ORNA, slot, AreaCode(PARA_BLOCK, 2), options, &end.failure);
  end.received = block.has_value();
  if (block) end.taken = TakeBlock(scratch, quiet, AreaCode(PARA_BLOCK, 2), *block, options);
  if (block && end.taken == BlockTake::TAKEN) {
    scan.state = SlotState::MODULE;
    ScannedModule module;
    module.kind = scratch.moduleKind;
    const BasicParams& p = scratch.basicParams;
    std::copy(std::begin(p.ipAddress), std::end(p.ipAddress), module.ipAddress);
    std::copy(std::begin(p.subnetMask), std::end(p.subnetMask), module.subnetMask);
    module.stationNo = p.stationNo;
    module.hsLinkMode = p.hsLinkMode;
    module.media = p.media;
    scan.module = module;
  } else {
    SlotVerdict verdict =
        ScanReason(end, collected.Texts().empty() ? std::string() : collected.Texts().front(), replyTimeoutMs);
    scan.state = verdict.state;
    scan.reason = std::move(verdict.reason);
  }
  return scan;
}

// Keeps a multi-line box text on one row. Each break character becomes its own space, so a CR LF
// pair leaves two.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

// "3-7" gives 3 to 7 and "5" gives 5 to 5. "7-3", "3-" and "-3" are refused, and so is "1-2-3",
// because the part after the first dash is "2-3", which is not all digits.
std::optional<SlotRange> ParseSlotRange(const std::string& text) {
  const size_t dash = text.find('-');
  std::optional<int> first = SlotNumber(text.substr(0, dash));
  std::optional<int> last = dash == std::string::npos ? first : SlotNumber(text.substr(dash + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  return SlotRange{*first, *last};
}

int CollectingMessages::Show(const MessageBoxRequest& box) {
  texts_.push_back(box.text);
  textIds_.push_back(box.textId);
  return UnattendedAnswer(box.style);
}

SlotVerdict ScanReason(const SlotReadEnd& end, const std::string& said, uint32_t replyTimeoutMs) {
  auto quoting = [line = OneLine(said)](SlotState state, int reasonId) {
    return SlotVerdict{state, FormatC(LoadString(reasonId), {line})};
  };
  if (end.received) {
    // The block came whole and its parser refused it.
    return end.taken == BlockTake::NOT_A_BLOCK ? quoting(SlotState::UNREADABLE, str::kScanNoParameterBlock)
                                               : quoting(SlotState::UNREADABLE, str::kScanReadFailed);
  }
  switch (end.failure.cause) {
    case ReceiveFailure::Cause::NOT_A_BLOCK:
      return quoting(SlotState::UNREADABLE, str::kScanNoParameterBlock);
    case ReceiveFailure::Cause::NO_MEMORY:
      return quoting(SlotState::UNREADABLE, str::kScanReadFailed);
    case ReceiveFailure::Cause::LINK:
      break;
  }
  switch (end.failure.link.code) {
    case LinkCode::TIMED_OUT:
      return {SlotState::NO_ANSWER, FormatC(LoadString(str::kScanNoAnswer), {replyTimeoutMs})};
    case LinkCode::REFUSED:
      return quoting(SlotState::EMPTY, str::kScanRefused);
    case LinkCode::BAD_REPLY:
      return quoting(SlotState::UNREADABLE, str::kScanReplyUnreadable);
    case LinkCode::LINE_LOST:
      return quoting(SlotState::NOT_SCANNED, str::kScanLineLost);
    case LinkCode::OK:
    case LinkCode::CANCELLED:
      return {SlotState::NO_ANSWER, std::string(LoadString(str::kScanEndedWithoutReply))};
    case LinkCode::OPEN_FAILED:
      break;
  }
  return quoting(SlotState::UNREADABLE, str::kScanReadFailed);
}

std::string SlotStateLabel(SlotState state) {
  switch (state) {
    case SlotState::MODULE:
      return {};
    case SlotState::EMPTY:
      return std::string(LoadString(str::kEmptySlot));
    case SlotState::NO_ANSWER:
      return std::string(LoadString(str::kSlotNoAnswer));
    case SlotState::UNREADABLE:
      return std::string(LoadString(str::kSlotUnreadable));
    case SlotState::NOT_SCANNED:
      break;
  }
  return std::string(LoadString(str::kSlotNotScanned));
}

const char* SlotStateName(SlotState state) {
  switch (state) {
    case SlotState::MODULE:
      return "module";
    case SlotState::EMPTY:
      return "empty";
    case SlotState::NO_ANSWER:
      return "no-answer";
    case SlotState::UNREADABLE:
      return "unreadable";
    case SlotState::NOT_SCANNED:
      break;
  }
  return "not-scanned";
}

ScanResult ScanSlots(OnlineContext& ctx, SlotRange range, const ScanOptions& options) {
  ScanResult result;
  ctx.progress.Open(ctx.owner, LoadString(str::kScanSlots), LoadString(str::kScanStatus));
  const int total = range.last - range.first + 1;
  for (int slot = range.first; slot <= range.last; ++slot) {
    if (ctx.CancelRequested()) {
      result.cancelled = true;
      break;
    }
    result.scanned.push_back(ScanOne(ctx, slot, options.replyTimeoutMs));
    // A lost line answers no slot: the one it cut short and the rest are not known.
    if (ctx.link != nullptr && ctx.link->Lost()) {
      const std::string reason = FormatC(LoadString(str::kScanLineLost), {OneLine(ctx.link->LostLineText())});
      SlotScan& cut = result.scanned.back();
      if (!cut.module) cut = {slot, SlotState::NOT_SCANNED, {}, reason};
      for (int rest = slot + 1; rest <= range.last; ++rest)
        result.scanned.push_back({rest, SlotState::NOT_SCANNED, {}, reason});
      result.lineLost = true;
      if (options.slotDone)
        for (size_t i = size_t(slot - range.first); i < result.scanned.size(); ++i) options.slotDone(result.scanned[i]);
      break;
    }
    // A Cancel during the slot's read cut it short: an empty slot is then not known to be empty.
    if (ctx.CancelRequested()) {
      if (!result.scanned.back().module) result.scanned.pop_back();
      result.cancelled = true;
      break;
    }
    if (options.slotDone) options.slotDone(result.scanned.back());
    ctx.progress.SetRate(std::to_string((slot - range.first + 1) * 100 / total));
  }
  ctx.progress.Close();
  return result;
}

std::string DottedAddress(const uint8_t (&address)[4]) {
  return FormatC("%d.%d.%d.%d", {int(address[0]), int(address[1]), int(address[2]), int(address[3])});
}

std::vector<std::string> ScanRowTexts(const SlotScan& scan) {
  std::vector<std::string> row{std::to_string(scan.slot)};
  if (!scan.module) {
    row.push_back(SlotStateLabel(scan.state));
    row.push_back(scan.reason);
    row.resize(std::size(kScanColumns));
    return row;
  }
  const ScannedModule& m = *scan.module;
  row.push_back(ModuleKindText(m.kind));
  row.push_back(DottedAddress(m.ipAddress));
  row.push_back(DottedAddress(m.subnetMask));
  row.push_back(std::to_string(m.stationNo));
  // Only the fast module has an HS link mode.
  row.push_back(m.kind == VORNA ? HsLinkModeText(m.hsLinkMode) : "-");
  row.push_back(MediaText(m.kind, m.media));
  return row;
}

}  // namespace orna
