// Writing and reading the largest frame block through orna-sim: how close the
// transfer comes to the time the bytes need on the line, and what it costs the tool.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "online/connect.h"
#include "link/line_priority.h"
#include "link/serial_port_channel.h"
#include "model/image.h"
#include "online/read.h"
#include "online/write.h"
#include "support/scripted_messages.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using Clock = std::chrono::steady_clock;

// The tool's reaction times: from the wake-up that brought a reply's last byte in
// to the write of the next request, in microseconds.
struct Reactions {
  std::vector<double> samples;
  Clock::time_point lastByteSeen{};
  bool pending = false;
  long waits = 0;  // the waits for the line that ended: the tool's wake-ups
};

// Counts the bytes that cross the line in both directions and times the reactions.
class CountingChannel final : public CommChannel {
 public:
  CountingChannel(std::unique_ptr<CommChannel> inner, uint64_t& sent, uint64_t& received, Reactions& reactions)
      : inner_(std::move(inner)), sent_(sent), received_(received), reactions_(reactions) {}
  OpenResult Open() override { return inner_->Open(); }
  void Close() override { inner_->Close(); }
  int Write(const uint8_t* b, size_t n) override {
    if (reactions_.pending) {
      reactions_.samples.push_back(
          std::chrono::duration<double, std::micro>(Clock::now() - reactions_.lastByteSeen).count());
      reactions_.pending = false;
    }
    int r = inner_->Write(b, n);
    sent_ += n;
    return r;
  }
  int Read(uint8_t* b, size_t n) override {
    int r = inner_->Read(b, n);
    if (r > 0) {
      received_ += uint64_t(r);
      if (b[r - 1] == EOT) {
        reactions_.lastByteSeen = woke_;
        reactions_.pending = true;
      }
    }
    return r;
  }
  void AttachWaker(Waker* waker) override { inner_->AttachWaker(waker); }
  WaitResult WaitForBytes(int ms) override {
    WaitResult r = inner_->WaitForBytes(ms);
    woke_ = Clock::now();
    ++reactions_.waits;
    return r;
  }
  WaitResult WaitForRest(int ms, size_t due) override {
    WaitResult r = inner_->WaitForRest(ms, due);
    woke_ = Clock::now();
    ++reactions_.waits;
    return r;
  }
  int GetStatus(CommStatus& s) override { return inner_->GetStatus(s); }
  void DiscardInput() override { inner_->DiscardInput(); }

 private:
  std::unique_ptr<CommChannel> inner_;
  uint64_t& sent_;
  uint64_t& received_;
  Reactions& reactions_;
  // Starts at the time of construction, so a read before the first wait still has a time to refer
  // to.
  Clock::time_point woke_ = Clock::now();
};

// User and system time of this process with all its threads. The simulator is a process of its own
// and is not included.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The times the process gave up the processor: besides the waits that ended, the
// system wakes a waiting thread to look again (a terminal at every piece of input).
long ContextSwitches() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw;
}

struct Figures {
  double wall = 0, cpu = 0;
  long waits = 0, switches = 0;
  uint64_t bytes = 0;
  size_t chunks = 0;
  bool ok = false;
  double reactionP50 = 0, reactionP99 = 0;  // microseconds, the tool's own part
  // From the simulator: a reply's last byte to the next request's first byte, and how
  // late the simulator itself was with that last byte.
  double lineP50 = 0, lineP99 = 0, simLateP99 = 0;
};

// The simulator's timing lines ("reaction lateness", microseconds) after the first `skip`.
void ReadSimTiming(const std::string& path, size_t skip, std::vector<double>& reaction, std::vector<double>& late,
                   size_t& lines) {
  // Without a file the vectors and `lines` stay as they were, so the percentiles come out as 0.
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return;
  long long r = 0, l = 0;
  lines = 0;
  while (std::fscanf(f, "%lld %lld", &r, &l) == 2) {
    // `lines` counts the skipped lines too, so its final value can serve as the `skip` of a later
    // call. With skip = 5 the sixth line is the first one kept.
    if (lines++ < skip) continue;
    reaction.push_back(double(r));
    late.push_back(double(l));
  }
  std::fclose(f);
}

// Sorts a copy and takes the element at p times the size, rounded down: for 50 samples and p =
// 0.99 that is 49.5, so index 49, the largest. The min keeps p = 1 inside the vector, and no
// samples give 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

