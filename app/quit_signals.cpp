#include "app/quit_signals.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#ifdef _WIN32
#include <windows.h>
#else
#include <QSocketNotifier>
#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace orna {

#ifdef _WIN32

namespace {
// The console's handler runs on a thread of its own and has no argument: the one
// receiver of this process is reached through this pointer (the handler is the
// process's by the system's design).
QObject* gReceiver = nullptr;
std::function<void()>* gQuit = nullptr;

BOOL WINAPI ConsoleEvent(DWORD type) {
  if (type != CTRL_CLOSE_EVENT && type != CTRL_LOGOFF_EVENT && type != CTRL_SHUTDOWN_EVENT) return FALSE;
  if (gReceiver && gQuit) QMetaObject::invokeMethod(gReceiver, [] { (*gQuit)(); }, Qt::QueuedConnection);
  // The process ends when this returns: the window's thread ends it first.
  Sleep(10000);
  return TRUE;
}
}  // namespace

struct QuitRequests::State {
  QObject receiver;
  std::function<void()> quit;
};

QuitRequests::QuitRequests(std::function<void()> quit) : state_(std::make_unique<State>()) {
  state_->quit = std::move(quit);
  gReceiver = &state_->receiver;
  gQuit = &state_->quit;
  SetConsoleCtrlHandler(ConsoleEvent, TRUE);
}

QuitRequests::~QuitRequests() {
  SetConsoleCtrlHandler(ConsoleEvent, FALSE);
  gReceiver = nullptr;
  gQuit = nullptr;
}

#else

namespace {
// A signal handler can only write to a descriptor: the write end of the pair, which
// the handler must find without an argument.
volatile int gWakeFd = -1;

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  if (gWakeFd >= 0) [[maybe_unused]] auto n = ::write(gWakeFd, &byte, 1);
  errno = saved;
}
}  // namespace

struct QuitRequests::State {
  int fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  std::function<void()> quit;
  struct sigaction previousTerm{}, previousHup{};
};

QuitRequests::QuitRequests(std::function<void()> quit) : state_(std::make_unique<State>()) {
  state_->quit = std::move(quit);
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, state_->fds) != 0) return;
  gWakeFd = state_->fds[1];
  state_->notifier = std::make_unique<QSocketNotifier>(state_->fds[0], QSocketNotifier::Read);
  QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [state = state_.get()] {
    char bytes[16];
    while (::read(state->fds[0], bytes, sizeof bytes) > 0) {
    }
    state->quit();
  });
  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &state_->previousTerm);
  ::sigaction(SIGHUP, &action, &state_->previousHup);
}

QuitRequests::~QuitRequests() {
  if (state_->fds[0] < 0) return;
  ::sigaction(SIGTERM, &state_->previousTerm, nullptr);
  ::sigaction(SIGHUP, &state_->previousHup, nullptr);
  gWakeFd = -1;
  state_->notifier.reset();
  ::close(state_->fds[0]);
  ::close(state_->fds[1]);
}

#endif

}  // namespace orna
