// Channels to a serial device server on the network, over Qt Network: the
// server passes the bytes on to the PLC's loader port as a cable would.
#pragma once

#include <memory>
#include <string>

#include "link/comm_channel.h"

namespace orna {

// A channel for "tcp://HOST:PORT" (raw bytes) or "rfc2217://HOST:PORT" (Telnet;
// on connect the line is set to 38400 8N1 without flow control). A name that is
// not sound gives a channel whose Open fails and says why. One connection per
// server at a time in this program, as a serial port is held exclusively.
std::unique_ptr<CommChannel> MakeNetworkChannel(const std::string& name);

// A factory that makes network channels for network port names and leaves every
// other device to `serial`.
ChannelFactory WithNetworkChannels(ChannelFactory serial);

}  // namespace orna
