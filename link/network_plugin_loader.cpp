// The program's side of the network plugin (link/network_plugin.h): finding it,
// loading it on the first network port, and saying why when it cannot be had.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "common/companion_path.h"
#include "common/shared_library.h"
#include "link/network_address.h"
#include "link/network_plugin.h"

namespace orna {
namespace {

namespace fs = std::filesystem;

// Beside `orna` in the build folder; under libexec, beside orna-report, once installed.
fs::path PluginPath() { return CompanionPath(kNetworkPluginFile, ORNA_NETWORK_PLUGIN_FROM_BIN); }

struct Plugin {
  NetworkPluginEntry entry = nullptr;
  std::string error;  // why there is no entry
};

// Loaded once, on the first network port, and never unloaded: the channels it
// made run its code until they are gone, and the program may make more.
const Plugin& LoadedPlugin() {
  static const Plugin plugin = [] {
    Plugin p;
    const fs::path path = PluginPath();
    void* handle = OpenSharedLibrary(path, p.error);
    if (!handle) return p;
    std::string error;
    p.entry = reinterpret_cast<NetworkPluginEntry>(SharedLibrarySymbol(handle, kNetworkPluginEntry, error));
    if (!p.entry) p.error = path.string() + ": not the network plugin of this program (" + error + ")";
    return p;
  }();
  return plugin;
}

// Stands for a network channel when the plugin is not there: every open fails and says why.
class UnavailableChannel final : public CommChannel {
 public:
  explicit UnavailableChannel(std::string why) : why_(std::move(why)) {}
  OpenResult Open() override { return OpenResult::Failed(why_); }
  void Close() override {}
  int Write(const uint8_t*, size_t) override { return 0; }
  int Read(uint8_t*, size_t) override { return 0; }
  int GetStatus(CommStatus&) override { return 0; }
  WaitResult WaitForBytes(int) override { return WaitResult::LINE_LOST; }

 private:
  std::string why_;
};

std::unique_ptr<CommChannel> MakePluggedNetworkChannel(const std::string& name) {
  const Plugin& plugin = LoadedPlugin();
  if (plugin.entry) {
    if (CommChannel* channel = plugin.entry(name.c_str())) return std::unique_ptr<CommChannel>(channel);
  }
  const std::string why = plugin.entry ? "the plugin made no channel" : plugin.error;
  return std::make_unique<UnavailableChannel>(name + ": network ports are not available: " + why);
}

}  // namespace

ChannelFactory WithPluggedNetworkChannels(ChannelFactory serial) {
  return [serial = std::move(serial)](const std::string& device) -> std::unique_ptr<CommChannel> {
    if (IsNetworkPortName(device)) return MakePluggedNetworkChannel(device);
    return serial ? serial(device) : nullptr;
  };
}

}  // namespace orna
