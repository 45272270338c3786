// What keeping the unsaved edits costs the window's thread after a command that
// changed the project: handing a frame file of the largest size to the recovery
// file's writer, against writing it there and then (the companion and the file,
// each atomically, as the writer does on its own thread).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/recovery_file.h"
#include "files/file_io.h"

namespace {

namespace fs = std::filesystem;
using namespace orna;

constexpr size_t kFrameFileMax = 64 * 1024;

std::string Folder(const char* name) {
  const fs::path folder = fs::temp_directory_path() / (std::string("orna-bench-recovery-") + name);
  fs::create_directories(folder);
  return folder.string();
}

// Each iteration changes one byte, as each edit does: no write is skipped as a repeat.
void BM_WriteOnTheWindowThread(benchmark::State& state) {
  const std::string folder = Folder("inline");
  const std::string path = RecoveryFilePath(folder);
  const std::string project = "/home/user/plant.ent";
  const std::span<const uint8_t> name(reinterpret_cast<const uint8_t*>(project.data()), project.size());
  std::vector<uint8_t> bytes(kFrameFileMax, 0x5A);
  std::string reason;
  for (auto _ : state) {
    ++bytes[100];
    if (!WriteOutputFile(path + ".path", {name}, reason, OutputMode::PRIVATE) ||
        !WriteOutputFile(path, {std::span<const uint8_t>(bytes)}, reason, OutputMode::PRIVATE))
      state.SkipWithError(reason.c_str());
  }
  fs::remove_all(folder);
}

void BM_HandToTheWriter(benchmark::State& state) {
  const std::string folder = Folder("writer");
  {
    RecoveryFile recovery(folder);
    std::vector<uint8_t> bytes(kFrameFileMax, 0x5A);
    for (auto _ : state) {
      ++bytes[100];
      recovery.Keep(bytes, "/home/user/plant.ent");
    }
    recovery.Flush();
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_WriteOnTheWindowThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandToTheWriter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
