#include "link/port_names.h"

#include <string>

#include "common/c_format.h"
#include "link/network_address.h"
#include "platform/profile.h"
#include "res/strings.h"

namespace orna {
namespace {

std::string BindingKey(int portIndex) { return "COM" + std::to_string(portIndex + 1) + "Device"; }

std::vector<std::string> BindingKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kBindablePorts; ++i) keys.push_back(BindingKey(i));
  return keys;
}

// The device of a name that needs no binding; empty for a COM name and for a name
// that names no port.
std::string DeviceOfItsOwn(std::string_view name) {
  if (!name.empty() && name[0] == '/') return std::string(name);
#ifdef _WIN32
  // The device namespace names every port, COM9 and above among them.
  if (name.size() > 4 && name.substr(0, 4) == "\\\\.\\") return std::string(name);
#endif
  // A serial device server on the network: its channel checks the rest of the name.
  if (IsNetworkPortName(name)) return std::string(name);
  return {};
}

}  // namespace

std::string PortName(int portIndex) {
  if (portIndex < 0 || portIndex >= kBindablePorts) return {};
  return "COM" + std::to_string(portIndex + 1);
}

int ComPortIndex(std::string_view name) {
  if (name.size() != 4 || name.substr(0, 3) != "COM" || name[3] < '1' || name[3] >= '1' + kBindablePorts) return -1;
  return name[3] - '1';
}

PortChoice ChoosePort(std::string_view name, const PortBindings& bindings) {
  PortChoice choice{std::string(name), DeviceOfItsOwn(name), {}};
  const int index = ComPortIndex(name);
  if (!choice.device.empty() || index < 0) return choice;
  if (!bindings.unreadable.empty()) {
    choice.unbound = FormatC(LoadString(str::kSettingsUnreadable), {bindings.unreadable});
    return choice;
  }
  choice.device = bindings.devices[size_t(index)];
  if (choice.device.empty()) {
#ifdef _WIN32
    choice.device = choice.name;  // Windows opens its serial ports by these very names
#else
    choice.device = "/dev/ttyS" + std::to_string(index);
#endif
  }
  return choice;
}

PortChoice ChoosePort(std::string_view name, Profile* profile) {
  PortBindings bindings;
  const int index = ComPortIndex(name);
  // Only a COM name reads the profile, and only its own key.
  if (profile && index >= 0 && DeviceOfItsOwn(name).empty()) {
    const std::vector<std::string> bound =
        profile->ReadStrings("PORT", {BindingKey(index)}, "", kPortDeviceMax, bindings.unreadable);
    if (!bound.empty()) bindings.devices[size_t(index)] = bound.front();
  }
  return ChoosePort(name, bindings);
}

std::string ResolvePortDevice(std::string_view name, Profile* profile, std::string* why) {
  PortChoice choice = ChoosePort(name, profile);
  if (why && !choice.unbound.empty()) *why = std::move(choice.unbound);
  return choice.device;
}

PortBindings ReadPortBindings(Profile& profile) {
  PortBindings bindings;
  const std::vector<std::string> values =
      profile.ReadStrings("PORT", BindingKeys(), "", kPortDeviceMax, bindings.unreadable);
  for (size_t i = 0; i < bindings.devices.size() && i < values.size(); ++i) bindings.devices[i] = values[i];
  return bindings;
}

ProfileWrite WritePortBindings(Profile& profile, const std::vector<PortBinding>& changed) {
  std::vector<ProfileValue> values;
  for (const PortBinding& b : changed) {
    if (b.portIndex < 0 || b.portIndex >= kBindablePorts) return ProfileWrite::Refused("no such port");
    values.push_back({"PORT", BindingKey(b.portIndex), b.device});
  }
  if (values.empty()) return {};
  return profile.WriteStrings(values);
}

ProfileWrite BindPortDevice(Profile& profile, int portIndex, std::string_view device) {
  if (portIndex < 0 || portIndex >= kBindablePorts) return ProfileWrite::Refused("no such port");
  return profile.WriteString("PORT", BindingKey(portIndex), device);
}

}  // namespace orna
