// A frame block written and read through a serial device server (ser2net, raw
// TCP and Telnet with serial port control) in front of orna-sim, beside the same
// transfer straight over the simulator's pseudo-terminal: how much of the line's
// rate the network path keeps, and how much time it adds to each chunk.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "online/connect.h"
#include "link/network_channel.h"
#include "link/ser2net_server.h"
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

// Counts the bytes of the loader protocol (the Telnet layer's own bytes are not the line's).
class CountingChannel final : public CommChannel {
 public:
  CountingChannel(std::unique_ptr<CommChannel> inner, uint64_t& bytes) : inner_(std::move(inner)), bytes_(bytes) {}
  OpenResult Open() override { return inner_->Open(); }
  void Close() override { inner_->Close(); }
  int Write(const uint8_t* b, size_t n) override {
    bytes_ += n;
    return inner_->Write(b, n);
  }
  int Read(uint8_t* b, size_t n) override {
    int r = inner_->Read(b, n);
    if (r > 0) bytes_ += uint64_t(r);
    return r;
  }
  int GetStatus(CommStatus& s) override { return inner_->GetStatus(s); }
  WaitResult WaitForBytes(int ms) override { return inner_->WaitForBytes(ms); }
  WaitResult WaitForRest(int ms, size_t due) override { return inner_->WaitForRest(ms, due); }
  void AttachWaker(Waker* waker) override { inner_->AttachWaker(waker); }
  void DiscardInput() override { inner_->DiscardInput(); }

 private:
  std::unique_ptr<CommChannel> inner_;
  uint64_t& bytes_;
};

struct Figures {
  double wall = 0;
  uint64_t bytes = 0;
  bool ok = false;
};

// Writes the block into slot 0 and reads it back; `makeChannel` gives the path.
Figures Transfer(const std::function<std::unique_ptr<CommChannel>()>& makeChannel, const std::vector<uint8_t>& block,
                 ModuleKind kind) {
  Figures f;
  testing::ScriptedMessages messages;
  LinkState state;
  state.config.makeChannel = [&](const std::string&) {
    return std::make_unique<CountingChannel>(makeChannel(), f.bytes);
  };
  state.port = orna::ChoosePort("/bench", nullptr);
  LinkContext link = LinkOf(state, messages, nullptr, SteadyTicks());
  FixedCpuChooser chooser(0);
  NoLinkMenu menu;
  if (!Connect(state, link, chooser, menu)) {
    std::fprintf(stderr, "bench: connect failed: %s\n", messages.shown.empty() ? "" : messages.shown[0].text.c_str());
    return f;
  }
  OnlineContext ctx{messages, nullptr, SteadyTicks(), NoProgress(), &state.link};
  const uint32_t length = BlockLength(block, FRAME_BLOCK, kind);
  f.bytes = 0;
  auto t0 = Clock::now();
  ProjectModel back;
  back.moduleKind = kind;
  f.ok = WriteBlock(ctx, 0, "44", block, length) && ReadBlock(back, ctx, 0, "44");
  f.wall = std::chrono::duration<double>(Clock::now() - t0).count();
  f.ok = f.ok && BuildFrameBlock(back) == block;
  Disconnect(state, link, menu);
  return f;
}

int RunAt(long baud) {
  const ModuleKind kind = ORNA;
  ProjectModel model = testing::FilledProject(kind, 3, 4);
  const std::vector<uint8_t> block = BuildFrameBlock(model);
  const size_t chunks = (block.size() + 59) / 60;
  std::printf("ORNA frame block of %zu bytes (%zu chunks), %s\n", block.size(), chunks,
              baud ? ("paced at " + std::to_string(baud) + " baud").c_str() : "unpaced");

  testing::ScratchFolder dir;
  std::vector<std::string> options;
  if (baud) options = {"--baud", std::to_string(baud)};
  testing::Simulator sim(dir, options);
  testing::Ser2Net server(dir, sim.Device());
  // The same server without its wait for more characters before it passes bytes on.
  testing::ScratchFolder quickDir;
  testing::Ser2Net quick(quickDir, sim.Device(), "38400n81", "chardelay: false");
  if (sim.Device().empty() || !server.Running() || !quick.Running()) {
    std::fprintf(stderr, "bench: orna-sim or ser2net did not start\n%s", server.Output().c_str());
    return 1;
  }
  struct Path {
    const char* name;
    std::function<std::unique_ptr<CommChannel>()> make;
  } paths[] = {
      {"pseudo-terminal", [&] { return MakeSerialPortChannel(sim.Device()); }},
      {"ser2net raw TCP", [&] { return MakeNetworkChannel(server.RawUrl()); }},
      {"ser2net RFC 2217", [&] { return MakeNetworkChannel(server.TelnetUrl()); }},
      {"raw, no chardelay", [&] { return MakeNetworkChannel(quick.RawUrl()); }},
      {"RFC 2217, no chardelay", [&] { return MakeNetworkChannel(quick.TelnetUrl()); }},
  };
  double direct = 0;
  int status = 0;
  for (const Path& p : paths) {
    // The server keeps the device a moment after a client has gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Figures f = Transfer(p.make, block, kind);
    if (!f.ok) {
      std::printf("  %-22s FAILED\n", p.name);
      status = 1;
      continue;
    }
    if (direct == 0) direct = f.wall;
    std::printf("  %-22s %8llu bytes  wall %7.3f s", p.name, (unsigned long long)f.bytes, f.wall);
    if (baud) std::printf("  line ratio %.4f", f.wall / (double(f.bytes) * 10.0 / double(baud)));
    std::printf("  %.0f us per chunk round trip  %.3f x the pseudo-terminal\n", 1e6 * f.wall / double(2 * chunks),
                f.wall / direct);
  }
  return status;
}

}  // namespace
}  // namespace orna

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int status = 0;
  status |= orna::RunAt(38400);
  status |= orna::RunAt(0);
  return status;
}
