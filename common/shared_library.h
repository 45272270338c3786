// Loading a plugin at run time: the system's dynamic loader behind two calls.
#pragma once

#include <filesystem>
#include <string>

namespace orna {

// The loaded library, or nullptr with the loader's reason in `error`. Never unloaded.
void* OpenSharedLibrary(const std::filesystem::path& path, std::string& error);
// The address of the exported `name`, or nullptr with the reason in `error`.
void* SharedLibrarySymbol(void* library, const char* name, std::string& error);

}  // namespace orna
