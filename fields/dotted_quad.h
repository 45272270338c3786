// Dotted IPv4 text to four bytes and back (basic parameters, e-mail servers).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orna {

// Exactly four parts separated by '.', each converting completely strtoul-style
// (blanks and a sign taken, an empty part is 0) to at most 255. Only the first 15
// characters are read, as the dialogs read them. Bytes converted before a failure
// may already stand in `out`: check into a scratch area.
bool ParseDottedQuad(std::string_view text, uint8_t out[4]);

// "%d.%d.%d.%d" of the four bytes in order.
std::string FormatDottedQuad(const uint8_t bytes[4]);

}  // namespace orna
