/*
 * Expands printf-style formats from typed arguments. FormatC walks the format once, reads flags,
 * width and precision, and takes the next argument for each conversion but %%; Digits writes the
 * number and Pad brings it to its width. A missing or mismatched argument shows as "?", and
 * surplus arguments are ignored.
 */
#include "common/c_format.h"

#include <vector>

namespace orna {
namespace {

// A body longer than the width is never cut. Left alignment wins over zero fill, and zeros go in
// after the sign: "-5" at width 4 becomes "-005".
std::string Pad(std::string body, size_t width, bool left, char fill, bool numeric) {
  if (body.size() >= width) return body;
  size_t n = width - body.size();
  if (left) return body + std::string(n, ' ');
  if (fill == '0' && numeric) {
    size_t signLen = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    return body.substr(0, signLen) + std::string(n, '0') + body.substr(signLen);
  }
  return std::string(n, ' ') + body;
}

std::string Digits(uint64_t v, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  // The loop runs at least once, so 0 gives "0" and not an empty text.
  do {
    out.insert(out.begin(), set[v % base]);
    v /= base;
  } while (v != 0);
  return out;
}

}  // namespace

std::string FormatC(std::string_view format, std::initializer_list<FormatArg> args) {
  std::vector<const FormatArg*> list;
  for (const FormatArg& a : args) list.push_back(&a);
  size_t next = 0;
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    size_t j = i + 1;
    bool left = false, plus = false, space = false;
    char fill = ' ';
    for (; j < format.size(); ++j) {
      if (format[j] == '-')
        left = true;
      else if (format[j] == '0')
        fill = '0';
      else if (format[j] == '+')
        plus = true;
      else if (format[j] == ' ')
        space = true;
      else
        break;
    }
    size_t width = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') width = width * 10 + size_t(format[j++] - '0');
    bool hasPrecision = false;
    size_t precision = 0;
    if (j < format.size() && format[j] == '.') {
      hasPrecision = true;
      ++j;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9')
        precision = precision * 10 + size_t(format[j++] - '0');
    }
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
    // The format ended inside a conversion: the rest is copied from its '%', so "50%" stays "50%".
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    char conv = format[j];
    // Moves the outer loop onto the conversion letter before any `continue`, so parsing resumes
    // just after it.
    i = j;
    if (conv == '%') {
      out += '%';
      continue;
    }
    if (next >= list.size()) {
      out += '?';
      continue;
    }
    // The argument is used up even when its type does not fit, which keeps the later ones in step.
    const auto& v = list[next++]->value();
    if (conv == 's') {
      const std::string_view* s = std::get_if<std::string_view>(&v);
      if (!s) {
        out += '?';
        continue;
      }
      std::string body(hasPrecision && precision < s->size() ? s->substr(0, precision) : *s);
      out += Pad(body, width, left, ' ', false);
      continue;
    }
    if (std::holds_alternative<std::string_view>(v)) {
      out += '?';
      continue;
    }
    int64_t sv = std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : int64_t(std::get<uint64_t>(v));
    uint64_t uv = std::holds_alternative<uint64_t>(v) ? std::get<uint64_t>(v) : uint64_t(std::get<int64_t>(v));
    std::string body;
    switch (conv) {
      case 'd':
      case 'i':
        // The magnitude is formed in unsigned arithmetic, since negating the lowest int64_t would
        // overflow.
        body = sv < 0 ? "-" + Digits(uint64_t(0) - uint64_t(sv), 10, false)
                      : std::string(plus    ? "+"
                                    : space ? " "
                                            : "") +
                            Digits(uint64_t(sv), 10, false);
        break;
      case 'u':
        // Cut to 32 bits, so an int of -1 prints as 4294967295.
        body = Digits(uv & 0xFFFFFFFFull, 10, false);
        break;
      case 'x':
        body = Digits(uv & 0xFFFFFFFFull, 16, false);
        break;
      case 'X':
        body = Digits(uv & 0xFFFFFFFFull, 16, true);
        break;
      case 'c':
        body = std::string(1, char(uv & 0xFF));
        break;
      default:
        out += '?';
        continue;
    }
    // A character is not numeric, so the '0' flag pads it with spaces.
    out += Pad(body, width, left, fill, conv != 'c');
  }
  return out;
}

}  // namespace orna
