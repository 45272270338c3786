// The channels of the programs (editor and command line): one factory that gives
// network port names a network channel and every other device a serial port.
// The editor links the network channel in; `orna` builds this factory with
// ORNA_NETWORK_PLUGIN and loads the channel from its plugin (link/network_plugin.h).
#pragma once

#include "link/link_config.h"

namespace orna {

ChannelFactory PortChannels();

// What the programs open their links with: these channels, and the trace to the
// serial port channel's log category when `trace` (or the logging rules) turn it on.
LinkConfig PortLinkConfig(bool trace);

}  // namespace orna
