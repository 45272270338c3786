// Stand-in for file_io.cpp in the Windows build, until the output routine gets
// its Windows branch. It reads, and it refuses every write: a frame file is never
// replaced by code that does not yet know Windows' replace rules.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/utf8_path.h"
#include "model/file_io.h"

namespace orna {

bool ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  errno = 0;
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  if (!file) {
    reason = std::strerror(errno ? errno : ENOENT);
    return false;
  }
  bytes.resize(limit);
  file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(limit));
  if (file.bad()) {
    reason = std::strerror(errno ? errno : EIO);
    bytes.clear();
    return false;
  }
  bytes.resize(size_t(file.gcount()));
  return true;
}

bool ReplaceFileAtomically(const std::string&, std::initializer_list<std::span<const uint8_t>>, std::string& reason) {
  reason = "saving files is not available in this Windows build yet";
  return false;
}

}  // namespace orna
