/*
 * Asks Windows for the running executable's path, growing the buffer until it fits.
 */
#include <windows.h>

#include <string>

#include "common/program_path.h"

namespace orna {

std::filesystem::path RunningProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (n == 0) return {};
    // n equal to the size means the path was cut: 260 of 260 retries with 520.
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return {};  // longer than any path Windows has
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace orna
