// The pace at which a line hands its bytes on, as they show it: what a wait for the
// rest of a reply sleeps by, so that it wakes once for many pieces of the reply.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace orna {

class LinePace {
 public:
  using Clock = std::chrono::steady_clock;

  // A wait ended with `count` bytes, all that had come, at `at`. When the last piece
  // was taken since the stream began, the two tell the time of a byte.
  void Took(size_t count, Clock::time_point at);
  // A request goes out, or the line was idle: the next piece begins a new stream.
  void Interrupted() { streaming_ = false; }
  // The time of one byte once a few pieces have shown it; zero before. Of the
  // latest pieces, one of the shortest: a late wake-up stretches a piece's time
  // more often than it shortens it, and a wait that sleeps too little only wakes
  // once more, where one that sleeps too long adds to the reply's time.
  std::chrono::nanoseconds ByteTime() const;
  // How long a wait may sleep while `due` bytes are still to come: until a little
  // before the last of them can be there (the wait for bytes takes the rest as it
  // comes). Zero when that is too short to be worth it or the pace is not known.
  std::chrono::nanoseconds SleepFor(size_t due) const;

 private:
  static constexpr size_t kKept = 8;
  std::array<std::chrono::nanoseconds, kKept> samples_{};
  size_t sampled_ = 0;  // in all, of which the latest kKept are kept
  Clock::time_point last_{};
  bool streaming_ = false;
};

}  // namespace orna
