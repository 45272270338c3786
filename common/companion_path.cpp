/*
 * Looks beside the running program first, and otherwise returns the install path without checking
 * that it exists.
 */
#include "common/companion_path.h"

#include <system_error>

#include "common/program_path.h"

namespace orna {

std::filesystem::path CompanionPath(std::string_view fileName, std::string_view installedFromBin) {
  std::error_code ec;
  std::filesystem::path dir = RunningProgramPath().parent_path();
  std::filesystem::path beside = dir / fileName;
  // An error here counts as not found.
  if (std::filesystem::exists(beside, ec)) return beside;
  return (dir / installedFromBin / fileName).lexically_normal();
}

}  // namespace orna
