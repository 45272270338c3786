#include "res/strings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace orna {
namespace {

struct Entry {
  int id;
  std::string_view text;
};

// res/string_list.h wraps every text in the mark Qt's translation tools look for.
// Here the mark makes a MarkedText, so a text added without it, or under another
// context, does not compile and cannot slip past the translators.
struct MarkedText {
  std::string_view text;
};

consteval MarkedText Mark(std::string_view context, std::string_view text) {
  if (context != kStringTableContext) throw "a table text is marked under the wrong context";
  return MarkedText{text};
}

consteval std::string_view TextOf(MarkedText marked) { return marked.text; }

#ifdef QT_TRANSLATE_NOOP
#error "the string table is plain C++: it defines its own QT_TRANSLATE_NOOP"
#endif
#define QT_TRANSLATE_NOOP(context, text) Mark(context, text)

constexpr Entry kTable[] = {
#define ORNA_STRING(id, name, text) {str::name, TextOf(text)},
#include "res/string_list.h"
#undef ORNA_STRING
#undef QT_TRANSLATE_NOOP
};

constexpr bool SortedById() {
  for (size_t i = 1; i < std::size(kTable); ++i)
    if (kTable[i - 1].id >= kTable[i].id) return false;
  return true;
}
static_assert(SortedById(), "the string table is looked up by binary search");

const Entry* Find(int id) {
  auto it =
      std::lower_bound(std::begin(kTable), std::end(kTable), id, [](const Entry& e, int key) { return e.id < key; });
  return it != std::end(kTable) && it->id == id ? &*it : nullptr;
}

// The texts in the user's language, in table order, then the unnumbered text.
struct TranslatedTable {
  std::vector<std::string> texts;
  std::string invalidEventMessage;
};

// Readers on any thread take the current table without a lock. A replaced table
// stays alive, since a caller may still hold a view into it; tables are replaced
// only when the user's language changes.
std::atomic<const TranslatedTable*> gTranslated{nullptr};
std::mutex gTranslatedMutex;
std::vector<std::unique_ptr<TranslatedTable>> gAllTranslated;

// Whether text[j..] is what format[i..] gives with some arguments. A conversion
// stands for any characters (for a number at least one).
bool MatchesFormat(std::string_view format, size_t i, std::string_view text, size_t j) {
  for (; i < format.size(); ++i, ++j) {
    if (format[i] != '%' || (i + 1 < format.size() && format[i + 1] == '%')) {
      if (format[i] == '%') ++i;
      if (j >= text.size() || text[j] != format[i]) return false;
      continue;
    }
    size_t end = i + 1;
    while (end < format.size() && std::string_view("-0 +#.123456789hl").find(format[end]) != std::string_view::npos)
      ++end;
    if (end >= format.size()) return false;
    const size_t least = format[end] == 's' ? 0 : 1;
    for (size_t k = j + least; k <= text.size(); ++k)
      if (MatchesFormat(format, end + 1, text, k)) return true;
    return false;
  }
  return j == text.size();
}

}  // namespace

bool IsTableText(std::string_view text) {
  for (const Entry& e : kTable)
    if (MatchesFormat(LoadString(e.id), 0, text, 0)) return true;
  return MatchesFormat(InvalidEventMessageFormat(), 0, text, 0);
}

std::string_view LoadString(int id) {
  const Entry* e = Find(id);
  if (!e) return std::string_view();
  if (const TranslatedTable* t = gTranslated.load(std::memory_order_acquire)) return t->texts[size_t(e - kTable)];
  return e->text;
}

std::string_view SourceString(int id) {
  const Entry* e = Find(id);
  return e ? e->text : std::string_view();
}

std::string_view InvalidEventMessageFormat() {
  if (const TranslatedTable* t = gTranslated.load(std::memory_order_acquire)) return t->invalidEventMessage;
  return kInvalidEventMessage;
}

void TranslateStringTable(const TextTranslation& translate) {
  auto table = std::make_unique<TranslatedTable>();
  table->texts.reserve(std::size(kTable));
  for (const Entry& e : kTable) table->texts.push_back(translate(e.text));
  table->invalidEventMessage = translate(kInvalidEventMessage);
  std::lock_guard<std::mutex> lock(gTranslatedMutex);
  gTranslated.store(table.get(), std::memory_order_release);
  gAllTranslated.push_back(std::move(table));
}

bool HasString(int id) { return Find(id) != nullptr; }

}  // namespace orna
