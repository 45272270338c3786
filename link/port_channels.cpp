#include "link/port_channels.h"

#include "link/serial_port_channel.h"

#ifdef ORNA_NETWORK_PLUGIN
#include "link/network_plugin.h"
#else
#include "link/network_channel.h"
#endif

namespace orna {

ChannelFactory PortChannels() {
#ifdef ORNA_NETWORK_PLUGIN
  // `orna`: the network channels come from the plugin, loaded on the first network port.
  return WithPluggedNetworkChannels(MakeSerialPortChannel);
#else
  // The editor, which loads the GUI libraries anyway, has them linked in.
  return WithNetworkChannels(MakeSerialPortChannel);
#endif
}

LinkConfig PortLinkConfig(bool trace) {
  return LinkConfig{PortChannels(), LinkTraceSink(trace), {}};
}

}  // namespace orna
