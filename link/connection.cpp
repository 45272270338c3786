#include "link/connection.h"

#include "res/strings.h"

namespace orna {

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
