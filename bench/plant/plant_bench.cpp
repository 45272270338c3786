// `orna plant verify` over N simulated modules at 38400 baud, each on a port of its
// own (half on pseudo-terminals, half on loopback TCP): the wall time against the
// slowest module's own verify time in the same run, the CPU time of `orna`, and its
// peak memory, for N from 1 to 50.
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using Clock = std::chrono::steady_clock;
using testing::ScratchFolder;
using testing::Simulator;

// The largest "seconds" of the modules in the run's JSON; -1 when any module is not the same.
double SlowestModule(const std::string& json, int expected) {
  double slowest = 0;
  int same = 0;
  for (size_t at = json.find("\"outcome\": \"same\""); at != std::string::npos;
       at = json.find("\"outcome\": \"same\"", at + 1))
    ++same;
  for (size_t at = json.find("\"seconds\": "); at != std::string::npos; at = json.find("\"seconds\": ", at + 1))
    slowest = std::max(slowest, std::strtod(json.c_str() + at + 11, nullptr));
  return same == expected ? slowest : -1;
}

struct Point {
  int modules = 0;
  double wall = 0, slowest = 0, cpu = 0;
  long maxRssKiB = 0;
  long wakeUps = 0;  // the times orna gave up the processor to wait
};

Point Measure(int count, const std::string& project, const ScratchFolder& dir) {
  std::vector<std::unique_ptr<Simulator>> sims;
  std::string list = "name,port,slot,project\n";
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> options{"--baud", "38400", "--load", "0:" + project};
    const bool tcp = i % 2 == 1;
    if (tcp) options.insert(options.begin(), {"--listen", "127.0.0.1:0"});
    sims.push_back(std::make_unique<Simulator>(options));
    list += "M" + std::to_string(i) + "," + (tcp ? "tcp://" : "") + sims.back()->Device() + ",0," + project + "\n";
  }
  const std::string plant = dir / ("plant" + std::to_string(count) + ".csv");
  std::ofstream(plant) << list;
  const std::string out = dir / "run.json", err = dir / "run.err";
  auto t0 = Clock::now();
  pid_t pid = testing::Spawn({testing::OrnaPath(), "plant", "verify", plant, "--json", "--jobs", std::to_string(count)},
                             out, err);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Point p;
  p.modules = count;
  p.wall = std::chrono::duration<double>(Clock::now() - t0).count();
  p.slowest = SlowestModule(testing::ReadText(out), count);
  p.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  p.maxRssKiB = usage.ru_maxrss;
  p.wakeUps = usage.ru_nvcsw;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::fprintf(stderr, "bench: orna plant verify ended with %d\n%s", status, testing::ReadText(err).c_str());
  return p;
}

}  // namespace
}  // namespace orna

int main(int argc, char** argv) {
  using namespace orna;
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 5, 10, 20, 50};
  ScratchFolder dir("orna-bench-plant");
  const std::string project = dir / "project.ent";
  if (!testing::SaveAs(testing::FilledProject(ORNA, 2, 2), project)) return 1;
  std::printf("modules  wall s  slowest module s  wall/slowest  orna CPU s  CPU %% of a core  per 10 modules  peak RSS KiB  wake-ups per module\n");
  for (int count : counts) {
    Point p = Measure(count, project, dir);
    const double share = 100.0 * p.cpu / p.wall;
    std::printf("%7d  %6.2f  %16.2f  %12.3f  %10.3f  %14.2f  %14.2f  %12ld  %18ld\n", p.modules, p.wall, p.slowest,
                p.slowest > 0 ? p.wall / p.slowest : 0.0, p.cpu, share, share * 10.0 / p.modules, p.maxRssKiB,
                p.wakeUps / p.modules);
    std::fflush(stdout);
  }
  return 0;
}
