#include "common/c_format.h"

#include <optional>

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

// One conversion of a format: "%-08.3lx" and the like.
struct Conversion {
  bool left = false, plus = false, space = false;
  char fill = ' ';
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
  char letter = 0;  // d i u x X c s %, or any other letter, which gives "?"
  size_t end = 0;   // the index of the letter
};

size_t ReadNumber(std::string_view format, size_t& j) {
  size_t n = 0;
  while (j < format.size() && format[j] >= '0' && format[j] <= '9') n = n * 10 + size_t(format[j++] - '0');
  return n;
}

// The conversion whose '%' is at format[start]; nullopt when the format ends inside it.
std::optional<Conversion> ParseConversion(std::string_view format, size_t start) {
  Conversion c;
  size_t j = start + 1;
  for (; j < format.size(); ++j) {
    if (format[j] == '-')
      c.left = true;
    else if (format[j] == '0')
      c.fill = '0';
    else if (format[j] == '+')
      c.plus = true;
    else if (format[j] == ' ')
      c.space = true;
    else
      break;
  }
  c.width = ReadNumber(format, j);
  if (j < format.size() && format[j] == '.') {
    c.hasPrecision = true;
    ++j;
    c.precision = ReadNumber(format, j);
  }
  while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
  if (j >= format.size()) return std::nullopt;
  c.letter = format[j];
  c.end = j;
  return c;
}

// The text of one argument under its conversion; "?" when they do not fit together.
std::string Convert(const Conversion& c, const FormatArg& arg) {
  const auto& v = arg.value();
  if (c.letter == 's') {
    const std::string_view* s = std::get_if<std::string_view>(&v);
    if (!s) return "?";
    std::string body(c.hasPrecision && c.precision < s->size() ? s->substr(0, c.precision) : *s);
    return Pad(body, c.width, c.left, ' ', false);
  }
  if (std::holds_alternative<std::string_view>(v)) return "?";
  int64_t sv = std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : int64_t(std::get<uint64_t>(v));
  uint64_t uv = std::holds_alternative<uint64_t>(v) ? std::get<uint64_t>(v) : uint64_t(std::get<int64_t>(v));
  std::string body;
  switch (c.letter) {
    case 'd':
    case 'i':
      body = sv < 0 ? "-" + Digits(uint64_t(0) - uint64_t(sv), 10, false)
                    : std::string(c.plus    ? "+"
                                  : c.space ? " "
                                            : "") +
                          Digits(uint64_t(sv), 10, false);
      break;
    case 'u':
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
      return "?";
  }
  return Pad(body, c.width, c.left, c.fill, c.letter != 'c');
}

}  // namespace

std::string FormatC(std::string_view format, std::initializer_list<FormatArg> args) {
  const FormatArg* next = args.begin();
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    const std::optional<Conversion> c = ParseConversion(format, i);
    if (!c) {
      out.append(format.substr(i));
      break;
    }
    i = c->end;
    if (c->letter == '%')
      out += '%';
    else if (next == args.end())
      out += '?';
    else
      out += Convert(*c, *next++);
  }
  return out;
}

}  // namespace orna
