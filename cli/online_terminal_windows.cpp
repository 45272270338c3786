// The terminal's side of an online command on Windows: Ctrl-C and Ctrl-Break come
// to a handler that the console runs on a thread of its own.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "cli/online_terminal.h"

namespace orna {
namespace {

std::atomic<Link*> watched{nullptr};
std::atomic<bool> interrupted{false};

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // One Ctrl-C cancels; a second one goes to the next handler, the system's,
  // which ends the program.
  if (interrupted.exchange(true)) return FALSE;
  if (Link* link = watched.load()) link->RequestCancel();
  return TRUE;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  interrupted = false;
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

InterruptGuard::~InterruptGuard() {
  ::SetConsoleCtrlHandler(OnControl, FALSE);
  watched.store(nullptr);
}

void InterruptGuard::Watch(Link& link) {
  watched.store(&link);
  if (interrupted) link.RequestCancel();
}

bool InterruptGuard::Interrupted() const { return interrupted; }

bool StandardErrorIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }
bool StandardInputIsTerminal() { return ::_isatty(::_fileno(stdin)) != 0; }

}  // namespace orna
