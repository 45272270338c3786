// What every channel does with a wake-up, checked the same way for each.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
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

// What happens while a wait for the rest of a reply sleeps.
enum class RestThen { ALL_COME, FEWER_COME, CANCEL, GO_AWAY };

// `channel` is open on the line whose other side is `master`, with `waker`
// attached; `goAway` ends the other side. Pieces 2 ms apart show the line's pace,
// then a wait for the rest of 40 bytes sleeps through most of it: however the rest
// comes (or does not), it ends as a wait for bytes does, with every byte that came,
// at a Cancel, at a hang-up.
inline void ExpectAWaitForTheRestEndsAsAWaitForBytes(CommChannel& channel, Waker& waker, int master, RestThen then,
                                                     const std::function<void()>& goAway) {
  const std::string piece(8, 'x');
  uint8_t buffer[64];
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(::write(master, piece.data(), piece.size()), ssize_t(piece.size()));
    ASSERT_EQ(channel.WaitForBytes(3000), WaitResult::BYTES);
    while (channel.Read(buffer, sizeof buffer) > 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::thread other([&] {
    switch (then) {
      case RestThen::ALL_COME:
        for (int i = 0; i < 5; ++i) {
          (void)!::write(master, piece.data(), piece.size());
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        break;
      case RestThen::FEWER_COME:
        (void)!::write(master, piece.data(), 10);
        break;
      case RestThen::CANCEL:
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        waker.Notify();
        break;
      case RestThen::GO_AWAY:
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        goAway();
        break;
    }
  });
  size_t got = 0;
  WaitResult last = WaitResult::BYTES;
  while (got < 40) {
    last = channel.WaitForRest(300, 40 - got);
    if (last != WaitResult::BYTES) break;
    for (int n; (n = channel.Read(buffer, sizeof buffer)) > 0;) got += size_t(n);
  }
  other.join();
  const struct {
    WaitResult last;
    size_t got;
  } expected = then == RestThen::ALL_COME     ? decltype(expected){WaitResult::BYTES, 40}
               : then == RestThen::FEWER_COME ? decltype(expected){WaitResult::TIMED_OUT, 10}
               : then == RestThen::CANCEL     ? decltype(expected){WaitResult::WOKEN, 0}
                                              : decltype(expected){WaitResult::LINE_LOST, 0};
  EXPECT_EQ(last, expected.last);
  EXPECT_EQ(got, expected.got);
}

}  // namespace orna::testing
