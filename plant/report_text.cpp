#include "plant/report_text.h"

#include <cstdint>

namespace orna {
namespace {

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t at) {
  unsigned char c = static_cast<unsigned char>(s[at]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 && c >= 0xC2 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || at + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// The text as UTF-8: sequences kept, any other byte as the Latin-1 character.
template <typename Emit>
void EachCharacter(std::string_view s, Emit emit) {
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8Length(s, i);
    if (n == 0) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      char latin[2] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
      emit(std::string_view(latin, 2), uint32_t(c));
      ++i;
      continue;
    }
    emit(s.substr(i, n), n == 1 ? uint32_t(static_cast<unsigned char>(s[i])) : 0x80u);
    i += n;
  }
}

}  // namespace

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  EachCharacter(text, [&](std::string_view piece, uint32_t code) {
    static const char digits[] = "0123456789abcdef";
    if (code == '"' || code == '\\') {
      out += '\\';
      out += char(code);
    } else if (code == '\n') {
      out += "\\n";
    } else if (code < 0x20 || code == 0x7F) {
      out += "\\u00";
      out += digits[code >> 4];
      out += digits[code & 0xF];
    } else {
      out += piece;
    }
  });
  return out + "\"";
}

std::string MarkupEscape(std::string_view text) {
  std::string out;
  EachCharacter(text, [&](std::string_view piece, uint32_t code) {
    switch (code) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\t':
      case '\n':
        out += piece;
        break;
      default:
        // XML 1.0 has no place for the other control characters, escaped or not.
        if (code < 0x20 || code == 0x7F)
          out += ' ';
        else
          out += piece;
    }
  });
  return out;
}

}  // namespace orna
