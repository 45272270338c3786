// Fixed-width, NUL-terminated single-byte text fields of the image records.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace orna {

// The text up to the first NUL, never past the field.
template <size_t N>
std::string GetText(const char (&field)[N]) {
  const void* nul = std::memchr(field, 0, N);
  size_t len = nul ? size_t(static_cast<const char*>(nul) - field) : N;
  return std::string(field, len);
}

// Writes the text and its NUL, cut to N - 1 characters. Bytes after the NUL
// are left as they were: they are not significant.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  size_t len = text.size() < N - 1 ? text.size() : N - 1;
  if (len) std::memcpy(field, text.data(), len);
  field[len] = 0;
}

template <size_t N>
bool TextEquals(const char (&field)[N], std::string_view text) {
  return GetText(field) == text;
}

template <size_t N>
bool TextEmpty(const char (&field)[N]) {
  return field[0] == 0;
}

}  // namespace orna
