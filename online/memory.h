// The memory dump of the module of a slot (dialog 1800): up to 384 bytes from a
// start address in requests of 48 bytes, shown as 24 lines of 16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/context.h"
#include "online/memory_view.h"

namespace orna {

inline constexpr uint32_t kPageBytes = 384;
inline constexpr uint32_t kMemoryRequestBytes = 48;
// The request carries four hex digits: the module's memory ends at FFFF.
inline constexpr uint32_t kMaxMemoryAddress = 0xFFFF;

std::string MemoryReadBody(int32_t slot, uint32_t address);

// The address each request of a page asks for. A request gives 48 bytes from its
// address, and a module may refuse one that would cross FFFF: near the end a page
// asks from where the last 48 bytes begin.
uint32_t MemoryRequestAddress(uint32_t address);

// One page as the module gave it.
struct MemoryPage {
  uint32_t start = 0;
  std::vector<uint8_t> bytes;  // from start; never past FFFF
  // The module had no data from start + bytes.size() on, before the page was whole.
  bool stoppedEarly = false;
  // One flag a byte: 1 where the reply that brought it had a wrong check byte. Such
  // bytes are shown, marked, since they may not be what the memory holds.
  std::vector<uint8_t> unsure;
  // Whether any of `count` bytes from `offset` is unsure.
  bool Unsure(size_t offset, size_t count) const;
  bool AnyUnsure() const { return Unsure(0, unsure.size()); }
};


// The bytes a whole page from `start` holds: 384, fewer near FFFF.
uint32_t PageLength(uint32_t start);

// Reads one page. nullopt after a reported failure or a Cancel; an address beyond
// FFFF is refused with a message.
std::optional<MemoryPage> ReadMemoryPage(OnlineContext& ctx, int32_t slot, uint32_t start);

// One line of the dump, without its line end: "0x%08lX  |  16 x %02X  |  text". A
// line of fewer than 16 bytes keeps its text column in place.
std::string DumpLine(uint32_t address, const uint8_t* bytes, size_t count);
// Whole lines of 16 bytes, each ending with CR LF.
std::string FormatDump(uint32_t start, size_t count, const uint8_t* bytes);

enum class MemoryButton { READ, PREVIOUS, NEXT };

// The address rules of the three buttons. nullopt: the button does nothing (no slot,
// empty or non-hex text). For PREVIOUS/NEXT the text is replaced by the new address
// ("%lX"). The result is even.
std::optional<uint32_t> MemoryButtonAddress(MemoryButton button, int slot, std::string& addressText);

// What a button of the dialog does: the address rules, then the page as the dump
// text. DONE when `dump` was replaced; FAILED when nothing happened or the read
// failed (told; `dump` kept).
[[nodiscard]] OperationResult ReadMemoryPageText(MemoryButton button, int slot, std::string& addressText, OnlineContext& ctx, std::string& dump);

}  // namespace orna
