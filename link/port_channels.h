// The channels of the programs (editor and command line): one factory that gives
// network port names a network channel and every other device a serial port.
// The editor links the network channel in; `orna` builds this factory with
// ORNA_NETWORK_PLUGIN and loads the channel from its plugin (link/network_plugin.h).
#pragma once

namespace orna {

// Makes Link::Open use these channels; the trace goes where the serial port
// channel's goes (link/serial_port_channel.h).
void InstallPortChannels();

}  // namespace orna
