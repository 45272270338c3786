#include "app/crash_report.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: dbghelp.h and shlobj.h need its types.
#include <dbghelp.h>
#include <shlobj.h>

#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace orna {
namespace {

// The handler runs in a broken process: everything it needs is made beforehand,
// in fixed buffers, and it calls the system only. One handler per process, as
// the system keeps one.
struct CrashFolders {
  wchar_t parent[MAX_PATH];   // %LOCALAPPDATA%\orna-editor
  wchar_t crashes[MAX_PATH];  // ...\crashes
};
CrashFolders folders{};

// The editor keeps its unsaved edits in a recovery file beside the crashes folder
// as each change is made (app/recovery_file.h); the next start offers it.
constexpr const wchar_t* kUnsavedEditsKept =
    L"Unsaved edits are kept in a recovery file as each change is made: "
    L"Orna Editor offers to restore them when it starts again.";

LONG WINAPI WriteMinidump(EXCEPTION_POINTERS* exception) {
  if (folders.crashes[0] == L'\0') return EXCEPTION_CONTINUE_SEARCH;
  ::CreateDirectoryW(folders.parent, nullptr);
  ::CreateDirectoryW(folders.crashes, nullptr);
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  wchar_t path[MAX_PATH + 64];
  std::swprintf(path, sizeof path / sizeof *path, L"%ls\\orna-editor-%04u%02u%02u-%02u%02u%02u-%lu.dmp",
                folders.crashes, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
                ::GetCurrentProcessId());
  HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = false;
  if (file != INVALID_HANDLE_VALUE) {
    MINIDUMP_EXCEPTION_INFORMATION info{::GetCurrentThreadId(), exception, FALSE};
    written = ::MiniDumpWriteDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file,
                                  MINIDUMP_TYPE(MiniDumpWithIndirectlyReferencedMemory | MiniDumpScanMemory), &info,
                                  nullptr, nullptr) != FALSE;
    ::CloseHandle(file);
    if (!written) ::DeleteFileW(path);
  }
  wchar_t text[2 * MAX_PATH + 768];
  if (written)
    std::swprintf(text, sizeof text / sizeof *text,
                  L"Orna Editor stopped because of an internal error.\n\n"
                  L"A crash report was written to\n%ls\n\n"
                  L"Please send this file to the Orna Editor developers (orna-editor@example.org) "
                  L"with a few words on what you were doing.\n\n%ls",
                  path, kUnsavedEditsKept);
  else
    std::swprintf(text, sizeof text / sizeof *text,
                  L"Orna Editor stopped because of an internal error.\n\n"
                  L"No crash report could be written into\n%ls\n\n%ls",
                  folders.crashes, kUnsavedEditsKept);
  ::MessageBoxW(nullptr, text, L"Orna Editor: crash report", MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void InstallCrashReport() {
  PWSTR local = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local) == S_OK && local) {
    std::swprintf(folders.parent, MAX_PATH, L"%ls\\orna-editor", local);
    std::swprintf(folders.crashes, MAX_PATH, L"%ls\\orna-editor\\crashes", local);
  }
  ::CoTaskMemFree(local);
  ::SetUnhandledExceptionFilter(WriteMinidump);
}

void CrashIfATestAsks() {
  const char* crash = std::getenv("ORNA_TEST_CRASH");
  if (!crash || std::strcmp(crash, "1") != 0) return;
  QTimer::singleShot(0, [] { ::RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr); });
}

}  // namespace orna

#else

namespace orna {

void InstallCrashReport() {}
void CrashIfATestAsks() {}

}  // namespace orna

#endif
