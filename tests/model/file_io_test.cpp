// The output routine and the bounded read on a scratch folder, as every system
// has them: what a save leaves, what it refuses, what a failed one keeps, and
// what the next save clears away.
#include "model/file_io.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "output_fixture.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::MakeOld;
using testing::OutputFile;
using testing::Slurp;

// Holds a file the way a save that is still writing it does.
class HeldAsBySave {
 public:
  explicit HeldAsBySave(const fs::path& p) {
#ifdef _WIN32
    handle_ = CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    held_ = handle_ != INVALID_HANDLE_VALUE;
#else
    fd_ = ::open(p.c_str(), O_RDONLY);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
#endif
  }
  ~HeldAsBySave() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  bool held() const { return held_; }

 private:
#ifdef _WIN32
  HANDLE handle_;
#else
  int fd_;
#endif
  bool held_;
};

// Makes a save of `target` fail after its copy was made: on POSIX the file size
// limit fails the write (as a full disk would), on Windows the old file, held
// open without delete sharing, cannot be replaced.
class SaveBreaker {
 public:
  explicit SaveBreaker(const fs::path& target) {
#ifdef _WIN32
    handle_ = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    (void)target;
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
#endif
  }
  ~SaveBreaker() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
#endif
  }
  // Windows cannot fail a new file's save from outside.
  static constexpr bool kBreaksNewFiles =
#ifdef _WIN32
      false;
#else
      true;
#endif

 private:
#ifdef _WIN32
  HANDLE handle_;
#else
  rlimit saved_;
  void (*previous_)(int);
#endif
};

TEST_F(OutputFile, ANewFileIsWrittenAndAnOldOneReplacedWithNothingBeside) {
  ASSERT_TRUE(Write(At("new.ent"), "abcdef")) << reason_;
  EXPECT_EQ(Slurp(At("new.ent")), "abcdef");

  Put(At("p.ent"), "old contents, longer than the new");
  ASSERT_TRUE(Write(At("p.ent"), "new")) << reason_;
  EXPECT_EQ(Slurp(At("p.ent")), "new");
  ASSERT_TRUE(Write(At("secret.json"), "{\"password\": 1}", OutputMode::PRIVATE)) << reason_;
  EXPECT_EQ(Slurp(At("secret.json")), "{\"password\": 1}");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"new.ent", "p.ent", "secret.json"}));

  // Relative to the current folder, and with the other separator on Windows.
  fs::path saved = fs::current_path();
  fs::current_path(dir_);
  bool relative = Write(std::string("here.ent"), "here");
  fs::current_path(saved);
  ASSERT_TRUE(relative) << reason_;
  EXPECT_EQ(Slurp(At("here.ent")), "here");
#ifdef _WIN32
  std::string forward = Text(dir_);
  for (char& c : forward)
    if (c == '\\') c = '/';
  ASSERT_TRUE(Write(forward + "/p.ent", "forward")) << reason_;
  EXPECT_EQ(Slurp(At("p.ent")), "forward");
#endif
  EXPECT_EQ(Entries(), (std::vector<std::string>{"here.ent", "new.ent", "p.ent", "secret.json"}));
}

