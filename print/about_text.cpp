/*
 * Turns the version and date numbers into text through FormatC.
 */
#include "print/about_text.h"

#include "common/c_format.h"

namespace orna {

// Two digits are the least for the minor number, not the most: 2 and 120 give "2.120".
std::string FormatVersionText(unsigned major, unsigned minor) { return FormatC("%u.%02u", {major, minor}); }

std::string FormatReleaseDateText(unsigned year, unsigned month, unsigned day) {
  return FormatC("%u.%u.%u", {year, month, day});
}

}  // namespace orna
