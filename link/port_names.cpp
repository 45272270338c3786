#include "link/port_names.h"

#include <string>

#include "common/c_format.h"
#include "link/network_address.h"
#include "platform/profile.h"
#include "res/strings.h"

namespace orna {
namespace {

// 1..8 for "COM1".."COM8", 0 otherwise.
int ComNumber(std::string_view name) {
  if (name.size() != 4 || name.substr(0, 3) != "COM" || name[3] < '1' || name[3] > '8') return 0;
  return name[3] - '0';
}

}  // namespace

std::string PortBindingKey(std::string_view name) {
  int n = ComNumber(name);
  return n ? "COM" + std::to_string(n) + "Device" : std::string();
}

std::string UnboundComReason(std::string_view name, Profile* profile) {
  if (ComNumber(name) == 0 || !profile) return {};
  const std::string unreadable = profile->Unreadable();
  return unreadable.empty() ? std::string() : FormatC(LoadString(str::kSettingsUnreadable), {unreadable});
}

std::string ResolvePortDevice(std::string_view name, Profile* profile, std::string* why) {
  if (!name.empty() && name[0] == '/') return std::string(name);
#ifdef _WIN32
  // The device namespace names every port, COM9 and above among them.
  if (name.size() > 4 && name.substr(0, 4) == "\\\\.\\") return std::string(name);
#endif
  // A serial device server on the network: its channel checks the rest of the name.
  if (IsNetworkPortName(name)) return std::string(name);
  int n = ComNumber(name);
  if (n == 0) return {};
  if (std::string reason = UnboundComReason(name, profile); !reason.empty()) {
    if (why) *why = std::move(reason);
    return {};
  }
  if (profile) {
    std::string bound = profile->GetString("PORT", PortBindingKey(name), "", 259);
    if (!bound.empty()) return bound;
  }
#ifdef _WIN32
  return std::string(name);  // Windows opens its serial ports by these very names
#else
  return "/dev/ttyS" + std::to_string(n - 1);
#endif
}

std::array<std::string, kBindablePorts> ReadPortBindings(Profile& profile) {
  std::vector<std::string> keys;
  for (int n = 1; n <= kBindablePorts; ++n) keys.push_back("COM" + std::to_string(n) + "Device");
  const std::vector<std::string> values = profile.GetStrings("PORT", keys, "", 259);
  std::array<std::string, kBindablePorts> bindings;
  for (size_t i = 0; i < bindings.size() && i < values.size(); ++i) bindings[i] = values[i];
  return bindings;
}

ProfileWrite WritePortBindings(Profile& profile, const std::vector<PortBinding>& changed) {
  std::vector<ProfileValue> values;
  for (const PortBinding& b : changed) {
    if (b.portIndex < 0 || b.portIndex >= kBindablePorts) return ProfileWrite::Refused("no such port");
    values.push_back({"PORT", "COM" + std::to_string(b.portIndex + 1) + "Device", b.device});
  }
  if (values.empty()) return {};
  return profile.WriteStrings(values);
}

ProfileWrite BindPortDevice(Profile& profile, int portIndex, std::string_view device) {
  if (portIndex < 0 || portIndex > 7) return ProfileWrite::Refused("no such port");
  return profile.WriteString("PORT", "COM" + std::to_string(portIndex + 1) + "Device", device);
}

}  // namespace orna
