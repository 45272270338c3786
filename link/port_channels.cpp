#include "link/port_channels.h"

#include "link/network_channel.h"
#include "link/serial_port_channel.h"

namespace orna {

void InstallPortChannels() {
  InstallSerialPortChannels();
  SetChannelFactory(WithNetworkChannels(MakeSerialPortChannel));
}

}  // namespace orna
