// What a dialog's logic says of each of its typed fields while the user types:
// what the field allows (shown in its tooltip and told to screen readers) and
// whether its text passes now. Plain data, made by each dialog's logic.
#pragma once

#include <string>

namespace orna {

struct FieldCheck {
  int control = 0;
  std::string allowed;     // "0 to 63", "1 to 64 characters", ...: the range and unit
  bool ok = true;          // the text passes the check OK runs
  std::string characters;  // the only characters it may take; empty: any single byte
};

// Allowed characters of the usual kinds of field.
inline constexpr const char* kDigits = " 0123456789";
inline constexpr const char* kDottedQuadCharacters = " 0123456789.";
inline constexpr const char* kHexCharacters = "0123456789ABCDEFabcdef";

}  // namespace orna
