/*
 * Gives a Windows program its arguments as UTF-8, sets its standard streams to binary, and ties
 * output streams that have no handle to the parent's console.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

#include "common/program_arguments.h"
#include "common/windows_text.h"

namespace orna {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // If the split fails, the C runtime's own arguments serve; with argc 0 the list is empty, as
  // argv + 1 would lie past the end.
  if (!wide) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  std::vector<std::string> words;
  for (int i = 1; i < count; ++i) words.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return words;
}

void UseBinaryStandardStreams() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  ::_setmode(::_fileno(stdin), _O_BINARY);
}

void AttachToParentConsole() {
  auto missing = [](DWORD which) {
    HANDLE h = ::GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE;
  };
  // Both are read before AttachConsole, which may itself fill in the standard handles.
  const bool noOut = missing(STD_OUTPUT_HANDLE), noErr = missing(STD_ERROR_HANDLE);
  if (!noOut && !noErr) return;  // redirected, or given by the parent: kept
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  FILE* ignored = nullptr;
  if (noOut) ::freopen_s(&ignored, "CONOUT$", "w", stdout);
  if (noErr) ::freopen_s(&ignored, "CONOUT$", "w", stderr);
}

}  // namespace orna
