// The waker on Windows: a manual-reset event beside the flag, so that a port's
// overlapped read or a socket's network event and a Cancel end one wait together.
#include <winsock2.h>
// After winsock2.h, which must come first.
#include <windows.h>

#include "link/waker.h"

namespace orna {

static_assert(std::atomic<bool>::is_always_lock_free, "Notify runs in the console's control handler");

Waker::Waker() : event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Waker::~Waker() {
  if (event_) ::CloseHandle(event_);
}

void Waker::Notify() {
  notified_.store(true, std::memory_order_release);
  if (event_) ::SetEvent(event_);
}

void Waker::Consume() {
  if (event_) ::ResetEvent(event_);
}

void Waker::Reset() {
  notified_.store(false, std::memory_order_release);
  Consume();
}

namespace {

// What WaitForMultipleObjects takes: the milliseconds left, rounded up so that a
// wait never ends early.
DWORD RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return left.count() >= INFINITE ? INFINITE - 1 : DWORD(left.count());
}

}  // namespace

HandleWait WaitHandleOrWaker(void* handle, Waker* waker, std::chrono::steady_clock::time_point deadline) {
  HANDLE handles[2] = {handle, waker ? waker->Event() : nullptr};
  const DWORD count = handles[1] ? 2 : 1;
  for (;;) {
    const DWORD r = ::WaitForMultipleObjects(count, handles, FALSE, RemainingMs(deadline));
    if (r == WAIT_OBJECT_0) return HandleWait::READABLE;
    if (r == WAIT_TIMEOUT) return HandleWait::TIMED_OUT;
    if (r == WAIT_OBJECT_0 + 1) {
      // As the pipe on POSIX: a wake-up is taken once, the flag stays up.
      waker->Consume();
      if (waker->Notified()) return HandleWait::WOKEN;
      continue;  // a Reset raced the Notify
    }
    // WAIT_FAILED: a handle that cannot be waited on reads as readable, and the
    // read that follows says what is wrong.
    return HandleWait::READABLE;
  }
}

HandleWait WaitSocketOrWaker(uintptr_t socket, Waker* waker, std::chrono::steady_clock::time_point deadline) {
  WSAEVENT event = ::WSACreateEvent();
  if (event == WSA_INVALID_EVENT) return HandleWait::READABLE;
  HandleWait result = HandleWait::READABLE;
  if (::WSAEventSelect(SOCKET(socket), event, FD_READ | FD_CLOSE) == 0) {
    result = WaitHandleOrWaker(event, waker, deadline);
    // The socket goes back to plain non-blocking use; Qt's own reads follow.
    ::WSAEventSelect(SOCKET(socket), nullptr, 0);
  }
  ::WSACloseEvent(event);
  return result;
}

}  // namespace orna
