// Port names and their bindings: "COM1".."COM8" map to a device, by default
// /dev/ttyS{n-1} (on Windows the name itself), or to the binding kept in the
// settings file (section "PORT", key "COM<n>Device"). A name that is a device path
// ("/dev/ttyUSB0") or a network port ("tcp://HOST:PORT", "rfc2217://HOST:PORT") is
// used as it is.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace orna {

// The device of a port name, following the bindings of `profile` (nullptr for the
// defaults only). Any other name gives the empty text; so does a COM name while the
// profile exists but cannot be read (never a default device in place of a binding
// that may be there), and `why` then takes the reason.
std::string ResolvePortDevice(std::string_view name, Profile* profile, std::string* why = nullptr);
// Why COM names bind to nothing now: the text of an unreadable profile; empty when
// they bind as usual (or `name` is no COM name).
std::string UnboundComReason(std::string_view name, Profile* profile);
// The binding key of a port name ("COM3" -> "COM3Device"); empty for another name.
std::string PortBindingKey(std::string_view name);
// Keeps (or, with an empty device, removes the meaning of) the binding of COM<index+1>.
ProfileWrite BindPortDevice(Profile& profile, int portIndex, std::string_view device);

inline constexpr int kBindablePorts = 8;  // COM1..COM8
// The device bound to each of COM1..COM8 ("" for none), in one read of the profile.
std::array<std::string, kBindablePorts> ReadPortBindings(Profile& profile);
// A binding the Port dialog changed: COM<portIndex+1> and its device ("" for none).
struct PortBinding {
  int portIndex;
  std::string device;
};
// Keeps every changed binding in one write; refused, with the reason, when the
// profile could not be written (then none of them is kept).
ProfileWrite WritePortBindings(Profile& profile, const std::vector<PortBinding>& changed);

}  // namespace orna