class Session {
 public:
  explicit Session(const std::string& device) {
    state_.config.makeChannel = [this](const std::string& d) {
      return std::make_unique<CountingChannel>(MakeSerialPortChannel(d), sent_, received_, reactions_);
    };
    state_.port = orna::ChoosePort(device, nullptr);
    connected_ = Connect(state_, link_, chooser_, menu_).Succeeded();
  }
  ~Session() {
    if (connected_) Disconnect(state_, link_, menu_);
  }
  bool connected() const { return connected_; }
  Reactions& reactions() { return reactions_; }
  std::string LastMessage() const { return messages_.shown.empty() ? "" : messages_.shown.back().text; }

  template <typename Transfer>
  Figures Measure(size_t chunks, const std::string& simTiming, Transfer transfer) {
    Figures f;
    std::vector<double> lineReaction, simLate;
    size_t timingLines = 0;
    ReadSimTiming(simTiming, ~size_t(0), lineReaction, simLate, timingLines);
    reactions_.samples.clear();
    reactions_.pending = false;
    uint64_t before = sent_ + received_;
    double cpu0 = CpuSeconds();
    long switches0 = ContextSwitches();
    reactions_.waits = 0;
    auto t0 = Clock::now();
    f.ok = transfer(ctx_);
    f.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    f.cpu = CpuSeconds() - cpu0;
    f.switches = ContextSwitches() - switches0;
    f.waits = reactions_.waits;
    f.bytes = sent_ + received_ - before;
    f.chunks = chunks;
    f.reactionP50 = Percentile(reactions_.samples, 0.50);
    f.reactionP99 = Percentile(reactions_.samples, 0.99);
    size_t skip = timingLines;
    ReadSimTiming(simTiming, skip, lineReaction, simLate, timingLines);
    f.lineP50 = Percentile(lineReaction, 0.50);
    f.lineP99 = Percentile(lineReaction, 0.99);
    f.simLateP99 = Percentile(simLate, 0.99);
    return f;
  }

 private:
  uint64_t sent_ = 0, received_ = 0;
  Reactions reactions_;
  testing::ScriptedMessages messages_;
  // The order of the members matters from here on: link_ is built from state_ and messages_, and
  // ctx_ from messages_ and state_.link, so those must be declared first.
  LinkState state_;
  LinkContext link_ = LinkOf(state_, messages_, nullptr, SteadyTicks());
  FixedCpuChooser chooser_{0};
  NoLinkMenu menu_;
  OnlineContext ctx_{messages_, nullptr, SteadyTicks(), NoProgress(), &state_.link};
  bool connected_ = false;
};

void Report(const char* what, const Figures& f, long baud) {
  if (!f.ok) {
    std::printf("%-28s FAILED\n", what);
    return;
  }
  if (baud) {
    double line = double(f.bytes) * 10.0 / double(baud);
    std::printf(
        "%-8s %6zu chunks %8llu bytes  wall %7.3f s  line %7.3f s  ratio %.4f (target <= 1.03)  "
        "cpu %.2f %% of wall (target < 2 %%), %.2f s\n",
        what, f.chunks, (unsigned long long)f.bytes, f.wall, line, f.wall / line, 100.0 * f.cpu / f.wall, f.cpu);
  } else {
    std::printf("%-8s %6zu chunks  %.1f us per chunk round trip  cpu %.1f us per chunk\n", what, f.chunks,
                1e6 * f.wall / double(f.chunks), 1e6 * f.cpu / double(f.chunks));
  }
  std::printf(
      "         reaction, reply's last byte to the next request's first byte: p50 %.0f us  p99 %.0f us "
      "(target p99 < 1000)\n"
      "         of it the tool's own, wake-up to request: p50 %.0f us  p99 %.0f us; the simulator's "
      "own lateness p99 %.0f us\n"
      "         the tool's waits for the line %ld, %.1f per chunk; its context switches %ld, %.1f per chunk\n",
      f.lineP50, f.lineP99, f.reactionP50, f.reactionP99, f.simLateP99, f.waits,
      f.chunks ? double(f.waits) / double(f.chunks) : 0.0, f.switches,
      f.chunks ? double(f.switches) / double(f.chunks) : 0.0);
}

