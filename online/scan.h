// The slot scan: the parameter block of each slot read into a scratch model, so an
// engineer sees which slots hold which module and how each is set up. The project
// is never touched, and no slot's failure reaches the user as a message box: each
// read reports to a collecting port. What the read returns makes the slot's state;
// its first message is quoted in the slot's reason.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/loader_frames.h"
#include "model/records.h"
#include "online/context.h"
#include "online/read.h"

namespace orna {

// How a module in a slot is set up, as its parameter block says.
struct ScannedModule {
  ModuleKind kind = ORNA;
  uint8_t ipAddress[4] = {};
  uint8_t subnetMask[4] = {};
  uint16_t stationNo = 0;
  uint8_t hsLinkMode = 0;
  uint16_t media = 0;
};

// What the scan learnt of a slot.
enum class SlotState {
  MODULE,       // its parameter block was read
  EMPTY,        // the PLC refused to read it
  NO_ANSWER,    // nothing came in time
  UNREADABLE,   // something came that is not a parameter block
  NOT_SCANNED,  // the line was lost before the slot's read was done
};

struct SlotScan {
  int slot = 0;
  SlotState state = SlotState::NOT_SCANNED;
  std::optional<ScannedModule> module;  // with MODULE only
  std::string reason;                   // why there is no module, in words
};

struct ScanResult {
  // The slots scanned, in order; after a lost line the rest of the range too, as NOT_SCANNED.
  std::vector<SlotScan> scanned;
  bool cancelled = false;  // a Cancel ended the scan before its last slot
  bool lineLost = false;   // the line went away: nothing more was sent
};

// The label of a state in the list: "(empty)", "(no answer)", ...; empty for MODULE.
std::string SlotStateLabel(SlotState state);
// The state's word in the JSON output: "module", "empty", "no-answer", "unreadable", "not-scanned".
const char* SlotStateName(SlotState state);

// A range of slots "first-last" or a single "N", within 0..55.
struct SlotRange {
  int first = 0;
  int last = kSlotCount - 1;
};
std::optional<SlotRange> ParseSlotRange(const std::string& text);

// A message port that keeps the boxes instead of showing them: OK to every box,
// Yes to a question that has it.
class CollectingMessages final : public MessagePort {
 public:
  int Show(const MessageBoxRequest& box) override;
  const std::vector<std::string>& Texts() const { return texts_; }
  // The table id of each text; 0 for a text formed by its caller.
  const std::vector<int>& TextIds() const { return textIds_; }
  void Clear() {
    texts_.clear();
    textIds_.clear();
  }

 private:
  std::vector<std::string> texts_;
  std::vector<int> textIds_;
};

struct ScanOptions {
  uint32_t replyTimeoutMs = kReplyTimeoutMs;  // the wait for each slot's reply
  // Told of each slot as soon as it is done (the terminal's line per slot).
  std::function<void(const SlotScan&)> slotDone;
};

// What ended a slot's read without a module: the receive's failure, or the
// parameter block's refusal once it was received.
struct SlotReadEnd {
  bool received = false;               // the block came whole
  ReceiveFailure failure;              // why it did not
  BlockTake taken = BlockTake::TAKEN;  // the parser's refusal when it did
};

// What that makes of the slot, and why in words: the first box the read showed
// (`said`, empty for none) quoted in the reason.
struct SlotVerdict {
  SlotState state;
  std::string reason;
};
SlotVerdict ScanReason(const SlotReadEnd& end, const std::string& said, uint32_t replyTimeoutMs);

// Scans the slots of `range` on ctx's link, with one progress window over the whole
// scan (its rate the share of slots done). A Cancel (the window's, or the link's)
// ends it after the slot that runs; the slots done are kept. A lost line ends it at
// once: the slot whose read it cut short and the rest are NOT_SCANNED.
ScanResult ScanSlots(OnlineContext& ctx, SlotRange range, const ScanOptions& options = {});

// "a.b.c.d".
std::string DottedAddress(const uint8_t (&address)[4]);

// The columns of the scan's list, as the GUI and the terminal show them.
inline constexpr const char* kScanColumns[] = {"Slot",       "Module",       "IP Address", "Subnet Mask",
                                               "Station No", "HS Link Mode", "Media"};
// A slot's row under kScanColumns: a slot without a module has its number, its
// state's label and its reason.
std::vector<std::string> ScanRowTexts(const SlotScan& scan);

}  // namespace orna
