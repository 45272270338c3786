/*
 * Opens a library and finds its symbols with dlopen and dlsym, turning a null result into an error
 * text.
 */
#include <dlfcn.h>

#include "common/shared_library.h"

namespace orna {
namespace {

// dlerror clears the error it returns, so it is called once; null gives `what` instead.
std::string LoaderError(const char* what) {
  const char* error = ::dlerror();
  return error ? std::string(error) : std::string(what);
}

}  // namespace

void* OpenSharedLibrary(const std::filesystem::path& path, std::string& error) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) error = LoaderError("cannot load the plugin");
  return handle;
}

void* SharedLibrarySymbol(void* library, const char* name, std::string& error) {
  void* symbol = ::dlsym(library, name);
  if (!symbol) error = LoaderError("no entry");
  return symbol;
}

}  // namespace orna
