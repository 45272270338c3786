#include "common/c_number.h"

namespace orna {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

CConversion StrToUl(std::string_view text, int base) {
  CConversion r;
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < text.size() && DigitValue(text[i + 2]) < 16) {
    i += 2;
  }
  uint64_t acc = 0;
  size_t start = i;
  while (i < text.size() && DigitValue(text[i]) < base) {
    acc = acc * uint64_t(base) + uint64_t(DigitValue(text[i]));
    if (acc > 0xFFFFFFFFull) {
      r.overflow = true;
      acc = 0x100000000ull;  // keeps the flag; the value is clamped below
    }
    ++i;
  }
  if (i == start) {
    // "0x" with no hex digit after it: strtoul takes the "0" alone.
    return r;
  }
  r.anyDigits = true;
  r.end = i;
  uint32_t v = r.overflow ? 0xFFFFFFFFu : uint32_t(acc);
  r.value = negative && !r.overflow ? uint32_t(0u - v) : v;
  return r;
}

bool ConvertsCompletely(std::string_view text, int base, uint32_t& value) {
  CConversion c = StrToUl(text, base);
  if (!c.anyDigits) {
    // strtoul took nothing and leaves its end at the start: only an empty text is
    // then wholly converted. Blanks or a lone sign are not a number.
    if (!text.empty()) return false;
    value = 0;
    return true;
  }
  if (c.end != text.size()) return false;
  value = c.value;
  return true;
}

std::optional<int64_t> StrToLWhole(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  size_t start = i;
  int64_t acc = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (acc < (int64_t(1) << 40)) acc = acc * 10 + (text[i] - '0');
    ++i;
  }
  if (i == start) {
    // As with strtol, blanks or a sign without a digit are not taken at all.
    if (!text.empty()) return std::nullopt;
    return 0;
  }
  if (i != text.size()) return std::nullopt;
  // strtol clamps to the range of a 32-bit long.
  if (negative) acc = -acc;
  if (acc > 2147483647) acc = 2147483647;
  if (acc < -2147483648LL) acc = -2147483648LL;
  return acc;
}

std::optional<uint32_t> ReadDialogUnsigned(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return std::nullopt;
  uint64_t acc = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    acc = acc * 10 + uint64_t(text[i] - '0');
    if (acc > 0xFFFFFFFFull) return std::nullopt;
  }
  return uint32_t(acc);
}

}  // namespace orna