int RunAt(long baud, ModuleKind kind, const char* machine, const ProjectModel& project) {
  testing::ScratchFolder dir;
  std::vector<std::string> options;
  if (baud) options = {"--baud", std::to_string(baud)};
  const std::string simTiming = dir / "timing.txt";
  options.push_back("--timing");
  options.push_back(simTiming);
  // The simulator stands for the module's hardware, which has no scheduler to wait for.
  options.push_back("--prompt");
  testing::Simulator sim(dir, options);
  if (sim.Device().empty()) {
    std::fprintf(stderr, "bench: orna-sim did not start (%s)\n", testing::SimPath().c_str());
    return 1;
  }
  Session session(sim.Device());
  if (!session.connected()) {
    std::fprintf(stderr, "bench: connect failed: %s\n", session.LastMessage().c_str());
    return 1;
  }
  testing::ScriptedMessages messages;
  const std::optional<ModuleImage> image = BuildImages(project, ImageTarget::MODULE, messages, nullptr);
  if (!image) return 1;
  const std::vector<uint8_t> block = image->frame;
  const uint32_t length = BlockLength(block, FRAME_BLOCK, kind);
  const size_t chunks = (length + 59) / 60;
  const char* kindName = kind == VORNA ? "VORNA" : "ORNA";
  std::printf("%s frame block of %u bytes, %s, %s machine\n", kindName, length,
              baud ? ("paced at " + std::to_string(baud) + " baud").c_str() : "unpaced", machine);
  Figures w =
      session.Measure(chunks, simTiming, [&](OnlineContext& ctx) { return WriteBlock(ctx, 0, "44", block, length); });
  Report("  write", w, baud);
  ProjectModel back;
  back.moduleKind = kind;
  Figures r = session.Measure(chunks, simTiming, [&](OnlineContext& ctx) { return ReadBlock(back, ctx, 0, "44"); });
  Report("  read", r, baud);
  if (r.ok && BuildFrameBlock(back) != BuildFrameBlock(project)) {
    std::printf("  read back differs from what was written\n");
    return 1;
  }
  return w.ok && r.ok ? 0 : 1;
}

}  // namespace
}  // namespace orna

// Busy processes, one per processor, for the run under load; stopped with the object.
class Load {
 public:
  explicit Load(unsigned processes) {
    for (unsigned i = 0; i < processes; ++i) {
      pid_t pid = ::fork();
      if (pid == 0) {
        // volatile keeps the compiler from removing the loop. The child never leaves it, so it
        // runs none of the parent's later code or destructors.
        volatile uint64_t spin = 0;
        for (;;) spin = spin + 1;
      }
      // A failed fork gives -1, which must not be stored: kill with -1 in the destructor would
      // reach far more than these children.
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~Load() {
    // All are killed before the first wait, so the load ends at once; the waits then leave no
    // zombies behind.
    for (pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }

 private:
  std::vector<pid_t> pids_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // As the tool does: the line's waits ask for prompt wake-ups.
  const bool prompt = orna::PreferPromptWakeUps();
  std::printf("prompt wake-ups for the tool and the simulator: %s\n", prompt ? "yes" : "not allowed here");
  const orna::ProjectModel largest = orna::testing::LargestProject(orna::ORNA);
  // --at BAUD [GROUPS]: one paced write and read, of the largest project or of one of
  // GROUPS groups (2 gives a read of some 40 s at 9600 baud).
  if (argc > 2 && std::string(argv[1]) == "--at") {
    const int groups = argc > 3 ? std::atoi(argv[3]) : 0;
    const orna::ProjectModel project =
        groups > 0 ? orna::testing::FilledProject(orna::ORNA, groups, orna::kSegments) : largest;
    return orna::RunAt(std::atol(argv[2]), orna::ORNA, "idle", project);
  }
  // --quick: the paced write and read only, without and with load.
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  int status = 0;
  status |= orna::RunAt(38400, orna::ORNA, "idle", largest);
  {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    Load load(processors);
    std::printf("(%u busy processes)\n", processors);
    status |= orna::RunAt(38400, orna::ORNA, "loaded", largest);
  }
  if (quick) return status;
  status |= orna::RunAt(0, orna::ORNA, "idle", largest);
  status |= orna::RunAt(0, orna::VORNA, "idle", orna::testing::LargestProject(orna::VORNA));
  return status;
}
