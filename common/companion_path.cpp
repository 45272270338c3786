#include "common/companion_path.h"

#include <system_error>

namespace orna {

std::filesystem::path CompanionPath(std::string_view fileName, std::string_view installedFromBin) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path dir = ec ? std::filesystem::path() : self.parent_path();
  std::filesystem::path beside = dir / fileName;
  if (std::filesystem::exists(beside, ec)) return beside;
  return (dir / installedFromBin / fileName).lexically_normal();
}

}  // namespace orna
