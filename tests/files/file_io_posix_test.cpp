// The output routine where POSIX has more than plain files: modes and owners,
// links, FIFOs and the process's own files, an ordinary user, and a save that
// the system kills in its middle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/output_fixture.h"
#include "support/ordinary_user.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::MakeOld;
using testing::Slurp;

unsigned ModeOf(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

// Reads a FIFO or a pipe to its end in the background.
std::future<std::string> Drain(int fd) {
  return std::async(std::launch::async, [fd] {
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
    ::close(fd);
    return got;
  });
}

class PosixOutputFile : public testing::OutputFile {
 protected:
  void Put(const fs::path& p, const std::string& text, unsigned mode = 0644) {
    OutputFile::Put(p, text);
    ::chmod(p.c_str(), mode);
  }
};

TEST_F(PosixOutputFile, AFileIsReplacedWithItsModeAndOwner) {
  Put(At("p.ent"), "old contents", 0640);
  testing::GiveToOrdinaryUser(At("p.ent"));
  ASSERT_TRUE(Write(At("p.ent"), "new")) << reason_;
  EXPECT_EQ(Slurp(At("p.ent")), "new");
  EXPECT_EQ(ModeOf(At("p.ent")), 0640u);
  struct stat st;
  ASSERT_EQ(::stat(At("p.ent").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, testing::OrdinaryUid());
  EXPECT_EQ(Entries(), std::vector<std::string>{"p.ent"});
}

TEST_F(PosixOutputFile, ANewFileGetsTheUmasksModeAndASecretOneIsPrivate) {
  mode_t saved = ::umask(027);
  bool made = Write(At("new.ent"), "abcdef");
  ::umask(saved);
  ASSERT_TRUE(made) << reason_;
  EXPECT_EQ(ModeOf(At("new.ent")), 0640u);

  Put(At("shared.json"), "{}", 0644);
  ASSERT_TRUE(Write(At("shared.json"), "{\"password\": 1}", OutputMode::PRIVATE)) << reason_;
  ASSERT_TRUE(Write(At("fresh.json"), "{\"password\": 1}", OutputMode::PRIVATE)) << reason_;
  EXPECT_EQ(ModeOf(At("shared.json")), 0600u);
  EXPECT_EQ(ModeOf(At("fresh.json")), 0600u);
}

TEST_F(PosixOutputFile, LinksAreFollowedToTheirFileAndStay) {
  fs::create_directory(At("real"));
  Put(At("real/Orna32.ini"), "[File]\n", 0600);
  fs::create_symlink("real/Orna32.ini", At("Orna32.ini"));
  fs::create_symlink("Orna32.ini", At("second-link.ini"));     // a chain, relative to each link's folder
  fs::create_symlink("real/not-yet.ent", At("dangling.ent"));  // names a file that is not there yet

  ASSERT_TRUE(Write(At("second-link.ini"), "[PORT]\n")) << reason_;
  ASSERT_TRUE(Write(At("dangling.ent"), "frames")) << reason_;
  EXPECT_TRUE(fs::is_symlink(At("Orna32.ini")));
  EXPECT_TRUE(fs::is_symlink(At("second-link.ini")));
  EXPECT_TRUE(fs::is_symlink(At("dangling.ent")));
  EXPECT_EQ(Slurp(At("real/Orna32.ini")), "[PORT]\n");
  EXPECT_EQ(ModeOf(At("real/Orna32.ini")), 0600u);
  EXPECT_EQ(Slurp(At("real/not-yet.ent")), "frames");
}

TEST_F(PosixOutputFile, AReadOnlyFileIsRefusedByItsModeForRootTooAndThroughALink) {
  Put(At("ro.ent"), "keep me", 0444);
  fs::create_symlink("ro.ent", At("link-to-ro.ent"));
  EXPECT_FALSE(Write(At("link-to-ro.ent"), "lost"));
  EXPECT_EQ(reason_, "the file is read-only");
  std::string checked;
  EXPECT_FALSE(CheckOutputTarget(At("link-to-ro.ent").string(), checked));
  EXPECT_EQ(checked, "the file is read-only");
  EXPECT_EQ(Slurp(At("ro.ent")), "keep me");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link-to-ro.ent", "ro.ent"}));
}

TEST_F(PosixOutputFile, WhatIsNotARegularFileIsWrittenThroughAndStays) {
  // A FIFO with a reader.
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
  std::future<std::string> fifoReader = std::async(std::launch::async, [&] {
    int fd = ::open(At("fifo").c_str(), O_RDONLY);
    return Drain(fd).get();
  });
  ASSERT_TRUE(Write(At("fifo"), "through the fifo")) << reason_;
  EXPECT_EQ(fifoReader.get(), "through the fifo");
  EXPECT_TRUE(fs::is_fifo(At("fifo")));

  // What /dev/stdout is: a link to another open file of the process, here a pipe.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  fs::create_symlink("/proc/self/fd/" + std::to_string(pipeFds[1]), At("stdout"));
  std::future<std::string> pipeReader = Drain(pipeFds[0]);
  bool written = Write(At("stdout"), "through the pipe");
  ::close(pipeFds[1]);
  ASSERT_TRUE(written) << reason_;
  EXPECT_EQ(pipeReader.get(), "through the pipe");
  EXPECT_TRUE(fs::is_symlink(At("stdout")));

  // A link to an open file of the process (a shell's ">>" behind /dev/stdout):
  // written through that file, at its own offset, and never replaced.
  Put(At("log"), "first|");
  int appending = ::open(At("log").c_str(), O_WRONLY | O_APPEND);
  fs::create_symlink("/proc/self/fd/" + std::to_string(appending), At("appending"));
  written = Write(At("appending"), "second");
  ::close(appending);
  ASSERT_TRUE(written) << reason_;
  EXPECT_EQ(Slurp(At("log")), "first|second");
  EXPECT_TRUE(fs::is_symlink(At("appending")));

  // "-" is the standard output.
  ASSERT_EQ(::pipe(pipeFds), 0);
  int savedOut = ::dup(1);
  ::dup2(pipeFds[1], 1);
  ::close(pipeFds[1]);
  pipeReader = Drain(pipeFds[0]);
  written = Write(std::string("-"), "to the standard output");
  ::dup2(savedOut, 1);
  ::close(savedOut);
  ASSERT_TRUE(written) << reason_;
  EXPECT_EQ(pipeReader.get(), "to the standard output");

  // A character device of our own (the null device's numbers); only root may make one.
  if (::mknod(At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    ASSERT_TRUE(Write(At("null"), "gone")) << reason_;
    EXPECT_TRUE(fs::is_character_file(At("null")));
  }
  EXPECT_FALSE(fs::exists(At("-")));
  for (const std::string& name : Entries()) EXPECT_FALSE(IsOutputTempName(name)) << name;
}

TEST_F(PosixOutputFile, AFolderTheUserMayNotWriteIntoIsToldBeforeAnyWork) {
  // Root may write into any folder.
  fs::create_directory(At("folder"));
  fs::permissions(At("folder"), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  std::string asUser = testing::AsOrdinaryUser([&] {
    std::string why;
    return CheckOutputTarget(At("folder/x.ent").string(), why) ? std::string("writable") : why;
  });
  EXPECT_EQ(asUser, "Permission denied");
}

// A link in a folder such as /tmp, planted by one user for another to write
// through. Only root can make a link of another user, so the cases need root (CI).
struct SharedFolderCase {
  const char* name;
  unsigned folderMode;
  bool folderOfOther, linkOfOther, dangling;
  bool followed;
};

TEST_F(PosixOutputFile, ALinkInAFolderOpenToEveryoneIsFollowedOnlyAsTheSystemWould) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a link of another user";
  const SharedFolderCase cases[] = {
      {"another user's link", 01777, false, true, false, false},
      {"another user's dangling link", 01777, false, true, true, false},
      {"the writer's own link", 01777, false, false, false, true},
      {"the folder owner's link", 01777, true, true, false, true},
      {"a folder that is not sticky", 0777, false, true, false, true},
      {"a sticky folder only its owner writes", 01755, false, true, false, true},
  };
  fs::create_directory(At("protected"));
  int n = 0;
  for (const SharedFolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string tag = std::to_string(n++);
    fs::path shared = At(("shared" + tag).c_str()), target = At("protected") / ("target" + tag);
    fs::create_directory(shared);
    if (c.folderOfOther) testing::GiveToOrdinaryUser(shared);
    ::chmod(shared.c_str(), c.folderMode);
    if (!c.dangling) Put(target, "root's own", 0644);
    fs::create_symlink(target, shared / "out.ent");
    if (c.linkOfOther) {
      ASSERT_EQ(::lchown((shared / "out.ent").c_str(), testing::OrdinaryUid(), testing::OrdinaryGid()), 0);
    }

    std::string checked;
    EXPECT_EQ(CheckOutputTarget((shared / "out.ent").string(), checked), c.followed) << checked;
    EXPECT_EQ(Write(shared / "out.ent", "written"), c.followed) << reason_;
    if (c.followed) {
      EXPECT_EQ(Slurp(target), "written");
    } else {
      EXPECT_EQ(reason_, "the link " + (shared / "out.ent").string() +
                             " is not followed: another user's link in a folder open to everyone");
      EXPECT_EQ(checked, reason_);
      EXPECT_EQ(fs::exists(target), !c.dangling);
      EXPECT_EQ(Slurp(target), c.dangling ? "" : "root's own");
    }
    EXPECT_TRUE(fs::is_symlink(shared / "out.ent"));
  }
}

TEST_F(PosixOutputFile, ASecretGoesIntoTheWritersOwnFileOnly) {
  // Another user's file: its owner would keep the password, or hand it on.
  Put(At("theirs.json"), "{}", 0600);
  testing::GiveToOrdinaryUser(At("theirs.json"));
  if (::geteuid() == 0) {
    for (OutputMode mode : {OutputMode::PRIVATE, OutputMode::SECRET}) {
      EXPECT_FALSE(Write(At("theirs.json"), "{\"password\": 1}", mode));
      EXPECT_EQ(reason_, "the file belongs to another user, and the password is not written into it");
      std::string checked;
      EXPECT_FALSE(CheckOutputTarget(At("theirs.json").string(), checked, mode));
      EXPECT_EQ(Slurp(At("theirs.json")), "{}");
    }
  }
  ASSERT_TRUE(Write(At("theirs.json"), "{\"plain\": 1}")) << reason_;  // without a secret the owner stays

  // New files: a private one and a frame file with the password are 0600 and the
  // writer's; a frame file already there keeps its mode, which the caller warns of.
  mode_t saved = ::umask(002);
  ASSERT_TRUE(Write(At("new.json"), "secret", OutputMode::PRIVATE)) << reason_;
  ASSERT_TRUE(Write(At("new.ent"), "secret", OutputMode::SECRET)) << reason_;
  Put(At("shared.ent"), "old", 0664);
  ASSERT_TRUE(Write(At("shared.ent"), "secret", OutputMode::SECRET)) << reason_;
  ::umask(saved);
  struct stat st;
  for (const char* name : {"new.json", "new.ent"}) {
    EXPECT_EQ(ModeOf(At(name)), 0600u) << name;
    ASSERT_EQ(::stat(At(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_FALSE(OthersMayReadFile(At(name).string()));
  }
  EXPECT_EQ(ModeOf(At("shared.ent")), 0664u);
  EXPECT_TRUE(OthersMayReadFile(At("shared.ent").string()));
  std::string asUser = testing::AsOrdinaryUser([&] {
    std::ifstream in(At("new.json"));
    return in ? std::string("read it") : std::string("refused");
  });
  EXPECT_EQ(asUser, ::geteuid() == 0 ? "refused" : "read it");
}

// A save killed in the middle: the size limit stops it after 1000 bytes, the
// way a crash or kill -9 would.
pid_t KilledSave(const fs::path& target) {
  pid_t pid = ::fork();
  if (pid == 0) {
    struct rlimit small = {1000, 1000}, noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    std::string big(5000, 'p'), reason;
    WriteOutputFile(target.string(), {Bytes(big)}, reason);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? pid : 0;
}

TEST_F(PosixOutputFile, ACrashLeavesOnlyAPrivateCopyThatTheNextSaveRemoves) {
  Put(At("p.ent"), "before", 0644);
  ASSERT_NE(KilledSave(At("p.ent")), 0);
  EXPECT_EQ(Slurp(At("p.ent")), "before");
  std::vector<std::string> names = Entries();
  ASSERT_EQ(names.size(), 2u);
  std::string left = names[0] == "p.ent" ? names[1] : names[0];
  ASSERT_TRUE(IsOutputTempName(left)) << left;
  EXPECT_EQ(ModeOf(At(left.c_str())), 0600u);  // it may hold the password
  MakeOld(At(left.c_str()));

  ASSERT_TRUE(Write(At("other.ent"), "saved")) << reason_;
  EXPECT_EQ(Entries(), (std::vector<std::string>{"other.ent", "p.ent"}));
}

// The same rule for a FIFO another user planted: whoever reads it would have the
// password. One of the writer's own takes it, and anything without a secret goes
// into either.
TEST_F(PosixOutputFile, ASecretGoesIntoTheWritersOwnFifoOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a FIFO of another user";
  for (const char* name : {"theirs", "mine"}) ASSERT_EQ(::mkfifo(At(name).c_str(), 0666), 0);
  testing::GiveToOrdinaryUser(At("theirs"));
  // A reader on each, so that a write through would not be refused for want of one.
  const int theirs = ::open(At("theirs").c_str(), O_RDONLY | O_NONBLOCK);
  const int mine = ::open(At("mine").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(theirs, 0);
  ASSERT_GE(mine, 0);
  auto drained = [](int fd) {
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
  };
  for (OutputMode mode : {OutputMode::PRIVATE, OutputMode::SECRET}) {
    EXPECT_FALSE(Write(At("theirs"), "password", mode));
    EXPECT_EQ(reason_, "it belongs to another user, and the password is not written into it");
    std::string checked;
    EXPECT_FALSE(CheckOutputTarget(At("theirs").string(), checked, mode));
    EXPECT_EQ(drained(theirs), "");
    ASSERT_TRUE(Write(At("mine"), "password", mode)) << reason_;
    EXPECT_EQ(drained(mine), "password");
  }
  ASSERT_TRUE(Write(At("theirs"), "plain")) << reason_;
  EXPECT_EQ(drained(theirs), "plain");
  ::close(theirs);
  ::close(mine);
}

TEST_F(PosixOutputFile, ReadingRefusesAFifoWithoutWaiting) {
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);  // nobody writes to it
  std::vector<uint8_t> bytes;
  std::string reason;
  EXPECT_FALSE(ReadFileBytes(At("fifo").string(), 100, bytes, reason));
  EXPECT_EQ(reason, "not a regular file");
}

}  // namespace
}  // namespace orna
