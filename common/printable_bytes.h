// Bytes as text for traces and logs: printable ASCII as itself, any other byte
// as <XX> in upper-case hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orna {

std::string PrintableBytes(const uint8_t* bytes, size_t count);

// Text from a file or a device, fit for a terminal or a list: the control bytes
// (below 0x20, 0x7F and 0x80..0x9F, which a terminal would act on) as <XX>, every
// other byte as it is; the tab, which only moves the cursor on, stays. With
// `lineEnds`, "\r\n" and "\n" stay too.
std::string EscapeControls(std::string_view text, bool lineEnds = false);

// A file's text on a terminal: EscapeControls, and each byte 0xA0..0xFF as the UTF-8
// of U+00A0..U+00FF, the character the JSON output gives it, never a raw byte that
// a UTF-8 terminal cannot show.
std::string TerminalText(std::string_view text, bool lineEnds = false);

// A path, an argument or a message on a terminal: a well-formed UTF-8 character from
// U+00A0 up stays as it is (a file name reads as itself), every control character
// and every other byte is shown as <XX>.
std::string TerminalPath(std::string_view text);

}  // namespace orna
