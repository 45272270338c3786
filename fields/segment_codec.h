// CONST segment data to and from the two text forms the user sees: hex pairs,
// and ASCII with bracketed names for control characters ("[CR]", "[SP]", "[DEL]").
// Pure functions on plain buffers: no allocation of the output, no messages, no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orna {

// Two upper-case hex digits per byte.
std::string FormatHexData(const uint8_t* data, size_t length);

// Writes the bytes to `out` (room for text.size() / 2 bytes) and returns their
// number; 0 when the text is not valid hex (and for the empty text).
int ParseHexData(std::string_view text, uint8_t* out);

// Writes the ASCII text and returns its length; -1 at a byte of 0x80 or above,
// with `text` holding what the bytes before it gave.
int FormatAsciiData(const uint8_t* data, size_t length, std::string& text);

// Writes the bytes to `out` (room for text.size() bytes) and returns their number;
// -1 when the text is invalid.
int ParseAsciiData(std::string_view text, uint8_t* out);

// `text` begins at a '['. Sets `byte` and returns the characters the form takes;
// -1 when no valid form begins there.
int ParseControlMnemonic(std::string_view text, uint8_t& byte);

}  // namespace orna
