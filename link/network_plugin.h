// The network channels as a plugin of `orna` (orna-network.so): the program loads it
// only when a network port is used, so that every other command starts without
// Qt Network and the libraries it brings (Kerberos, proxies, compression).
#pragma once

#include "link/comm_channel.h"

namespace orna {

// The plugin's one entry: the channel for a network port name, as MakeNetworkChannel
// makes it (link/network_channel.h). The caller owns it. The plugin carries its own
// copy of the link code its channel uses and keeps no state of its own: the trace
// reaches the channel as any channel's does (CommChannel::AttachTrace). Program and
// plugin are built together, so C++ types cross; the number changes whenever this
// contract does.
using NetworkPluginEntry = CommChannel* (*)(const char* name);
inline constexpr char kNetworkPluginEntry[] = "orna_network_channel_v4";
#ifdef _WIN32
inline constexpr char kNetworkPluginFile[] = "orna-network.dll";
#else
inline constexpr char kNetworkPluginFile[] = "orna-network.so";
#endif

// A factory that makes the channels of network port names with the plugin, loaded
// on the first of them, and leaves every other device to `serial`. When the plugin
// is missing or does not load, those channels fail to open and say why.
ChannelFactory WithPluggedNetworkChannels(ChannelFactory serial);

}  // namespace orna
