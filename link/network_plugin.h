// The network channels as a plugin of `orna` (orna-network.so): the program loads it
// only when a network port is used, so that every other command starts without
// Qt Network and the libraries it brings (Kerberos, proxies, compression).
#pragma once

#include <string_view>

#include "link/serial_channel.h"

namespace orna {

// What the program hands the plugin. The plugin carries its own copy of the link
// code its channel uses; whatever must stay one for the whole program (the trace
// switch and sink) it reaches through here, never through that copy.
struct NetworkPluginHost {
  bool (*traceOn)();
  void (*trace)(std::string_view piece);
};

// The plugin's one entry: the channel for a network port name, as MakeNetworkChannel
// makes it (link/network_channel.h). The caller owns it. Program and plugin are built
// together, so C++ types cross; the number changes whenever this contract does.
using NetworkPluginEntry = CommChannel* (*)(const NetworkPluginHost* host, const char* name);
inline constexpr char kNetworkPluginEntry[] = "orna_network_channel_v1";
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
