/*
 * Serves the tick count from the steady clock, which changes to the system time do not move.
 */
#include "platform/ticks.h"

#include <chrono>

namespace orna {
namespace {

class SteadyClockTicks final : public Ticks {
 public:
  uint32_t NowMs() override {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7
    // days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

}  // namespace

Ticks& SteadyTicks() {
  static SteadyClockTicks ticks;
  return ticks;
}

}  // namespace orna
