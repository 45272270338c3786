/*
 * Converts between dotted IPv4 text and four bytes, cutting one part off the text at each dot.
 */
#include "fields/dotted_quad.h"

#include "common/c_format.h"
#include "common/c_number.h"

namespace orna {

bool ParseDottedQuad(std::string_view text, uint8_t out[4]) {
  std::string_view rest = text.substr(0, 15);
  for (int part = 0; part < 4; ++part) {
    std::string_view piece = rest;
    // The last part is all that remains: "1.2.3.4.5" leaves "4.5", which does not convert
    // completely and fails.
    if (part < 3) {
      size_t dot = rest.find('.');
      if (dot == std::string_view::npos) return false;
      piece = rest.substr(0, dot);
      rest = rest.substr(dot + 1);
    }
    uint32_t value = 0;
    if (!ConvertsCompletely(piece, 10, value) || value > 255) return false;
    out[part] = uint8_t(value);
  }
  return true;
}

std::string FormatDottedQuad(const uint8_t bytes[4]) {
  return FormatC("%d.%d.%d.%d", {int(bytes[0]), int(bytes[1]), int(bytes[2]), int(bytes[3])});
}

}  // namespace orna
