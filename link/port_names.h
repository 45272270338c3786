// Port names and their bindings: "COM1".."COM8" map to a device, by default
// /dev/ttyS{n-1} (on Windows the name itself), or to the binding kept in the
// settings file (section "PORT", key "COM<n>Device"). A name that is a device path
// ("/dev/ttyUSB0") or a network port ("tcp://HOST:PORT", "rfc2217://HOST:PORT") is
// used as it is.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace orna {

inline constexpr int kBindablePorts = 8;  // COM1..COM8
// The longest device a binding holds: a path as Windows takes it without its
// long-path prefix (its MAX_PATH, less the terminator).
inline constexpr size_t kPortDeviceMax = 259;

// The COM bindings as one read of the profile found them.
struct PortBindings {
  std::array<std::string, kBindablePorts> devices;  // COM1..COM8; "" for none (the default device)
  // Why the profile could not be read: then nothing is known of the bindings, and
  // every COM name binds to no device (never to a default one in place of a binding
  // that may be there).
  std::string unreadable;
};

// A port as it was chosen, with the device it opens, fixed at the choice: the line
// opens this very device, whatever the settings file says later.
struct PortChoice {
  std::string name;     // as the user gave or picked it: "COM3", a device path, a network port
  std::string device;   // what the line opens; empty when the name opens nothing
  std::string unbound;  // when a COM name opens nothing because the settings file cannot be read: why
  bool operator==(const PortChoice&) const = default;
};

// The choice of a port name, bound as `bindings` says.
PortChoice ChoosePort(std::string_view name, const PortBindings& bindings);
// The same after one read of the bindings of `profile` (nullptr: the defaults only).
PortChoice ChoosePort(std::string_view name, Profile* profile);

// The device of a port name, following the bindings of `profile` (nullptr for the
// defaults only): ChoosePort's device, with `why` taking its unbound reason.
std::string ResolvePortDevice(std::string_view name, Profile* profile, std::string* why = nullptr);
// "COM1".."COM8" for 0..7; the empty text outside.
std::string PortName(int portIndex);
// 0..7 for "COM1".."COM8"; -1 for any other name.
int ComPortIndex(std::string_view name);
// Keeps (or, with an empty device, removes the meaning of) the binding of COM<index+1>.
ProfileWrite BindPortDevice(Profile& profile, int portIndex, std::string_view device);

// Every binding, in one read of the profile.
PortBindings ReadPortBindings(Profile& profile);
// A binding the Port dialog changed: COM<portIndex+1> and its device ("" for none).
struct PortBinding {
  int portIndex;
  std::string device;
};
// Keeps every changed binding in one write; refused, with the reason, when the
// profile could not be written (then none of them is kept).
ProfileWrite WritePortBindings(Profile& profile, const std::vector<PortBinding>& changed);

}  // namespace orna
