#include "link/line_pace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace orna {
namespace {

using std::chrono::microseconds;
using Clock = LinePace::Clock;

// Pieces of a reply, each `bytes` long and `gap` after the one before.
void Feed(LinePace& pace, Clock::time_point& at, const std::vector<std::pair<size_t, microseconds>>& pieces) {
  for (const auto& [bytes, gap] : pieces) {
    at += gap;
    pace.Took(bytes, at);
  }
}

TEST(LinePace, ShowsTheByteTimeOfPiecesThatFollowOneAnother) {
  Clock::time_point at{};
  LinePace pace;
  EXPECT_EQ(pace.ByteTime().count(), 0);
  EXPECT_EQ(pace.SleepFor(123).count(), 0) << "no pace known: no sleep";
  // Pieces of 8 bytes at 115200 baud (87 us a byte); the first only starts the stream.
  Feed(pace, at, {{8, {}}, {8, microseconds(696)}, {8, microseconds(696)}, {8, microseconds(696)}});
  EXPECT_EQ(pace.ByteTime().count(), 0) << "three pieces are not yet enough";
  Feed(pace, at, {{8, microseconds(696)}});
  EXPECT_EQ(pace.ByteTime(), microseconds(87));

  // A late wake-up (a piece that took long, with more bytes) or a gap between
  // replies (after an interruption) does not slow the pace.
  Feed(pace, at, {{24, microseconds(9000)}});
  pace.Interrupted();
  Feed(pace, at, {{8, microseconds(500000)}, {8, microseconds(696)}});
  EXPECT_EQ(pace.ByteTime(), microseconds(87));

  // A sleep ends some bytes before the last of those due; a few are not worth one.
  EXPECT_EQ(pace.SleepFor(123), microseconds(87) * (123 - 15 - 4));
  EXPECT_EQ(pace.SleepFor(15).count(), 0);
}

TEST(LinePace, FollowsALineThatSlowsDown) {
  Clock::time_point at{};
  LinePace pace;
  Feed(pace, at, {{8, {}}});
  for (int i = 0; i < 8; ++i) Feed(pace, at, {{8, microseconds(696)}});
  // The same line at 9600 baud (1042 us a byte), 8 bytes a piece.
  for (int i = 0; i < 8; ++i) Feed(pace, at, {{8, microseconds(8336)}});
  EXPECT_EQ(pace.ByteTime(), microseconds(1042));
}

}  // namespace
}  // namespace orna
