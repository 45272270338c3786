// That a save reaches the disk before it counts as done: the new file is flushed
// before its rename, and its folder after it. fsync is replaced in this program
// by one that notes what it flushes; nothing else here may call it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/output_fixture.h"

namespace {

struct Flush {
  std::string path;
  std::string targetThen;  // what the target held at that moment
};
std::vector<Flush>* noted = nullptr;
std::string watchedTarget;

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  if (noted) {
    char path[PATH_MAX];
    ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    noted->push_back({n > 0 ? std::string(path, size_t(n)) : "?", orna::testing::Slurp(watchedTarget)});
  }
  return real(fd);
}

namespace orna {
namespace {

using SyncedOutput = testing::OutputFile;

TEST_F(SyncedOutput, TheNewFileIsFlushedBeforeItsRenameAndTheFolderAfter) {
  Put(At("p.ent"), "old");
  std::vector<Flush> flushes;
  watchedTarget = At("p.ent").string();
  noted = &flushes;
  bool written = Write(At("p.ent"), "new contents");
  noted = nullptr;
  ASSERT_TRUE(written) << reason_;

  ASSERT_EQ(flushes.size(), 2u);
  std::string folder = std::filesystem::canonical(dir_).string();
  EXPECT_TRUE(IsOutputTempName(std::filesystem::path(flushes[0].path).filename().string())) << flushes[0].path;
  EXPECT_EQ(std::filesystem::path(flushes[0].path).parent_path().string(), folder);
  EXPECT_EQ(flushes[0].targetThen, "old");
  EXPECT_EQ(flushes[1].path, folder);
  EXPECT_EQ(flushes[1].targetThen, "new contents");
}

}  // namespace
}  // namespace orna
