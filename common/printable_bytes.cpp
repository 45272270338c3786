/*
 * Copies text byte by byte, writing those outside each function's accepted set as four characters,
 * such as <1B>.
 */
#include "common/printable_bytes.h"

#include <cstdio>

namespace orna {

std::string PrintableBytes(const uint8_t* bytes, size_t count) {
  std::string text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    if (b >= 0x20 && b < 0x7F) {
      text += char(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      text += hex;
    }
  }
  return text;
}

std::string EscapeControls(std::string_view text, bool lineEnds) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Made unsigned first, since a signed char would fail the 0xA0 comparison.
    uint8_t b = uint8_t(text[i]);
    // A carriage return stays only right before a line feed; a lone one becomes <0D>.
    bool lineEnd = lineEnds && (b == '\n' || (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n'));
    if ((b >= 0x20 && b < 0x7F) || b >= 0xA0 || b == '\t' || lineEnd) {
      out += char(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      out += hex;
    }
  }
  return out;
}

}  // namespace orna
