// Building and reading the largest project a frame block can hold, for both
// kinds, and `orna resave` of that file as a separate process (time and peak memory).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "image/largest_project.h"

namespace {

using namespace orna;
using namespace orna::bench;

void BM_BuildImages(benchmark::State& state) {
  ProjectModel m = LargestProject(ModuleKind(state.range(0)));
  QuietMessages messages;
  std::optional<ModuleImage> image;
  for (auto _ : state) {
    image = BuildImages(m, ImageTarget::FILE, messages, nullptr);
    if (!image) state.SkipWithError("the project does not fit");
    benchmark::DoNotOptimize(image);
  }
  if (!image) return;
  state.counters["frame_block_bytes"] = double(image->frame.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image->frame.size() + image->para.size()));
}

void BM_OpenImage(benchmark::State& state) {
  ProjectModel source = LargestProject(ModuleKind(state.range(0)));
  std::vector<uint8_t> file = FileOf(source);
  QuietMessages messages;
  for (auto _ : state) {
    // A fresh model for each pass keeps one load from building on the last; making and destroying
    // it is part of the measured time.
    ProjectModel m;
    if (LoadProjectImage(m, messages, nullptr, file, "large.ent", "large.ent") != 0)
      state.SkipWithError("the file does not open");
    benchmark::DoNotOptimize(m.groups.data());
  }
  state.counters["file_bytes"] = double(file.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

#ifdef ORNA_CLI
// `orna resave` of the largest file, each run a process of its own; the peak
// resident memory is that of the child (getrusage of the waited-for process).
void BM_OrnaResave(benchmark::State& state) {
  ProjectModel source = LargestProject(ModuleKind(state.range(0)));
  std::vector<uint8_t> file = FileOf(source);
  // The process id in the folder name keeps benchmarks running at the same time out of each
  // other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orna_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string in = (dir / "large.ent").string(), out = (dir / "resaved.ent").string();
  // The stream is a temporary: it is flushed and closed at the end of this statement, before a
  // child opens the file.
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  std::string program = ORNA_CLI;
  long peakKb = 0;
  for (auto _ : state) {
    std::vector<char*> argv{program.data(), const_cast<char*>("resave"), in.data(), out.data(), nullptr};
    pid_t pid;
    int status = 0;
    struct rusage usage {};
    // The order of the tests matters: wait4 needs the pid of a successful spawn, and the status
    // means something only once wait4 has returned that pid. A child ended by a signal counts as
    // failed, like one with a non-zero exit code.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
        wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("orna resave failed");
      break;
    }
    // The largest peak of all runs is kept, not the last: runs of 900, 950 and 920 report 950.
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_rss_kb"] = double(peakKb);
  state.counters["file_bytes"] = double(file.size());
  // Reached after a failed run too, as the break leaves only the loop, so the folder does not stay
  // behind.
  std::filesystem::remove_all(dir);
}
// The work is done in the child, whose processor time is not this process's own, so wall time
// decides how many iterations run.
BENCHMARK(BM_OrnaResave)->Arg(ORNA)->Arg(VORNA)->ArgName("kind")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

BENCHMARK(BM_BuildImages)->Arg(ORNA)->Arg(VORNA)->ArgName("kind")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenImage)->Arg(ORNA)->Arg(VORNA)->ArgName("kind")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
