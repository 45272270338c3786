// What a link is opened with, handed in by whoever opens it (the editor, `orna`,
// tests, benchmarks): the operations thread reads nothing process-wide.
#pragma once

#include "link/comm_channel.h"
#include "link/trace.h"

namespace orna {

class Profile;

struct LinkConfig {
  ChannelFactory makeChannel;       // empty: every open fails
  Profile* portBindings = nullptr;  // where COM names are bound; nullptr for the defaults
  TraceSink trace;                  // empty: no trace
  ByteTraceSink byteTrace;          // empty: none
};

}  // namespace orna
