// What `orna` does to the files it is told to write, and where it reads from:
// every target lies in a scratch folder (FIFOs, links to the process's own
// standard output), never a node of the machine's own /dev.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "cli/project_json.h"
#include "support/model_fixtures.h"
#include "support/process_runner.h"
#include "support/project_builders.h"
#include "support/scratch_folder.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FullProject;
using testing::ProgramRun;

// Each test starts from its own scratch folder with a fresh in.ent, runs the real program as a
// child process, and compares status, messages and files with what the library calls of this
// process give for the same VORNA project. The tests share no files, so they can run in any order.
class OrnaOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bytes stay in memory besides going to in.ent, so a target can be compared with them even
    // if a command were to change the input file.
    frameFile_ = FileBytes(FullProject(VORNA));
    Write("in.ent", frameFile_);
  }

  std::string Path(const std::string& name) const { return dir_ / name; }
  ProgramRun Orna(const std::vector<std::string>& args) const { return testing::RunOrna(args, dir_.path()); }
  // `orna` with its standard input read from the file `input`.
  ProgramRun OrnaWithInput(const std::vector<std::string>& args, const std::string& input) const {
    // The fourth argument names the file that becomes standard input, which RunOrna has no
    // argument for here; program path and working folder are passed as well.
    return testing::RunProgram(testing::OrnaPath(), args, dir_.path(), Path(input));
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // The stream is a temporary: it is flushed and closed at the end of the statement, so a
    // program started next finds the whole file. Binary mode writes the bytes unchanged.
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string Read(const std::string& name) const { return testing::ReadText(Path(name)); }
  // Built from iterators, not from a C string, so the NUL bytes in a frame file do not cut it
  // short.
  std::string Frames() const { return std::string(frameFile_.begin(), frameFile_.end()); }

  testing::ScratchFolder dir_{"orna-cli-out"};
  std::vector<uint8_t> frameFile_;
};

