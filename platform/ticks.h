// The millisecond tick counter that every wait for a reply measures against.
#pragma once

#include <cstdint>

namespace orna {

class Ticks {
 public:
  virtual ~Ticks() = default;
  // Milliseconds since some fixed start; differences use wrapping arithmetic.
  virtual uint32_t NowMs() = 0;
};

// The steady clock of the machine.
Ticks& SteadyTicks();

}  // namespace orna
