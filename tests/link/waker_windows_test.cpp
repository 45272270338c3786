// The waker's event on Windows, with the wait that watches it beside a handle.
#include <windows.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "link/waker.h"

namespace orna {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Event {
  HANDLE handle = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Event() { ::CloseHandle(handle); }
};

TEST(WindowsWaker, ANotifyFromAnotherThreadEndsTheWaitOnceAndTheFlagStays) {
  Waker waker;
  Event port;
  std::thread cancel([&] {
    std::this_thread::sleep_for(50ms);
    waker.Notify();
  });
  const auto start = Clock::now();
  EXPECT_EQ(WaitHandleOrWaker(port.handle, &waker, start + 10s), HandleWait::WOKEN);
  EXPECT_LT(Clock::now() - start, 5s);
  cancel.join();
  EXPECT_TRUE(waker.Notified());
  // Taken once: the wait after it (the disconnect after a Cancel) runs its time.
  EXPECT_EQ(WaitHandleOrWaker(port.handle, &waker, Clock::now() + 30ms), HandleWait::TIMED_OUT);
  waker.Reset();
  EXPECT_FALSE(waker.Notified());
}

TEST(WindowsWaker, ANotifyBeforeTheWaitStillEndsIt) {
  Waker waker;
  Event port;
  waker.Notify();
  EXPECT_EQ(WaitHandleOrWaker(port.handle, &waker, Clock::now() + 10s), HandleWait::WOKEN);
}

TEST(WindowsWaker, TheHandleAndTheDeadlineEndTheWait) {
  Waker waker;
  Event port;
  const auto start = Clock::now();
  EXPECT_EQ(WaitHandleOrWaker(port.handle, &waker, start + 80ms), HandleWait::TIMED_OUT);
  EXPECT_GE(Clock::now() - start, 80ms);  // never early
  ::SetEvent(port.handle);
  EXPECT_EQ(WaitHandleOrWaker(port.handle, &waker, Clock::now() + 10s), HandleWait::READABLE);
  EXPECT_EQ(WaitHandleOrWaker(port.handle, nullptr, Clock::now() + 10s), HandleWait::READABLE);
  // A Reset between a Notify and the wait leaves nothing to wake it.
  ::ResetEvent(port.handle);
  waker.Notify();
  waker.Reset();
  EXPECT_EQ(WaitHandleOrWaker(port.handle, &waker, Clock::now() + 30ms), HandleWait::TIMED_OUT);
}

}  // namespace
}  // namespace orna
