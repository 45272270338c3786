// The plugin orna-network.so: the network channel and what it needs, loaded by
// `orna` (link/network_plugin_loader.cpp).
#include "link/network_plugin.h"

#include <memory>
#include <string>
#include <type_traits>

#include "link/network_channel.h"

#ifdef _WIN32
#define ORNA_PLUGIN_ENTRY __declspec(dllexport)
#else
#define ORNA_PLUGIN_ENTRY __attribute__((visibility("default")))
#endif

extern "C" ORNA_PLUGIN_ENTRY orna::CommChannel* orna_network_channel_v4(const char* name) {
  return orna::MakeNetworkChannel(name ? name : "").release();
}

static_assert(std::is_same_v<decltype(&orna_network_channel_v4), orna::NetworkPluginEntry>);
