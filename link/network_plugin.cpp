// The plugin orna-network.so: the network channel and what it needs, loaded by
// `orna` (link/network_plugin_loader.cpp).
#include "link/network_plugin.h"

#include <memory>
#include <string>
#include <type_traits>

#include "link/network_channel.h"

namespace orna {
namespace {

// Set by the first call of the entry; the program keeps it for its whole life.
const NetworkPluginHost* programHost = nullptr;

}  // namespace

// The channel's trace goes to the program's sink. These stand in for the link
// library's own definitions, which the plugin does not link: a second sink here
// would stay empty, and the trace would miss every network byte.
bool TraceOn() { return programHost && programHost->traceOn(); }

void Trace(std::string_view piece) {
  if (programHost) programHost->trace(piece);
}

}  // namespace orna

#ifdef _WIN32
#define ORNA_PLUGIN_ENTRY __declspec(dllexport)
#else
#define ORNA_PLUGIN_ENTRY __attribute__((visibility("default")))
#endif

extern "C" ORNA_PLUGIN_ENTRY orna::CommChannel* orna_network_channel_v1(const orna::NetworkPluginHost* host,
                                                                        const char* name) {
  if (!orna::programHost) orna::programHost = host;
  return orna::MakeNetworkChannel(name ? name : "").release();
}

static_assert(std::is_same_v<decltype(&orna_network_channel_v1), orna::NetworkPluginEntry>);
