// orna-sim on a pseudo-terminal of its own for the life of the object, for every
// test that talks to a module: it logs each frame it answers, and it dies with the
// test process.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/process_runner.h"
#include "support/scratch_folder.h"

namespace orna::testing {

class Simulator {
 public:
  // Its output and frame log in `dir` (sim.out, sim.err), or in a folder of its own.
  explicit Simulator(std::vector<std::string> options = {}) : own_(std::make_unique<ScratchFolder>("orna-sim")) {
    Start(*own_, options);
  }
  Simulator(const ScratchFolder& dir, std::vector<std::string> options) { Start(dir, options); }
  ~Simulator() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      Wait(pid_);
    }
  }
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  bool Running() const { return !device_.empty(); }
  // The terminal the tool opens.
  const std::string& Device() const { return device_; }
  // The frames and replies so far, one line each.
  std::string Log() const { return ReadText(err_); }
  // Waits until the simulator has answered `count` frames; false after ten seconds.
  bool AwaitRequests(int count) const {
    const std::string mark = "#" + std::to_string(count) + " ";
    for (int i = 0; i < 1000; ++i) {
      if (Contains(Log(), mark)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  void Start(const ScratchFolder& dir, const std::vector<std::string>& options) {
    out_ = dir / "sim.out";
    err_ = dir / "sim.err";
    std::vector<std::string> argv{SimPath(), "--verbose"};
    argv.insert(argv.end(), options.begin(), options.end());
    // An earlier simulator's files in the same folder must not be read as this one's
    // terminal before the child has truncated them.
    std::error_code ignored;
    std::filesystem::remove(out_, ignored);
    std::filesystem::remove(err_, ignored);
    pid_ = Spawn(argv, out_, err_);
    // The first line on standard output is the terminal, ready for a client.
    for (int i = 0; i < 1000 && pid_ > 0; ++i) {
      std::string text = ReadText(out_);
      if (!text.empty() && text.back() == '\n') {
        device_ = text.substr(0, text.size() - 1);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::unique_ptr<ScratchFolder> own_;
  std::string out_, err_, device_;
  pid_t pid_ = -1;
};

}  // namespace orna::testing
