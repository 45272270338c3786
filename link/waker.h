// Ends a wait on the line from another thread or a signal handler: a flag and a
// pipe that the channel's wait watches next to the device.
#pragma once

#include <atomic>
#include <chrono>

namespace orna {

class Waker {
 public:
  Waker();
  ~Waker();
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;

  // Async-signal-safe: sets the flag and wakes a wait in progress (or the next one).
  void Notify();
  bool Notified() const { return notified_.load(std::memory_order_acquire); }
  // Lowers the flag and empties the pipe.
  void Reset();
  // The read end a poll can watch; -1 when the pipe could not be made (and on Windows).
  int Fd() const { return fds_[0]; }
  // Takes the pending wake-ups out of the pipe; the flag stays as it is.
  void Consume();

 private:
  std::atomic<bool> notified_{false};
  int fds_[2] = {-1, -1};
};

#ifndef _WIN32
enum class HandleWait { READABLE, WOKEN, TIMED_OUT };

// Blocks in poll until `fd` has something (bytes, or the other end gone), `waker`
// (nullptr for none) is notified or `deadline` passes. A signal that notified the
// waker ends the wait; any other is ignored.
HandleWait WaitHandleOrWaker(int fd, Waker* waker, std::chrono::steady_clock::time_point deadline);
#endif

}  // namespace orna
