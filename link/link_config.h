// What a link is opened with, handed in by whoever opens it (the editor, `orna`,
// tests, benchmarks): the operations thread reads nothing process-wide, and no file
// (the port comes chosen, its device resolved: link/port_names.h).
#pragma once

#include "link/comm_channel.h"
#include "link/trace.h"

namespace orna {

struct LinkConfig {
  ChannelFactory makeChannel;  // empty: every open fails
  TraceSink trace;             // empty: no trace
  ByteTraceSink byteTrace;     // empty: none
};

}  // namespace orna
