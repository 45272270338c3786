// Formats the program's own texts, which use C printf conversions ("%02d %s",
// "Error Code 0x%02X Received.", "%ul"). The format always comes from our string
// table; what the user typed is only ever an argument. Arguments are typed, so a
// mismatch between a format and its arguments gives a visible "?" instead of
// undefined behaviour.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace orna {

class FormatArg {
 public:
  FormatArg(int v) : value_(int64_t(v)) {}
  FormatArg(long v) : value_(int64_t(v)) {}
  FormatArg(long long v) : value_(int64_t(v)) {}
  FormatArg(unsigned v) : value_(uint64_t(v)) {}
  FormatArg(unsigned long v) : value_(uint64_t(v)) {}
  FormatArg(unsigned long long v) : value_(uint64_t(v)) {}
  FormatArg(const char* s) : value_(std::string_view(s)) {}
  FormatArg(std::string_view s) : value_(s) {}
  FormatArg(const std::string& s) : value_(std::string_view(s)) {}

  const std::variant<int64_t, uint64_t, std::string_view>& value() const { return value_; }

 private:
  std::variant<int64_t, uint64_t, std::string_view> value_;
};

// Supported: flags '-', '0', ' ', '+'; a width; a precision for strings;
// length modifiers h, l, ll (ignored: every integer is formatted from its value);
// conversions d i u x X c s and %%.
std::string FormatC(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace orna
