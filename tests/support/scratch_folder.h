// A scratch folder of its own for a test, removed with what it holds.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace orna::testing {

class ScratchFolder {
 public:
  // A new folder of a random name (as mkdtemp makes one, on Windows too): one that
  // exists already is never taken over.
  explicit ScratchFolder(const std::string& prefix = "orna-test") {
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      std::filesystem::path candidate = base / (prefix + "-" + std::to_string(random() % 1000000000000ull));
      if (!std::filesystem::create_directory(candidate, ec)) continue;
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, ec);  // 0700, as mkdtemp
      path_ = candidate.string();
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace orna::testing
