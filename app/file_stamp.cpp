#include "app/file_stamp.h"

#include <system_error>

#include "common/utf8_path.h"

namespace orna {

FileStamp StampOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path p = PathFromUtf8(path);
  FileStamp stamp;
  stamp.modified = std::filesystem::last_write_time(p, error);
  if (error) return {};
  stamp.size = std::filesystem::file_size(p, error);
  if (error) return {};
  stamp.exists = true;
  return stamp;
}

}  // namespace orna
