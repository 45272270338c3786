// Starting orna-sim and orna for end-to-end tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"

// Runs the simulator and the command-line program as child processes whose output goes to files in
// a scratch folder. A simulator object starts its process, polls the output file for the
// terminal's name and ends the process when destroyed. A run of orna blocks until the program
// exits, then returns its status and both outputs.
extern char** environ;

namespace orna::testing {

inline std::string BuildDir() {
  const char* dir = std::getenv("ORNA_BUILD_DIR");
  return dir ? dir : ".";
}
inline std::string SimPath() { return BuildDir() + "/sim/orna-sim"; }
inline std::string OrnaPath() { return BuildDir() + "/cli/orna"; }

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file that cannot be opened reads as empty text, so callers may poll before anything has been
// written.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Spawns a program with stdout and stderr going to files.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& out, const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The pointers refer to the strings in argv, which outlive the spawn call; the list must end
  // with a null pointer.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A program ended by a signal gives 128 plus its number, so SIGTERM (15) gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// orna-sim on its own pseudo-terminal for the life of the object.
class Sim {
 public:
  Sim(const ScratchFolder& dir, std::vector<std::string> options) : out_(dir / "sim.out"), err_(dir / "sim.err") {
    std::vector<std::string> argv{SimPath(), "--verbose"};
    argv.insert(argv.end(), options.begin(), options.end());
    pid_ = Spawn(argv, out_, err_);
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
      std::string text = ReadText(out_);
      // Only text ending in a newline is taken, so a half-written name is never used. After 500
      // polls of 10 ms, about five seconds, the name stays empty.
      if (!text.empty() && text.back() == '\n') {
        device_ = text.substr(0, text.size() - 1);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Sim() {
    // A failed start leaves -1 here, and kill with -1 would signal every process the user may
    // signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      Wait(pid_);
    }
  }
  const std::string& device() const { return device_; }
  std::string Log() const { return ReadText(err_); }
  // Waits until the simulator has answered `count` frames; false after ten seconds.
  bool AwaitRequests(int count) const {
    // The space after the number keeps a wait for #1 from being met by #10.
    std::string mark = "#" + std::to_string(count) + " ";
    for (int i = 0; i < 1000; ++i) {
      if (Log().find(mark) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  std::string out_, err_, device_;
  pid_t pid_ = -1;
};

struct Run {
  int status = -1;
  std::string out, err;
};

// Runs orna with the arguments and waits for it.
inline Run RunOrna(const ScratchFolder& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv{OrnaPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  Run r;
  pid_t pid = Spawn(argv, dir / "orna.out", dir / "orna.err");
  // Waiting on -1 would collect any child that ended, such as a simulator still owned by a test,
  // so a failed start skips the wait.
  r.status = pid > 0 ? Wait(pid) : -1;
  r.out = ReadText(dir / "orna.out");
  r.err = ReadText(dir / "orna.err");
  return r;
}

}  // namespace orna::testing
