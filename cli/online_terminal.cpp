#include "cli/online_terminal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace orna {
namespace {

std::atomic<Link*> watched{nullptr};
volatile std::sig_atomic_t interrupted = 0;

static_assert(std::atomic<Link*>::is_always_lock_free, "read in a signal handler");

void OnInterrupt(int) {
  interrupted = 1;
  if (Link* link = watched.load()) link->RequestCancel();
}

void CatchInterrupt(bool on) {
  struct sigaction sa {};
  sa.sa_handler = on ? OnInterrupt : SIG_DFL;
  // One Ctrl-C cancels; the handler then steps aside so that a second one ends the
  // program. No SA_RESTART: a wait in the OS ends with the signal.
  sa.sa_flags = on ? SA_RESETHAND : 0;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

InterruptGuard::InterruptGuard() {
  interrupted = 0;
  CatchInterrupt(true);
}

InterruptGuard::~InterruptGuard() {
  CatchInterrupt(false);
  watched.store(nullptr);
}

void InterruptGuard::Watch(Link& link) {
  watched.store(&link);
  if (interrupted) link.RequestCancel();
}

bool InterruptGuard::Interrupted() const { return interrupted != 0; }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

}  // namespace orna
