// Stand-in for file_io.cpp in the Windows build, until the output routine gets
// its Windows branch. It reads, and it refuses every write: a frame file is never
// replaced by code that does not yet know Windows' replace rules.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/file_io.h"

namespace orna {

bool ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    reason = std::strerror(errno);
    return false;
  }
  bytes.resize(limit);
  size_t done = std::fread(bytes.data(), 1, limit, file);
  bool failed = std::ferror(file) != 0;
  if (failed) reason = std::strerror(errno);
  std::fclose(file);
  bytes.resize(failed ? 0 : done);
  return !failed;
}

bool ReplaceFileAtomically(const std::string&, std::initializer_list<std::span<const uint8_t>>, std::string& reason) {
  reason = "saving files is not available in this Windows build yet";
  return false;
}

}  // namespace orna
