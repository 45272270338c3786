// A scratch folder for the output routine's tests, with what they read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/utf8_path.h"
#include "files/file_io.h"

namespace orna::testing {

inline std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void MakeOld(const std::filesystem::path& p) {
  std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10));
}

class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other worktrees may run the same case at the same time.
    std::string mark = std::to_string(std::random_device{}());
    dir_ = std::filesystem::temp_directory_path() /
           ("orna_file_io_" + mark + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ignored))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                   ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path At(const char* name) const { return dir_ / name; }
  static std::string Text(const std::filesystem::path& p) { return Utf8FromPath(p); }
  void Put(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(Utf8FromPath(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  // Writes `text` in two parts, as the frame file's writer does.
  bool Write(const std::filesystem::path& p, const std::string& text, OutputMode mode = OutputMode::KEEP) {
    return Write(Text(p), text, mode);
  }
  bool Write(const std::string& path, const std::string& text, OutputMode mode = OutputMode::KEEP) {
    reason_.clear();
    std::string head = text.substr(0, 3), rest = text.size() > 3 ? text.substr(3) : "";
    return WriteOutputFile(path, {Bytes(head), Bytes(rest)}, reason_, mode);
  }

  std::filesystem::path dir_;
  std::string reason_;
};

}  // namespace orna::testing
