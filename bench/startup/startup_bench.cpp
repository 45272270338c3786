// The start-up of `orna` as a whole process: `orna info` on the largest frame
// file against a Qt-Core-only program reading the same file, in turns within one
// run, and the peak memory of `orna info` and of an online write to orna-sim.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "image/largest_project.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace orna;

// The status stays -1 when the program could not be spawned or was ended by a signal, so main's
// test for a status other than 0 catches both.
struct Sample {
  double ms = 0;
  long peakKb = 0;
  int status = -1;
};

// Runs a program to its end with its output in `out`; wall time and the child's
// peak resident memory (ru_maxrss of the waited-for process).
Sample RunOnce(const std::vector<std::string>& argv, const std::string& out) {
  // The redirections are prepared before the clock starts. O_TRUNC lets every run reuse the same
  // two files without their growing from run to run.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // The pointers lead into the strings of `argv`, which outlive the call; the list must end with a
  // null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Sample s;
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    // wait4 gives the usage of this one child, where getrusage with RUSAGE_CHILDREN would give the
    // highest peak of all children so far and mix the two programs.
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) s.status = WEXITSTATUS(status);
    s.peakKb = usage.ru_maxrss;
  }
  // Taken after the wait, so the time covers the spawn, the whole run and the exit of the child.
  s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return s;
}

struct Summary {
  double medianMs = 0;
  long peakKb = 0;
};

// Takes a copy, as it sorts the samples by time. They must not be empty: the median is the element
// at size / 2, index 20 of 41 samples or index 1 of 3. The peak is the highest of all the runs,
// not that of the median run.
Summary Summarise(std::vector<Sample> samples) {
  std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
  Summary s{samples[samples.size() / 2].ms, 0};
  for (const Sample& x : samples) s.peakKb = std::max(s.peakKb, x.peakKb);
  return s;
}

void Row(const char* what, const Summary& s) {
  std::printf("| %-46s | %8.2f ms | %6ld kB (%.1f MiB) |\n", what, s.medianMs, s.peakKb, s.peakKb / 1024.0);
}

// orna-sim on a link in the scratch folder, for the online write.
class Simulator {
 public:
  explicit Simulator(const fs::path& dir) : link_((dir / "plc").string()) {
    std::string sim = ORNA_SIM;
    std::vector<char*> argv{sim.data(), const_cast<char*>("--link"), link_.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = (dir / "sim.out").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The -1 after a failed spawn skips the wait below and keeps the destructor from signalling:
    // kill with -1 would go to every process the user may signal.
    if (posix_spawn(&pid_, sim.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The link's appearance is the sign that the simulator can be reached. The wait ends after 500
    // rounds of 10 ms, about 5 seconds, if it does not come.
    for (int i = 0; i < 500 && pid_ > 0 && !fs::exists(link_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Simulator() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& Port() const { return link_; }

 private:
  // Declared before pid_ and set before the constructor's body, which hands its characters to the
  // simulator as the value of --link.
  std::string link_;
  pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  // At least 3 runs: an argument of 1, or one that is not a number (atoi gives 0), becomes 3.
  int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 41;
  // The process id in the name keeps two benchmarks running at once out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("orna_startup_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string out = (dir / "out.txt").string();

  std::printf(
      "Start-up of `orna info` on the largest file, %d runs of each in turn (median time, highest peak RSS)\n\n", runs);
  std::printf("| %-46s | %11s | %20s |\n|---|---|---|\n", "Process", "Time", "Peak RSS");
  for (ModuleKind kind : {ORNA, VORNA}) {
    ProjectModel project = bench::LargestProject(kind);
    std::vector<uint8_t> bytes = bench::FileOf(project);
    std::string file = (dir / (kind == VORNA ? "largest_vorna.ent" : "largest_orna.ent")).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the first run reads the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    std::vector<Sample> orna, core;
    // The two programs alternate, so that a change in the machine's load or clock speed during the
    // benchmark falls on both and hardly shifts the ratio.
    for (int i = 0; i < runs; ++i) {
      orna.push_back(RunOnce({ORNA_CLI, "info", file}, out));
      core.push_back(RunOnce({ORNA_CORE_READ, file}, out));
      if (orna.back().status != 0 || core.back().status != 0) {
        std::fprintf(stderr, "a run failed (orna %d, baseline %d)\n", orna.back().status, core.back().status);
        return 1;
      }
    }
    Summary o = Summarise(orna), c = Summarise(core);
    std::string name = std::string("orna info, ") + (kind == VORNA ? "VORNA" : "ORNA") + " (" +
                       std::to_string(bytes.size()) + " bytes)";
    Row(name.c_str(), o);
    Row("  Qt-Core-only read of the same file", c);
    std::printf("| %-46s | %8.2f x  | %20s |\n", "  ratio", o.medianMs / c.medianMs, "");

    if (kind == VORNA) {
      // Started after the timed `orna info` runs of both kinds, so it takes no processor time from
      // them, and stopped at the end of this block, before the folder with its link is removed.
      Simulator sim(dir);
      std::vector<Sample> writes;
      for (int i = 0; i < 3; ++i) {
        writes.push_back(
            RunOnce({ORNA_CLI, "write", "-q", "--port", sim.Port(), "--slot", "0", "--what", "all", file}, out));
        if (writes.back().status != 0) {
          std::fprintf(stderr, "orna write failed with status %d\n", writes.back().status);
          return 1;
        }
      }
      Row("orna write --what all of that file (orna-sim)", Summarise(writes));
    }
  }
  fs::remove_all(dir);
  return 0;
}
