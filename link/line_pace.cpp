#include "link/line_pace.h"

#include <algorithm>

namespace orna {
namespace {

// Below these, a sleep saves no wake-up worth its risk: a few bytes come in one or
// two pieces anyway, and a pace shown by fewer pieces may be one late wake-up.
constexpr size_t kFewestBytesToSleepFor = 16;
constexpr size_t kFewestSamples = 4;

}  // namespace

void LinePace::Took(size_t count, Clock::time_point at) {
  if (count == 0) return;
  if (streaming_ && at > last_) samples_[sampled_++ % kKept] = (at - last_) / static_cast<long long>(count);
  last_ = at;
  streaming_ = true;
}

std::chrono::nanoseconds LinePace::ByteTime() const {
  if (sampled_ < kFewestSamples) return {};
  const size_t kept = std::min(sampled_, kKept);
  std::array<std::chrono::nanoseconds, kKept> sorted = samples_;
  std::sort(sorted.begin(), sorted.begin() + std::ptrdiff_t(kept));
  return sorted[1];
}

std::chrono::nanoseconds LinePace::SleepFor(size_t due) const {
  if (due < kFewestBytesToSleepFor) return {};
  // Some bytes short of them all: a pace a little slower than shown still ends
  // the sleep before the reply does.
  const size_t bytes = due - due / 8 - 4;
  return ByteTime() * static_cast<long long>(bytes);
}

}  // namespace orna
