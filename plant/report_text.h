// The escapes of the plant's reports. Their texts come from the list (UTF-8) and
// from the modules (any byte): JSON keeps UTF-8 as it is and writes the rest as
// \u escapes; XML and HTML escape their markup characters and drop what XML 1.0
// cannot carry, so that a name never becomes markup.
#pragma once

#include <string>
#include <string_view>

namespace orna {

// The text as a JSON string, quotes included. Bytes that are not UTF-8 are taken
// as Latin-1 characters (the module's texts are single bytes).
std::string JsonQuote(std::string_view text);

// The text as XML or HTML character data or attribute value (&, <, >, ", ').
std::string MarkupEscape(std::string_view text);

}  // namespace orna
