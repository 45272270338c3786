// The channels of the programs (editor and command line): one factory that gives
// network port names a network channel and every other device a serial port.
#pragma once

namespace orna {

// Makes Link::Open use these channels; the trace goes where the serial port
// channel's goes (link/serial_port_channel.h).
void InstallPortChannels();

}  // namespace orna
