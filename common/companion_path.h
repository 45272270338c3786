// Where a program finds a file that comes with it (a helper program, a plugin):
// beside the running program in the build folder, or in the folder the install
// puts it in, given relative to the program's own folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace orna {

std::filesystem::path CompanionPath(std::string_view fileName, std::string_view installedFromBin);

}  // namespace orna