TEST_F(OutputFile, AReadOnlyFileIsRefusedAndKept) {
  Put(At("ro.ent"), "keep me");
  fs::permissions(At("ro.ent"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(Write(At("ro.ent"), "lost"));
  EXPECT_EQ(reason_, "the file is read-only");
  std::string checked;
  EXPECT_FALSE(CheckOutputTarget(Text(At("ro.ent")), checked));
  EXPECT_EQ(checked, "the file is read-only");
  EXPECT_EQ(Slurp(At("ro.ent")), "keep me");
  EXPECT_EQ(Entries(), std::vector<std::string>{"ro.ent"});
}

TEST_F(OutputFile, AFailedSaveKeepsTheOldFileAndLeavesNothingBeside) {
  std::string big(5000, 'p');
  Put(At("p.ent"), "before");
  {
    SaveBreaker breaker(At("p.ent"));
    EXPECT_FALSE(Write(At("p.ent"), big));
  }
  EXPECT_FALSE(reason_.empty());
  EXPECT_EQ(Slurp(At("p.ent")), "before");
  EXPECT_EQ(Entries(), std::vector<std::string>{"p.ent"});

  if (SaveBreaker::kBreaksNewFiles) {
    {
      SaveBreaker breaker(At("new.ent"));
      EXPECT_FALSE(Write(At("new.ent"), big));
    }
    EXPECT_FALSE(reason_.empty());
    EXPECT_EQ(Entries(), std::vector<std::string>{"p.ent"});
  }
}

TEST_F(OutputFile, TargetsThatCannotBeWrittenAreToldBeforeAnyWork) {
  struct Case {
    std::string path, reason;
  };
  fs::create_directory(At("folder"));
  for (const Case& c : {Case{"", "no file name given"}, Case{Text(At("missing/x.ent")), "No such file or directory"},
                        Case{Text(At("folder")), "Is a directory"}}) {
    std::string reason;
    EXPECT_FALSE(CheckOutputTarget(c.path, reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_FALSE(Write(c.path, "nothing")) << c.path;
  }
  std::string reason;
  EXPECT_TRUE(CheckOutputTarget(Text(At("new.ent")), reason)) << reason;
  EXPECT_TRUE(CheckOutputTarget("-", reason)) << reason;
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

// What a crash leaves: a copy of ours that nobody holds. Beside it, a copy that
// another save is writing (it holds it), one just made (its save may not have
// taken hold of it yet), and files that only look like ours.
TEST_F(OutputFile, TheNextSaveRemovesOnlyTheCopiesThatACrashLeft) {
  const char* dead = ".p.ent.orna-save-0123456789aa.tmp";
  const char* busy = ".q.ent.orna-save-0123456789ab.tmp";
  const char* young = ".r.ent.orna-save-0123456789ac.tmp";
  const char* lookAlikes[] = {".p.ent.orna-save-.tmp", "p.ent.orna-save-0123456789ad.tmp", "notes.tmp"};
  for (const char* name : {dead, busy, young}) Put(At(name), "x");
  for (const char* name : lookAlikes) Put(At(name), "x");
  for (const char* name : {dead, busy}) MakeOld(At(name));
  for (const char* name : lookAlikes) MakeOld(At(name));
  HeldAsBySave held(At(busy));
  ASSERT_TRUE(held.held());

  ASSERT_TRUE(Write(At("other.ent"), "saved")) << reason_;
  EXPECT_EQ(Entries(), (std::vector<std::string>{".p.ent.orna-save-.tmp", busy, young, "notes.tmp", "other.ent",
                                                 "p.ent.orna-save-0123456789ad.tmp"}));
}

TEST_F(OutputFile, ReadingIsBoundedAndTakesFilesOnly) {
  fs::create_directory(At("folder"));
  std::vector<uint8_t> bytes;
  std::string reason;
  EXPECT_FALSE(ReadFileBytes(Text(At("folder")), 100, bytes, reason));
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_FALSE(ReadFileBytes(Text(At("missing")), 100, bytes, reason));
  EXPECT_EQ(reason, "No such file or directory");

  // The limit bounds the read; what is kept grows with the file, not with the limit.
  Put(At("small"), "0123456789");
  ASSERT_TRUE(ReadFileBytes(Text(At("small")), 64u << 20, bytes, reason)) << reason;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
  EXPECT_LT(bytes.capacity(), 4096u);
  ASSERT_TRUE(ReadFileBytes(Text(At("small")), 4, bytes, reason)) << reason;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
}

#ifdef _WIN32
// Windows has no FIFOs; its devices are written through, and never replaced.
TEST_F(OutputFile, TheNullDeviceIsWrittenThroughNotReplaced) {
  fs::path saved = fs::current_path();
  fs::current_path(dir_);
  std::string reason;
  bool checked = CheckOutputTarget("NUL", reason);
  bool written = Write(std::string("NUL"), "gone");
  fs::current_path(saved);
  EXPECT_TRUE(checked) << reason;
  EXPECT_TRUE(written) << reason_;
  EXPECT_TRUE(Entries().empty());
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(ReadFileBytes("NUL", 100, bytes, reason));
  EXPECT_EQ(reason, "not a regular file");
}
#endif

}  // namespace
}  // namespace orna