// Each command that writes, aimed at a FIFO whose reader must get the whole output.
TEST_F(OrnaOutput, AFifoGetsTheOutputAndStaysAFifo) {
  // Two exports of one project: without the password it is what a plain `export` must give, while
  // in.json holds the password, because an import of it must rebuild in.ent to the last byte.
  std::string json = cli::ExportProjectJson(FullProject(VORNA), false);
  std::ofstream(Path("in.json")) << cli::ExportProjectJson(FullProject(VORNA), true);
  struct Case {
    std::vector<std::string> args;
    std::string expected;  // what the reader gets; empty: a PDF document
  };
  for (const Case& c : {Case{{"resave", Path("in.ent"), Path("fifo")}, Frames()},
                        Case{{"export", Path("in.ent"), "-o", Path("fifo")}, json},
                        Case{{"import", Path("in.json"), "-o", Path("fifo")}, Frames()},
                        Case{{"report", Path("in.ent"), "-o", Path("fifo")}, ""}}) {
    // The FIFO of the previous round has to go first, since mkfifo fails on an existing name. In
    // the first round there is nothing to remove, and fs::remove just returns false.
    fs::remove(Path("fifo"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    // The reader needs its own thread and has to start before the program: opening a FIFO blocks
    // until the other end is open too, so reading after the run would leave both sides waiting. It
    // returns once the writer closes its end.
    std::future<std::string> reader = std::async(std::launch::async, [&] { return Read("fifo"); });
    ProgramRun run = Orna(c.args);
    std::string got = reader.get();
    EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
    // A report is judged by its five-byte PDF signature alone. The others are compared whole, and
    // a mismatch prints the size, not the binary content.
    if (c.expected.empty())
      EXPECT_EQ(got.substr(0, 5), "%PDF-") << c.args[0];
    else
      EXPECT_TRUE(got == c.expected) << c.args[0] << ": " << got.size() << " bytes";
    // A writer that puts a new file in place by renaming it over the target would leave a regular
    // file here, even if the reader had been served.
    EXPECT_TRUE(fs::is_fifo(Path("fifo"))) << c.args[0];
  }
}

TEST_F(OrnaOutput, TheStandardStreamsByDashAndByLink) {
  ProgramRun run = Orna({"resave", Path("in.ent"), "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == Frames()) << run.out.size() << " bytes";

  // What /dev/stdout is, made in the scratch folder: a link to the process's fd 1.
  fs::create_symlink("/proc/self/fd/1", Path("stdout"));
  // /proc/self is resolved by the process that opens the link, so this is the standard output of
  // the child, which the test captures, not that of the test itself.
  run = Orna({"export", Path("in.ent"), "-o", Path("stdout")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, cli::ExportProjectJson(FullProject(VORNA), false));
  // The link must be written through, not replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(Path("stdout")));

  run = Orna({"report", Path("in.ent"), "-o", "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 5), "%PDF-");

  std::ofstream(Path("in.json")) << cli::ExportProjectJson(FullProject(VORNA), true);
  // Here both ends are dashes: the first is standard input, the one after -o standard output. The
  // password in in.json is again needed for identical bytes.
  run = OrnaWithInput({"import", "-", "-o", "-"}, "in.json");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == Frames()) << run.out.size() << " bytes";

  run = OrnaWithInput({"info", "-"}, "in.ent");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Kind: VORNA"), std::string::npos) << run.out;
}

TEST_F(OrnaOutput, RefusedTargetsAreNamedAndKeptAsTheyWere) {
  std::ofstream(Path("ro.ent")) << "locked";
  fs::permissions(Path("ro.ent"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(::mkfifo(Path("fifo.ent").c_str(), 0644), 0);  // nobody writes to it
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  for (const Case& c : {
           Case{{"resave", Path("in.ent"), Path("ro.ent")},
                1,
                "orna resave: " + Path("ro.ent") + ": The file could not be saved: the file is read-only.\n"},
           Case{{"export", Path("in.ent"), "-o", Path("ro.ent")},
                1,
                "orna export: " + Path("ro.ent") + ": cannot write: the file is read-only\n"},
           Case{{"report", Path("in.ent"), "-o", Path("ro.ent")},
                1,
                "orna report: " + Path("ro.ent") + ": cannot write: the file is read-only\n"},
           // Before the line is touched: the port does not exist either.
           Case{{"read", "--port", Path("no-port"), "--slot", "0", "--what", "all", "-o", Path("no/dir/x.ent")},
                1,
                "orna read: " + Path("no/dir/x.ent") + ": cannot write: No such file or directory\n"},
           Case{{"info", Path("fifo.ent")},
                1,
                "orna info: " + Path("fifo.ent") + ": Can't Open File! (not a regular file)\n"},
       }) {
    ProgramRun run = Orna(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
  EXPECT_EQ(Read("ro.ent"), "locked");
  EXPECT_TRUE(fs::is_fifo(Path("fifo.ent")));
}

// A folder on a read-only file system: the system's own reason is told, not a
// refused permission. A read-only mount needs root and a mount namespace of its own.
TEST_F(OrnaOutput, AReadOnlyFileSystemIsCalledSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root mounts a read-only folder";
  fs::create_directory(Path("ro"));
  const std::string script = "mount -t tmpfs -o ro tmpfs '" + Path("ro") + "' && exec \"$@\"";
  ProgramRun run = testing::RunProgram(
      "unshare", {"-m", "sh", "-c", script, "sh", testing::OrnaPath(), "resave", Path("in.ent"), Path("ro/out.ent")},
      dir_.path());
  if (run.err.find("mount") != std::string::npos) GTEST_SKIP() << run.err;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna resave: " + Path("ro/out.ent") + ": The file could not be saved: Read-only file system.\n");
}

// Root writing through a link that another user planted in a folder open to
// everyone (as /tmp is): only root can make such a link here, hence root only (CI).
TEST_F(OrnaOutput, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a link of another user";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  fs::create_directory(Path("shared"));
  ::chmod(Path("shared").c_str(), 01777);
  std::ofstream(Path("root-only")) << "root's";
  ::chmod(Path("root-only").c_str(), 0600);
  fs::create_symlink(Path("root-only"), Path("shared/existing"));
  fs::create_symlink(Path("not-yet"), Path("shared/dangling"));
  for (const char* link : {"shared/existing", "shared/dangling"})
    ASSERT_EQ(::lchown(Path(link).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  std::ofstream(Path("in.json")) << cli::ExportProjectJson(FullProject(VORNA), true);

  for (const char* link : {"shared/existing", "shared/dangling"}) {
    const std::string why =
        "the link " + Path(link) + " is not followed: another user's link in a folder open to everyone";
    struct Case {
      std::vector<std::string> args;
      std::string err;
    };
    for (const Case& c : {
             Case{{"resave", Path("in.ent"), Path(link)},
                  "orna resave: " + Path(link) + ": The file could not be saved: " + why + ".\n"},
             Case{{"import", Path("in.json"), "-o", Path(link)},
                  "orna import: " + Path(link) + ": The file could not be saved: " + why + ".\n"},
             Case{{"export", Path("in.ent"), "-o", Path(link)},
                  "orna export: " + Path(link) + ": cannot write: " + why + "\n"},
             Case{{"report", Path("in.ent"), "-o", Path(link)},
                  "orna report: " + Path(link) + ": cannot write: " + why + "\n"},
         }) {
      ProgramRun run = Orna(c.args);
      EXPECT_EQ(run.status, 1) << c.args[0] << " " << link;
      EXPECT_EQ(run.err, c.err) << c.args[0] << " " << link;
    }
  }
  EXPECT_EQ(Read("root-only"), "root's");
  EXPECT_FALSE(fs::exists(Path("not-yet")));
}

TEST_F(OrnaOutput, ThePasswordStaysWithTheWriter) {
  std::ofstream(Path("in.json")) << cli::ExportProjectJson(FullProject(VORNA), true);
  // New files that hold it: the writer's, 0600 whatever the umask.
  mode_t saved = ::umask(002);
  EXPECT_EQ(Orna({"export", Path("in.ent"), "--include-password", "-o", Path("mine.json")}).status, 0);
  EXPECT_EQ(Orna({"import", Path("in.json"), "-o", Path("mine.ent")}).status, 0);
  EXPECT_EQ(Orna({"resave", Path("in.ent"), Path("again.ent")}).status, 0);
  ::umask(saved);
  for (const char* name : {"mine.json", "mine.ent", "again.ent"}) {
    struct stat st;
    ASSERT_EQ(::stat(Path(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    EXPECT_EQ(st.st_uid, ::geteuid()) << name;
  }
  if (::geteuid() != 0) return;
  // Another user's file is not given the password.
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  std::ofstream(Path("theirs.json")) << "";
  ASSERT_EQ(::chown(Path("theirs.json").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ProgramRun run = Orna({"export", Path("in.ent"), "--include-password", "-o", Path("theirs.json")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna export: " + Path("theirs.json") +
                         ": cannot write: the file belongs to another user, and the password is not written into it\n");
  EXPECT_EQ(Read("theirs.json"), "");
}

TEST_F(OrnaOutput, AnEmptyFileNameIsAUsageError) {
  // The first element spells out its type, because the type of the list cannot be deduced from
  // nested braces alone.
  for (std::vector<std::string> args : {std::vector<std::string>{"resave", Path("in.ent"), ""},
                                        {"export", Path("in.ent"), "-o", ""},
                                        {"import", "", "-o", Path("out.ent")},
                                        {"info", ""}}) {
    ProgramRun run = Orna(args);
    // Status 2 sets a wrong command line apart from the failed reads and writes above, which give
    // 1.
    EXPECT_EQ(run.status, 2) << args[0];
    // rfind from position 0 matches at the very start only, so this is a prefix test: the rest of
    // the message is left open.
    EXPECT_EQ(run.err.rfind("orna " + args[0] + ": ", 0), 0u) << run.err;
  }
}

TEST_F(OrnaOutput, AnExportWithThePasswordIsForItsOwnerOnly) {
  ProgramRun run = Orna({"export", Path("in.ent"), "-o", Path("secret.json"), "--include-password"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The mask keeps the nine access bits, so set-id and sticky bits play no part. The umask is
  // whatever the test was started with.
  EXPECT_EQ(fs::status(Path("secret.json")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace orna
