// The memory dump of the module of a slot (dialog 1800): up to 384 bytes from a
// start address in requests of 48 bytes, shown as 24 lines of 16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/context.h"

namespace orna {

inline constexpr uint32_t kPageBytes = 384;
inline constexpr uint32_t kMemoryRequestBytes = 48;
// The request carries four hex digits: the module's memory ends at FFFF.
inline constexpr uint32_t kMaxMemoryAddress = 0xFFFF;

std::string MemoryReadBody(int32_t slot, uint32_t address);

// Reads one page. The dump text when it was read (empty when the module had no
// data); nullopt after a reported failure, the dump box then keeps what it had.
std::optional<std::string> ReadMemoryPage(OnlineContext& ctx, int32_t slot, uint32_t start);
// The same page as the bytes read, for views that draw it themselves.
std::optional<std::vector<uint8_t>> ReadMemoryBytes(OnlineContext& ctx, int32_t slot, uint32_t start);

// Lines of 16 bytes: "0x%08lX  |  16 x %02X  |  text", each ending with CR LF.
std::string FormatDump(uint32_t start, size_t count, const uint8_t* bytes);

enum class MemoryButton { READ, PREVIOUS, NEXT };

// The address rules of the three buttons. nullopt: the button does nothing (no slot,
// empty or non-hex text). For PREVIOUS/NEXT the text is replaced by the new address
// ("%lX"). The result is even.
std::optional<uint32_t> MemoryButtonAddress(MemoryButton button, int slot, std::string& addressText);

// A button press: the address rules, then the page. 0 when `dump` was replaced; -1
// when nothing happened or the read failed (reported; `dump` kept). An address
// beyond FFFF is refused with a message.
int PressMemoryButton(MemoryButton button, int slot, std::string& addressText, OnlineContext& ctx, std::string& dump);

}  // namespace orna
