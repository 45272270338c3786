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

#include "common/text_field.h"
#include "model/image.h"
#include "model/project_file.h"

namespace {

using namespace orna;

class QuietMessages : public MessagePort {
 public:
  int Show(const MessageBoxRequest&) override { return BUTTON_OK; }
};

constexpr uint32_t kSegmentSize = 40;

Segment MakeSegment(int n, bool receive) {
  Segment s;
  s.dataFormat = HEX;
  switch (n % (receive ? 3 : 2)) {
    case 0:
      s.kind = CONST;
      s.length = kConstDataMax;
      for (int i = 0; i < kConstDataMax; ++i) s.data[i] = uint8_t(n + i);
      break;
    case 1:
      s.kind = ARRAY;
      s.length = uint16_t(1 + n % 2048);
      break;
    default:
      s.kind = SKIP;
      s.length = 4;
  }
  return s;
}

// 20 full groups, for VORNA with e-mail data, then segments until the next one
// would not fit the 65535 bytes of the block.
ProjectModel LargestProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  for (int g = 0; g < kMaxGroups; ++g) {
    FrameGroup group;
    SetText(group.name, "GROUP_" + std::to_string(g));
    group.asciiConversion = 1 + g % 2;
    for (int k = 0; k < kMaxFrames; ++k) {
      FrameDef& f = group.frames[k].emplace();
      SetText(f.name, "FRAME_" + std::to_string(k));
      f.direction = k < kMaxReceiveFrames ? RECEIVE : SEND;
      SetText(f.area, "%MB" + std::to_string(100 * k));
    }
    m.groups.push_back(group);
  }
  if (kind == VORNA) {
    for (int k = 0; k < 32; ++k) {
      AddressEntry& a = m.addressBook[k];
      a.entryNumber = uint16_t(k);
      a.kind = k % 4 ? ADDRESS_USER : ADDRESS_GROUP;
      SetText(a.name, "\"user" + std::to_string(k) + "\"");
      a.memberCount = a.kind == ADDRESS_GROUP ? 3 : 0;
    }
    for (int k = 0; k < 8; ++k) {
      MailMessage& message = m.mailMessages[k].emplace();
      SetText(message.title, "Message " + std::to_string(k));
      message.items.resize(10);
      for (MailItem& item : message.items) {
        item.length = 12;
        SetText(item.text, "PLC changed.");
      }
    }
  }
  for (int n = 0; ImageSize(m) + kSegmentSize <= kMaxBlockSize; ++n) {
    FrameDef& f = *m.groups[n % kMaxGroups].frames[(n / kMaxGroups) % kMaxFrames];
    int j = 0;
    while (j < kSegments && f.segments[j].kind != SEGMENT_NONE) ++j;
    if (j == kSegments) break;
    f.segments[j] = MakeSegment(n, f.direction == RECEIVE);
  }
  return m;
}

std::vector<uint8_t> FileOf(ProjectModel& m) {
  QuietMessages messages;
  BuildImages(m, messages, nullptr);
  std::vector<uint8_t> file = m.paraImage;
  file.insert(file.end(), m.frameImage.begin(), m.frameImage.end());
  return file;
}

void BM_BuildImages(benchmark::State& state) {
  ProjectModel m = LargestProject(ModuleKind(state.range(0)));
  QuietMessages messages;
  for (auto _ : state) {
    if (BuildImages(m, messages, nullptr) != 0) state.SkipWithError("the project does not fit");
    benchmark::DoNotOptimize(m.frameImage.data());
  }
  state.counters["frame_block_bytes"] = double(m.frameImage.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m.frameImage.size() + m.paraImage.size()));
}

void BM_OpenImage(benchmark::State& state) {
  ProjectModel source = LargestProject(ModuleKind(state.range(0)));
  std::vector<uint8_t> file = FileOf(source);
  QuietMessages messages;
  for (auto _ : state) {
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
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orna_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string in = (dir / "large.ent").string(), out = (dir / "resaved.ent").string();
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  std::string program = ORNA_CLI;
  long peakKb = 0;
  for (auto _ : state) {
    std::vector<char*> argv{program.data(), const_cast<char*>("resave"), in.data(), out.data(), nullptr};
    pid_t pid;
    int status = 0;
    struct rusage usage {};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
        wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("orna resave failed");
      break;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_rss_kb"] = double(peakKb);
  state.counters["file_bytes"] = double(file.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OrnaResave)->Arg(ORNA)->Arg(VORNA)->ArgName("kind")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

BENCHMARK(BM_BuildImages)->Arg(ORNA)->Arg(VORNA)->ArgName("kind")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenImage)->Arg(ORNA)->Arg(VORNA)->ArgName("kind")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
