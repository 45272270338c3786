// The Port dialog (600, command 418): which COM name the link opens, the device
// each COM name is bound to, and whether the PLC has one CPU or two.
#pragma once

#include <string>
#include <vector>

#include "link/connection.h"
#include "platform/profile.h"

class QWidget;

namespace orna {

namespace port_ctl {
inline constexpr int kDialog = 600;
inline constexpr int kPortList = 601;
inline constexpr int kPcBox = 602;
inline constexpr int kPlcBox = 603;
inline constexpr int kDeviceEdit = 604;
inline constexpr int kSystemPorts = 605;
inline constexpr int kRefresh = 606;
inline constexpr int kBindingError = 607;
inline constexpr int kSingle = 1106;
inline constexpr int kRedundancy = 1107;
}  // namespace port_ctl

// Shows the dialog modally, on the COM name of link.port. On OK keeps every changed
// binding in the profile, makes the chosen COM name link.port, with the device the
// dialog showed for it, stores cpuMode (Redundancy gives 1, even when it was 2) and
// returns true. Cancel changes nothing and returns false. The profile is read once, as
// the dialog opens, and written at most once.
bool RunPortDialog(QWidget* parent, LinkState& link, Profile& profile);

// A serial port the system reports, as the dialog offers it.
struct SystemPort {
  std::string path;      // what a binding should hold: the /dev/serial/by-id link when there is one
  std::string location;  // the device node ("/dev/ttyUSB0")
  std::string description;
  std::string manufacturer;
  std::string serialNumber;
};

// What the port list shows for a COM name and the device it opens: "COM5" alone
// where the device is that very port (as Windows names its ports, "\\.\COM5"
// too), else the name and the device ("COM1    /dev/ttyUSB0").
std::string PortChoiceText(const std::string& name, const std::string& device);

// A Windows port as its users name it: "\\.\COM12" is "COM12"; other names stay.
std::string UserPortName(const std::string& location);

// The ports of the system, with the stable by-id path where `byIdFolder` links to them.
std::vector<SystemPort> ListSystemPorts(const std::string& byIdFolder = "/dev/serial/by-id");

}  // namespace orna
