// The orna-editor program on an X server with a window manager, driven by keys as
// a user drives it, against orna-sim: SIGTERM in the middle of a Write cancels the
// block under way with its cancel request, disconnects, writes the settings and
// ends with status 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/process_runner.h"
#include "support/scratch_folder.h"
#include "support/simulator.h"

namespace {

namespace fs = std::filesystem;
using orna::testing::Contains;
using orna::testing::ReadText;
using orna::testing::ScratchFolder;

bool Eventually(const std::function<bool()>& done, int ms = 10000) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// A virtual X server with openbox on it, for the life of the object.
class XSession {
 public:
  explicit XSession(const ScratchFolder& dir) : dir_(dir) {
    // -displayfd 1: the server picks a free display and writes its number to standard output.
    server_ = orna::testing::Spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                   dir / "xvfb.out", dir / "xvfb.err");
    if (server_ <= 0 || !Eventually([&] { return Contains(ReadText(dir / "xvfb.out"), "\n"); })) return;
    std::string number = ReadText(dir / "xvfb.out");
    display_ = ":" + number.substr(0, number.find('\n'));
    manager_ =
        orna::testing::Spawn({"env", "DISPLAY=" + display_, "openbox", "--sm-disable"}, dir / "wm.out", dir / "wm.err");
  }
  ~XSession() {
    for (pid_t pid : {manager_, server_}) {
      if (pid <= 0) continue;
      ::kill(pid, SIGTERM);
      orna::testing::Wait(pid);
    }
  }
  const std::string& Display() const { return display_; }

  // xdotool's output, or empty when it failed (no such window yet).
  std::string Tool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"env", "DISPLAY=" + display_, "xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = orna::testing::Spawn(argv, dir_ / "tool.out", dir_ / "tool.err");
    if (orna::testing::Wait(pid) != 0) return {};
    return ReadText(dir_ / "tool.out");
  }
  std::string Active() const { return Tool({"getactivewindow"}); }
  // The window that becomes the active one after `before`; empty when none does.
  std::string Next(const std::string& before) const {
    std::string now;
    if (!Eventually([&] { return !(now = Active()).empty() && now != before; })) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // mapped and given the keyboard
    return now;
  }
  void Keys(const std::vector<std::string>& keys) const {
    for (const std::string& key : keys) {
      Tool({"key", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }

 private:
  const ScratchFolder& dir_;
  pid_t server_ = -1, manager_ = -1;
  std::string display_;
};

int WaitAtMost(pid_t pid, int ms) {
  int status = 0;
  for (int waited = 0; waited <= ms; waited += 20) {
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  orna::testing::Wait(pid);
  return -1;
}

TEST(EditorUnderX, ATermSignalDuringAWriteCancelsItDisconnectsAndExitsZero) {
  ScratchFolder dir("editor-under-x");
  XSession x(dir);
  ASSERT_FALSE(x.Display().empty()) << ReadText(dir / "xvfb.err");
  // Slow enough that the frame block takes seconds.
  orna::testing::Simulator sim(dir, {"--baud", "2400"});
  ASSERT_TRUE(sim.Running());
  fs::copy_file(fs::path(ORNA_SOURCE_DIR) / "docs" / "sample_project.ent", dir / "sample.ent");
  const fs::path settings = dir / "Orna32.ini";
  std::ofstream(settings) << "[PORT]\nCOM1Device=" << sim.Device() << "\nComPort=0\nSlot=3\n";
  fs::create_directories(dir / "run");
  const pid_t editor =
      orna::testing::Spawn({"env", "DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb", "XDG_STATE_HOME=" + (dir / "state"),
                            "XDG_RUNTIME_DIR=" + (dir / "run"), orna::testing::BuildDir() + "/app/orna-editor",
                            "--settings=" + settings.string(), (dir / "sample.ent")},
                           dir / "editor.out", dir / "editor.err");
  ASSERT_GT(editor, 0);
  std::string main;
  ASSERT_TRUE(Eventually([&] {
    return !(main = x.Tool({"search", "--name", "Orna Editor\\[sample.ent\\]"})).empty();
  })) << ReadText(dir / "editor.err");
  main = main.substr(0, main.find('\n'));
  x.Tool({"windowactivate", "--sync", main});
  ASSERT_TRUE(Eventually([&] { return x.Active() == main + "\n"; }));

  // Online > Connect, and the box that says it is done.
  x.Keys({"alt+n", "c"});
  ASSERT_TRUE(Eventually([&] { return Contains(sim.Log(), "yCFF"); })) << sim.Log();
  const std::string connected = x.Next(main + "\n");
  ASSERT_FALSE(connected.empty());
  x.Keys({"Return"});
  // Online > Write at slot 3 (the settings' slot), Frames, and its question.
  ASSERT_EQ(x.Next(connected), main + "\n");
  x.Keys({"alt+n", "w"});
  const std::string write = x.Next(main + "\n");
  ASSERT_FALSE(write.empty());
  x.Keys({"alt+f", "alt+w"});
  const std::string question = x.Next(write);
  ASSERT_FALSE(question.empty());
  x.Keys({"Return"});
  // Some chunks of the frame block have gone.
  ASSERT_TRUE(Eventually([&] { return Contains(sim.Log(), "<02>z2034411023"); })) << sim.Log();

  ::kill(editor, SIGTERM);
  EXPECT_EQ(WaitAtMost(editor, 10000), 0) << ReadText(dir / "editor.err");
  const std::string log = sim.Log();
  const size_t cancel = log.find("<02>z*03");
  EXPECT_NE(cancel, std::string::npos) << "the frame block's cancel request\n" << log;
  EXPECT_NE(log.find("<02>yDFF", cancel == std::string::npos ? 0 : cancel), std::string::npos)
      << "the disconnect after it\n"
      << log;
  const std::string written = ReadText(settings.string());
  EXPECT_TRUE(Contains(written, "[Window]")) << written;
  EXPECT_TRUE(Contains(written, "Slot=3")) << written;
}

}  // namespace
