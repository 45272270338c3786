/*
 * Finds the running executable by reading the /proc/self/exe link; a failed read gives an empty
 * path.
 */
#include <system_error>

#include "common/program_path.h"

namespace orna {

std::filesystem::path RunningProgramPath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

}  // namespace orna
