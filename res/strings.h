// The numbered string table: every text the program shows in a message box, a
// caption or a list, exactly as the product has always shown it (typos included).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orna {

// The name of every id, made from res/string_list.h.
namespace str {
#define ORNA_STRING(id, name, text) inline constexpr int name = id;
#include "res/string_list.h"
#undef ORNA_STRING
}  // namespace str

// The text of an id, in the user's language once a translation was handed over
// (UTF-8); the empty text for an id the table does not hold.
std::string_view LoadString(int id);

// The table's own text of an id, never translated.
std::string_view SourceString(int id);

// Whether the table holds the id.
bool HasString(int id);

// Whether the text is one of the table's, its C conversions ("%s", "%02X") filled
// with anything: a text shown to the user that is not may not come from the table.
bool IsTableText(std::string_view text);

// Shown before a write when an enabled e-mail event names an unusable message.
// It has never had a number of its own.
inline constexpr std::string_view kInvalidEventMessage = "Invalid Event Message[%s]";

// kInvalidEventMessage in the user's language.
std::string_view InvalidEventMessageFormat();

// The context under which the table's texts are looked up in a translation.
inline constexpr const char* kStringTableContext = "StringTable";

// Hands over the table in the user's language: `translate` gets each source text
// and gives its translation in UTF-8 (the source text itself when it has none).
// Safe while other threads load texts.
using TextTranslation = std::function<std::string(std::string_view source)>;
void TranslateStringTable(const TextTranslation& translate);

}  // namespace orna
