// The output routine and the bounded read on a scratch folder, as every system
// has them: what a save leaves, what it refuses, what a failed one keeps, and
// what the next save clears away.
#include "files/file_io.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <ctime>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/output_fixture.h"

namespace orna {
namespace {

using testing::MakeOld;
using testing::OutputFile;
using testing::Slurp;

// Dates a file that is held open back by ten minutes, through its handle (Windows
// lets nobody else change a file that is open without sharing).
void MakeHeldOld(fs::Handle h) {
#ifdef _WIN32
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  ticks.QuadPart -= 600ull * 10000000ull;
  FILETIME old{ticks.LowPart, ticks.HighPart};
  ASSERT_TRUE(SetFileTime(reinterpret_cast<HANDLE>(h), nullptr, nullptr, &old));
#else
  timespec old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
  ASSERT_EQ(::futimens(h, old), 0);
#endif
}

// Makes a save of `target` fail after its copy was made: on POSIX the file size
// limit fails the write (as a full disk would), on Windows the old file, held
// open without delete sharing, cannot be replaced.
class SaveBreaker {
 public:
  explicit SaveBreaker(const std::filesystem::path& target) {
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
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  bool relative = Write(std::string("here.ent"), "here");
  std::filesystem::current_path(saved);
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
  std::filesystem::permissions(At("ro.ent"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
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
  std::filesystem::create_directory(At("folder"));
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
  for (const char* name : {dead, young}) Put(At(name), "x");
  for (const char* name : lookAlikes) Put(At(name), "x");
  std::string reason;
  fs::Handle held = fs::CreatePrivateFile(Text(At(busy)), reason);  // as the other save holds it
  ASSERT_NE(held, fs::kNoHandle) << reason;
  MakeHeldOld(held);
  MakeOld(At(dead));
  for (const char* name : lookAlikes) MakeOld(At(name));

  bool saved = Write(At("other.ent"), "saved");
  fs::Close(held, reason);
  ASSERT_TRUE(saved) << reason_;
  EXPECT_EQ(Entries(), (std::vector<std::string>{".p.ent.orna-save-.tmp", busy, young, "notes.tmp", "other.ent",
                                                 "p.ent.orna-save-0123456789ad.tmp"}));

  // Once that save has ended without its rename, its copy goes too.
  ASSERT_TRUE(Write(At("other.ent"), "again")) << reason_;
  EXPECT_FALSE(std::filesystem::exists(At(busy)));
}

TEST_F(OutputFile, ReadingIsBoundedAndTakesFilesOnly) {
  std::filesystem::create_directory(At("folder"));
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
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  std::string reason;
  bool checked = CheckOutputTarget("NUL", reason);
  bool written = Write(std::string("NUL"), "gone");
  std::filesystem::current_path(saved);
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
