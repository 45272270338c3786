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

std::string TerminalText(std::string_view text, bool lineEnds) {
  const std::string escaped = EscapeControls(text, lineEnds);
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    const uint8_t b = uint8_t(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += char(0xC0 | (b >> 6));
      out += char(0x80 | (b & 0x3F));
    }
  }
  return out;
}

namespace {

// The length of the well-formed UTF-8 character at text[i] (shortest form, no
// surrogate, at most U+10FFFF), 0 when there is none.
size_t Utf8Length(std::string_view text, size_t i, uint32_t& code) {
  const uint8_t lead = uint8_t(text[i]);
  size_t length = 0;
  uint32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const uint8_t b = uint8_t(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3Fu);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string TerminalPath(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = uint8_t(text[i]);
    uint32_t code = 0;
    const size_t length = b >= 0x80 ? Utf8Length(text, i, code) : 0;
    if ((b >= 0x20 && b < 0x7F) || b == '\t') {
      out += char(b);
      ++i;
    } else if (length > 0 && code >= 0xA0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      out += hex;
      ++i;
    }
  }
  return out;
}

}  // namespace orna
