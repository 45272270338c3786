// Paths travel through the logic as UTF-8 text, as the views hand them over.
// Windows reads a plain char path in its ANSI code page instead, so every use of
// such a text as a path goes through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orna {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace orna
