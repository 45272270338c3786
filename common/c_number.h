// Number conversions with the rules of the C library's strtoul / strtol,
// as the editor's dialogs apply them to typed text. None of them reads past
// the text or depends on the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orna {

struct CConversion {
  uint32_t value = 0;  // the converted value, as strtoul would return it (cut to 32 bits)
  size_t end = 0;      // index of the first character not taken
  bool anyDigits = false;
  bool overflow = false;  // the magnitude did not fit 32 bits (strtoul gives ULONG_MAX)
};

// strtoul (32-bit unsigned long) in base 10 or 16: leading white space, an optional
// sign, for base 16 an optional "0x"/"0X", then digits. A negative number wraps as
// strtoul does ("-1" gives 0xFFFFFFFF). Without digits nothing is taken (end 0).
CConversion StrToUl(std::string_view text, int base);

// True when the whole text converts, strtoul-style; an empty text converts to 0.
// That is the rule of the area remainder and the dotted-quad parts. Text without a
// digit (blanks, a lone sign) is refused, since strtoul takes none of it.
bool ConvertsCompletely(std::string_view text, int base, uint32_t& value);

// strtol-style signed conversion (32-bit long) of the whole text; an empty text
// counts as 0. Empty optional when something follows the digits or no digit is there.
std::optional<int64_t> StrToLWhole(std::string_view text);

// The dialog-integer reader of the platform: decimal digits only after optional
// leading blanks, not empty, at most 4294967295. No sign.
std::optional<uint32_t> ReadDialogUnsigned(std::string_view text);

}  // namespace orna
