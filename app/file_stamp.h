// What the editor knows of its project's file on disk: whether it is there, its
// modification time and its size, taken at an open and a save, so that a change
// made by somebody else since is noticed before it is overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orna {

struct FileStamp {
  bool exists = false;
  std::filesystem::file_time_type modified{};
  uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path);

}  // namespace orna
