// The orna-editor program itself: its screenshot mode, its help and version
// without a display, and its argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "support/process_runner.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using orna::testing::ProgramRun;
using orna::testing::ScratchFolder;

std::string Editor() { return orna::testing::BuildDir() + "/app/orna-editor"; }

// The editor with `arguments`, its environment changed by `env` (as env(1) takes it).
ProgramRun RunEditorIn(const std::vector<std::string>& env, const std::vector<std::string>& arguments) {
  // Declared before the run so that the folder outlives the program started with its path.
  ScratchFolder scratch("orna-editor-run");
  // The order matters to env: its options and assignments come first, and the first other word is
  // the program to run, as in env -u DISPLAY orna-editor --help.
  std::vector<std::string> args = env;
  args.push_back(Editor());
  args.insert(args.end(), arguments.begin(), arguments.end());
  return orna::testing::RunProgram("env", args, scratch.path());
}

// The offscreen platform lets Qt draw without a display, so these runs do not depend on the
// machine having one.
int RunEditor(const std::vector<std::string>& arguments) {
  return RunEditorIn({"QT_QPA_PLATFORM=offscreen"}, arguments).status;
}

// A missing file or one shorter than 8 bytes leaves the stream failed, which gives false before
// the signature is compared.
bool IsPng(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(EditorProgram, ScreenshotRendersAProjectAndRefusesBadInput) {
  ScratchFolder scratch("editor-program");
  const fs::path dir = scratch.path();
  const fs::path sample = fs::path(ORNA_SOURCE_DIR) / "docs" / "sample_project.ent";

  EXPECT_EQ(RunEditor({"--screenshot", (dir / "shot.png").string(), sample.string()}), 0);
  EXPECT_TRUE(IsPng(dir / "shot.png"));

  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // editor reads it.
  std::ofstream(dir / "bad.ent") << "not a frame file";
  EXPECT_EQ(RunEditor({"--screenshot", (dir / "bad.png").string(), (dir / "bad.ent").string()}), 1);
  // A project that cannot be loaded must not leave a picture behind.
  EXPECT_FALSE(fs::exists(dir / "bad.png"));

  // Status 2 stands for a wrong command line, as against 1 above for a well-formed one whose
  // project could not be read.
  EXPECT_EQ(RunEditor({"--screenshot", (dir / "none.png").string()}), 2);  // no file
  EXPECT_EQ(RunEditor({"--no-such-option"}), 2);
  EXPECT_EQ(RunEditor({"one.ent", "two.ent"}), 2);  // one project at a time
}

// QT_QPA_PLATFORM goes as well, since an inherited value such as offscreen would let Qt start
// without a display and the tests would prove nothing.
const std::vector<std::string> kNoDisplay = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};

TEST(EditorProgram, HelpAndVersionNeedNoDisplay) {
  ProgramRun help = RunEditorIn(kNoDisplay, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: orna-editor [OPTION]... [FILE]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos);
  EXPECT_NE(help.out.find("\n      --settings=PATH "), std::string::npos);

  ProgramRun version = RunEditorIn(kNoDisplay, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("orna-editor (Orna Editor) ", 0), 0u) << version.out;
  // The short option must print exactly what the long one does.
  EXPECT_EQ(RunEditorIn(kNoDisplay, {"-V"}).out, version.out);
}

// Started where there is no window system to open: one line that says so and
// exit status 1, never Qt's plugin list and an abort.
TEST(EditorProgram, WithoutADisplaySaysSoInOneLine) {
  struct Case {
    const char* label;
    std::vector<std::string> environment;
  };
  // The second case keeps DISPLAY set, so the editor has a name to try and fails on connecting
  // rather than on a missing variable.
  const Case cases[] = {
      {"no display named", kNoDisplay},
      {"a display nobody serves", {"-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "DISPLAY=:9876"}},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunEditorIn(c.environment, {});
    EXPECT_EQ(run.status, 1) << c.label << " (128 and more: ended by a signal)";
    EXPECT_EQ(run.err.rfind("orna-editor: ", 0), 0u) << c.label << ": " << run.err;
    // Exactly one newline, so any further line of output from Qt fails the case.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.label << ": " << run.err;
  }
}

// Ended by the system (SIGTERM, SIGHUP), the editor closes as a quit does, without
// a question: exit 0 and the settings written, never the signal's 143 or 129.
TEST(EditorProgram, ATermOrHangUpSignalEndsItAsAQuitDoes) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ScratchFolder scratch("editor-signal");
    const fs::path dir = scratch.path();
    const fs::path sample = fs::path(ORNA_SOURCE_DIR) / "docs" / "sample_project.ent";
    const fs::path settings = dir / "Orna32.ini";
    const pid_t pid = orna::testing::Spawn({"env", "QT_QPA_PLATFORM=offscreen", "XDG_STATE_HOME=" + dir.string(),
                                            Editor(), "--settings=" + settings.string(), sample.string()},
                                           (dir / "out").string(), (dir / "err").string());
    ASSERT_GT(pid, 0);
    // Up once the opened file is among the recent files.
    for (int i = 0; i < 1000 && !orna::testing::Contains(orna::testing::ReadText(settings.string()), "sample_project");
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, signal);
    EXPECT_EQ(orna::testing::Wait(pid), 0) << orna::testing::ReadText((dir / "err").string());
    const std::string written = orna::testing::ReadText(settings.string());
    EXPECT_TRUE(orna::testing::Contains(written, "FilePath=" + sample.string())) << written;
    EXPECT_TRUE(orna::testing::Contains(written, "[Window]")) << "the window's keys too: " << written;
  }
}

// Ended while a question of the start waits (here the offer of the changes a
// crashed editor kept): exit 0, and the question stays unanswered, so the kept
// changes are still there for the next start.
TEST(EditorProgram, ATermSignalDuringAStartQuestionEndsItLeavingTheQuestionOpen) {
  ScratchFolder scratch("editor-signal-start");
  const fs::path dir = scratch.path();
  const fs::path sample = fs::path(ORNA_SOURCE_DIR) / "docs" / "sample_project.ent";
  const fs::path settings = dir / "Orna32.ini";
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  orna::testing::Wait(dead);
  const fs::path kept = dir / "orna-editor" / ("recovery-" + std::to_string(dead) + ".ent");
  fs::create_directories(kept.parent_path());
  fs::copy_file(sample, kept);
  std::ofstream(fs::path(kept).replace_extension(".path")) << sample.string();
  const pid_t pid = orna::testing::Spawn({"env", "QT_QPA_PLATFORM=offscreen", "XDG_STATE_HOME=" + dir.string(),
                                          "XDG_RUNTIME_DIR=" + dir.string(), Editor(),
                                          "--settings=" + settings.string(), sample.string()},
                                         (dir / "out").string(), (dir / "err").string());
  ASSERT_GT(pid, 0);
  // The file is opened (and remembered) just before the offer is shown.
  for (int i = 0; i < 1000 && !orna::testing::Contains(orna::testing::ReadText(settings.string()), "sample_project");
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(pid, SIGTERM);
  EXPECT_EQ(orna::testing::Wait(pid), 0) << orna::testing::ReadText((dir / "err").string());
  EXPECT_TRUE(fs::exists(kept)) << "the offer was not answered for the user";
  EXPECT_FALSE(orna::testing::Contains(orna::testing::ReadText(settings.string()), "[Window]"))
      << "ended before its window was shown";
}

}  // namespace
