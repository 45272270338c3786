#include "print/about_text.h"

#include "common/c_format.h"

namespace orna {

std::string FormatReleaseDateText(unsigned year, unsigned month, unsigned day) {
  return FormatC("%u.%u.%u", {year, month, day});
}

}  // namespace orna
