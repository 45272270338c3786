// UTF-8, as the rest of the program speaks it, to and from the wide text the
// Windows API takes; and the system's words for an error code.
#pragma once

#include <string>
#include <string_view>

namespace orna {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// FormatMessage's text for a GetLastError code, without the final full stop.
std::string SystemErrorText(unsigned long error);

}  // namespace orna
