/*
 * Replaces the process image with execv, so what follows that call runs only on failure.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/run_instead.h"

namespace orna {

int RunInstead(const std::filesystem::path& program, const std::vector<std::string>& words, std::string& error) {
  // execv wants mutable pointers: argv points into this copy, which must stay unchanged.
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  error = std::strerror(errno);
  return -1;
}

}  // namespace orna
