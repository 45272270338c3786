// Threads for links opened side by side (a plant run): each body runs on a thread
// of its own on which the channels' Qt objects (serial port, socket) may live, and
// the call returns once every body has ended.
#pragma once

#include <functional>
#include <vector>

namespace orna {

void RunOnChannelThreads(const std::vector<std::function<void()>>& bodies);

}  // namespace orna
