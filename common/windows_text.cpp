/*
 * Converts text between UTF-8 and UTF-16 and words system error codes. Each conversion calls the
 * API twice: once for the length, then to fill a string of that size.
 */
#include "common/windows_text.h"

#include <windows.h>

namespace orna {

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  // With an explicit length the text needs no NUL, and n counts none.
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(size_t(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string SystemErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n > 0 && text ? Utf8FromWide(std::wstring_view(text, n)) : std::string();
  // FormatMessageW allocated this buffer, so it is freed here, after the copy.
  if (text) ::LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  // A code with no system text, or one trimmed to nothing, still gives a message that names the
  // number.
  return out.empty() ? "system error " + std::to_string(error) : out;
}

}  // namespace orna
