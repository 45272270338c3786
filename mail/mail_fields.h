// Small helpers for the e-mail text fields: names are stored between quotation
// marks, addresses between angle brackets, and dialogs read a field only up to
// a fixed number of characters.
#pragma once

#include <string>
#include <string_view>

namespace orna {

inline constexpr int kWrappedTextMax = 61;  // a name or address inside its quotes or brackets

// The first `max` characters of the text, as a dialog reads its field.
inline std::string_view ReadField(std::string_view text, size_t max) { return text.substr(0, max); }

// The stored text without its enclosing characters. A text that lacks them
// (only a foreign file can hold one) is shown whole, so that nothing is lost.
inline std::string Unwrap(std::string_view stored, char open, char close) {
  if (stored.size() >= 2 && stored.front() == open && stored.back() == close)
    return std::string(stored.substr(1, stored.size() - 2));
  return std::string(stored);
}

// The stored form: the first 61 characters between the enclosing characters.
inline std::string Wrap(std::string_view text, char open, char close) {
  std::string s(1, open);
  s += ReadField(text, kWrappedTextMax);
  s += close;
  return s;
}

}  // namespace orna
