// What `orna` does to the files it is told to write, and where it reads from:
// every target lies in a scratch folder (FIFOs, links to the process's own
// standard output), never a node of the machine's own /dev.
#include <gtest/gtest.h>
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

class OrnaOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    frameFile_ = FileBytes(FullProject(VORNA));
    Write("in.ent", frameFile_);
  }

  std::string Path(const std::string& name) const { return dir_ / name; }
  ProgramRun Orna(const std::vector<std::string>& args) const { return testing::RunOrna(args, dir_.path()); }
  // `orna` with its standard input read from the file `input`.
  ProgramRun OrnaWithInput(const std::vector<std::string>& args, const std::string& input) const {
    return testing::RunProgram(testing::OrnaPath(), args, dir_.path(), Path(input));
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string Read(const std::string& name) const { return testing::ReadText(Path(name)); }
  std::string Frames() const { return std::string(frameFile_.begin(), frameFile_.end()); }

  testing::ScratchFolder dir_{"orna-cli-out"};
  std::vector<uint8_t> frameFile_;
};

// Each command that writes, aimed at a FIFO whose reader must get the whole output.
TEST_F(OrnaOutput, AFifoGetsTheOutputAndStaysAFifo) {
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
    fs::remove(Path("fifo"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    std::future<std::string> reader = std::async(std::launch::async, [&] { return Read("fifo"); });
    ProgramRun run = Orna(c.args);
    std::string got = reader.get();
    EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
    if (c.expected.empty())
      EXPECT_EQ(got.substr(0, 5), "%PDF-") << c.args[0];
    else
      EXPECT_TRUE(got == c.expected) << c.args[0] << ": " << got.size() << " bytes";
    EXPECT_TRUE(fs::is_fifo(Path("fifo"))) << c.args[0];
  }
}

TEST_F(OrnaOutput, TheStandardStreamsByDashAndByLink) {
  ProgramRun run = Orna({"resave", Path("in.ent"), "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == Frames()) << run.out.size() << " bytes";

  // What /dev/stdout is, made in the scratch folder: a link to the process's fd 1.
  fs::create_symlink("/proc/self/fd/1", Path("stdout"));
  run = Orna({"export", Path("in.ent"), "-o", Path("stdout")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, cli::ExportProjectJson(FullProject(VORNA), false));
  EXPECT_TRUE(fs::is_symlink(Path("stdout")));

  run = Orna({"report", Path("in.ent"), "-o", "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 5), "%PDF-");

  std::ofstream(Path("in.json")) << cli::ExportProjectJson(FullProject(VORNA), true);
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
                "Orna Editor: The file [" + Path("ro.ent") + "] could not be saved: the file is read-only.\n"},
           Case{{"export", Path("in.ent"), "-o", Path("ro.ent")},
                1,
                "orna export: cannot write " + Path("ro.ent") + ": the file is read-only\n"},
           Case{{"report", Path("in.ent"), "-o", Path("ro.ent")},
                1,
                "orna report: cannot write " + Path("ro.ent") + ": the file is read-only\n"},
           // Before the line is touched: the port does not exist either.
           Case{{"read", "--port", Path("no-port"), "--slot", "0", "--what", "all", "-o", Path("no/dir/x.ent")},
                1,
                "orna read: cannot write " + Path("no/dir/x.ent") + ": No such file or directory\n"},
           Case{{"info", Path("fifo.ent")},
                1,
                "Open File: [" + Path("fifo.ent") + "] Can't Open File! (not a regular file)\n"},
       }) {
    ProgramRun run = Orna(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
  EXPECT_EQ(Read("ro.ent"), "locked");
  EXPECT_TRUE(fs::is_fifo(Path("fifo.ent")));
}

TEST_F(OrnaOutput, AnEmptyFileNameIsAUsageError) {
  for (std::vector<std::string> args : {std::vector<std::string>{"resave", Path("in.ent"), ""},
                                        {"export", Path("in.ent"), "-o", ""},
                                        {"import", "", "-o", Path("out.ent")},
                                        {"info", ""}}) {
    ProgramRun run = Orna(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.err.rfind("orna " + args[0] + ": ", 0), 0u) << run.err;
  }
}

TEST_F(OrnaOutput, AnExportWithThePasswordIsForItsOwnerOnly) {
  ProgramRun run = Orna({"export", Path("in.ent"), "-o", Path("secret.json"), "--include-password"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::status(Path("secret.json")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace orna
