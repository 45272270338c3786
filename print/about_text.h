// The two texts of the About box.
#pragma once

#include <string>

namespace orna {

// "%u.%02u": 2 and 5 give "2.05".
std::string FormatVersionText(unsigned major, unsigned minor);

// "%u.%u.%u" of year, month and day, without leading zeros.
std::string FormatReleaseDateText(unsigned year, unsigned month, unsigned day);

}  // namespace orna
