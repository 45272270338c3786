#include "link/connection.h"

#include "res/strings.h"

namespace orna {

std::string PortName(int16_t portIndex) {
  if (portIndex < 0 || portIndex > 7) return {};
  return "COM" + std::to_string(portIndex + 1);
}

std::string LinkPortName(const LinkState& state) {
  return state.portOverride.empty() ? PortName(state.portIndex) : state.portOverride;
}

std::string CpuLabel(int16_t cpuMode) {
  switch (cpuMode) {
    case 1:
      return std::string(LoadString(str::kCpuRedundancyA));
    case 2:
      return std::string(LoadString(str::kCpuRedundancyB));
    default:
      return std::string(LoadString(str::kCpuSingle));
  }
}

}  // namespace orna
