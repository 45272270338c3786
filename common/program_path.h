// The running program's own file, as the system knows it.
#pragma once

#include <filesystem>

namespace orna {

// Empty when the system cannot say.
std::filesystem::path RunningProgramPath();

}  // namespace orna
