// The release date of the About box.
#pragma once

#include <string>

namespace orna {

// "%u.%u.%u" of year, month and day, without leading zeros.
std::string FormatReleaseDateText(unsigned year, unsigned month, unsigned day);

}  // namespace orna
