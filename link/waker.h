// Ends a wait on the line from another thread or a signal handler: a flag and a
// pipe (on Windows an event) that the channel's wait watches next to the device.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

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
#ifdef _WIN32
  // The manual-reset event a WaitForMultipleObjects can watch; nullptr when it could not be made.
  void* Event() const { return event_; }
#else
  // The read end a poll can watch; -1 when the pipe could not be made.
  int Fd() const { return fds_[0]; }
#endif
  // Takes the pending wake-ups out of the pipe; the flag stays as it is.
  void Consume();

 private:
  std::atomic<bool> notified_{false};
#ifdef _WIN32
  void* event_ = nullptr;
#else
  int fds_[2] = {-1, -1};
#endif
};

enum class HandleWait { READABLE, WOKEN, TIMED_OUT };

#ifdef _WIN32
// Blocks in WaitForMultipleObjects until the waitable `handle` (an overlapped
// operation's event, a socket's network event) is signalled, `waker` (nullptr for
// none) is notified or `deadline` passes.
HandleWait WaitHandleOrWaker(void* handle, Waker* waker, std::chrono::steady_clock::time_point deadline);
// The same for a socket: waits until it has bytes or its peer closed.
HandleWait WaitSocketOrWaker(uintptr_t socket, Waker* waker, std::chrono::steady_clock::time_point deadline);
#else
// Blocks in poll until `fd` has something (bytes, or the other end gone), `waker`
// (nullptr for none) is notified or `deadline` passes. A signal that notified the
// waker ends the wait; any other is ignored.
HandleWait WaitHandleOrWaker(int fd, Waker* waker, std::chrono::steady_clock::time_point deadline);
// Sleeps until `deadline` (TIMED_OUT), `waker` is notified (WOKEN) or `fd`'s other end
// goes (READABLE: a hang-up, an error, or for a socket with POLLRDHUP in `goneEvents`
// the peer's close). Bytes arriving on `fd` do not end it, nor wake the thread.
HandleWait SleepUnlessGoneOrWoken(int fd, short goneEvents, Waker* waker,
                                  std::chrono::steady_clock::time_point deadline);
#endif

}  // namespace orna
