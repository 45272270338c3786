#include <windows.h>

#include "common/run_instead.h"
#include "common/windows_text.h"

namespace orna {
namespace {

// One argument as the C runtime's parser reads it back: quoted when it holds a
// space, a tab or a quote; a quote and the backslashes before it escaped.
void AppendQuoted(std::wstring& line, const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += word;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

int RunInstead(const std::filesystem::path& program, const std::vector<std::string>& words, std::string& error) {
  std::wstring line;
  for (const std::string& w : words) {
    if (!line.empty()) line += L' ';
    AppendQuoted(line, WideFromUtf8(w));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The standard handles are inherited as they are; a Ctrl-C reaches both programs,
  // and this one leaves it to the other.
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
    error = SystemErrorText(::GetLastError());
    return -1;
  }
  ::CloseHandle(process.hThread);
  ::SetConsoleCtrlHandler(nullptr, TRUE);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hProcess);
  return int(status);
}

}  // namespace orna
