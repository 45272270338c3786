// What every channel does with a wake-up, checked the same way for each.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "link/comm_channel.h"
#include "link/waker.h"

namespace orna::testing {

// `channel` is open on the line whose other side is `master`, with `waker`
// attached. A Notify from another thread ends a long wait at once; the wake-up is
// used up by it, so the next wait waits for bytes again.
inline void ExpectAWakeUpEndsOnlyTheWaitInProgress(CommChannel& channel, Waker& waker, int master) {
  std::thread cancel([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    waker.Notify();
  });
  EXPECT_EQ(channel.WaitForBytes(60000), WaitResult::WOKEN);
  cancel.join();
  EXPECT_TRUE(waker.Notified());
  EXPECT_EQ(channel.WaitForBytes(20), WaitResult::TIMED_OUT);
  ASSERT_EQ(::write(master, "\x06", 1), 1);
  EXPECT_EQ(channel.WaitForBytes(3000), WaitResult::BYTES);
}

}  // namespace orna::testing
