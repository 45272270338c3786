#include <windows.h>

#include "common/shared_library.h"
#include "common/windows_text.h"

namespace orna {

void* OpenSharedLibrary(const std::filesystem::path& path, std::string& error) {
  // Its own folder first for the DLLs it needs, as for the program's.
  HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) error = SystemErrorText(::GetLastError());
  return reinterpret_cast<void*>(module);
}

void* SharedLibrarySymbol(void* library, const char* name, std::string& error) {
  FARPROC symbol = ::GetProcAddress(static_cast<HMODULE>(library), name);
  if (!symbol) error = SystemErrorText(::GetLastError());
  return reinterpret_cast<void*>(symbol);
}

}  // namespace orna
