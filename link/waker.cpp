#include "link/waker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace orna {

static_assert(std::atomic<bool>::is_always_lock_free, "Notify runs in a signal handler");

Waker::Waker() {
  // Non-blocking at both ends: Notify cannot hang on a full pipe, and Consume stops at an empty
  // one.
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
}

Waker::~Waker() {
  for (int fd : fds_)
    if (fd >= 0) ::close(fd);
}

void Waker::Notify() {
  notified_.store(true, std::memory_order_release);
  if (fds_[1] >= 0) {
    const char one = 1;
    // A full pipe already holds a wake-up: losing this one changes nothing.
    (void)!::write(fds_[1], &one, 1);
  }
}

void Waker::Consume() {
  if (fds_[0] < 0) return;
  char sink[64];
  while (::read(fds_[0], sink, sizeof sink) > 0) {
  }
}

void Waker::Reset() {
  notified_.store(false, std::memory_order_release);
  Consume();
}

namespace {

// What the poll takes: the time left, to the microsecond (a line's bytes come a
// few hundred microseconds apart), never below zero.
timespec Remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
  const long long us = left.count() <= 0 ? 0 : left.count();
  return timespec{time_t(us / 1'000'000), long(us % 1'000'000) * 1000};
}

HandleWait PollHandleOrWaker(int fd, short events, Waker* waker, std::chrono::steady_clock::time_point deadline) {
  pollfd p[2] = {{fd, events, 0}, {waker ? waker->Fd() : -1, POLLIN, 0}};
  for (;;) {
    const timespec left = Remaining(deadline);
    int r = ::ppoll(p, 2, &left, nullptr);
    if (r < 0 && errno == EINTR) {
      if (waker && waker->Notified()) return HandleWait::WOKEN;
      continue;
    }
    if (r <= 0) return HandleWait::TIMED_OUT;
    if (p[1].revents & POLLIN) {
      waker->Consume();
      return HandleWait::WOKEN;
    }
    return HandleWait::READABLE;
  }
}

}  // namespace

HandleWait WaitHandleOrWaker(int fd, Waker* waker, std::chrono::steady_clock::time_point deadline) {
  return PollHandleOrWaker(fd, POLLIN, waker, deadline);
}

// The system wakes a poll only for the events it asks for (and for a hang-up or an
// error): without POLLIN, arriving bytes leave it asleep.
HandleWait SleepUnlessGoneOrWoken(int fd, short goneEvents, Waker* waker,
                                  std::chrono::steady_clock::time_point deadline) {
  return PollHandleOrWaker(fd, goneEvents, waker, deadline);
}

}  // namespace orna
