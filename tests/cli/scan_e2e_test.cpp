// The slot scan and the memory watch against orna-sim: the logic over the serial
// port channel, and `orna scan` / `orna memory --watch` as a user runs them.
#include <gtest/gtest.h>

#include <regex>

#include <QCoreApplication>
#include <algorithm>
#include <csignal>

#include "cli/ctrl_c.h"
#include "online/connect.h"
#include "link/serial_port_channel.h"
#include "online/online_fakes.h"
#include "online/scan.h"
#include "support/qt_app.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::Contains;
using testing::InterruptOrna;
using testing::ReadText;
using testing::RunOrna;
using testing::SaveAs;
using testing::ScratchFolder;
using testing::Simulator;

// A standard module in one slot and a fast one in another, each set up its own way.
struct Rack {
  // Writes both project files in its body, so a test must check `saved` before it hands Loads() to
  // a Simulator. The second SaveAs runs only when the first succeeded, and either failure leaves
  // `saved` false.
  explicit Rack(const ScratchFolder& dir) : orna(dir / "orna.ent"), vorna(dir / "vorna.ent") {
    ProjectModel standard = testing::FilledProject(ORNA, 1, 1);
    BasicParams& s = standard.basicParams;
    std::copy_n((const uint8_t[]){10, 1, 2, 3}, 4, s.ipAddress);
    std::copy_n((const uint8_t[]){255, 255, 0, 0}, 4, s.subnetMask);
    s.stationNo = 7;
    ProjectModel fast = testing::FilledProject(VORNA, 1, 1);
    BasicParams& f = fast.basicParams;
    std::copy_n((const uint8_t[]){192, 168, 9, 20}, 4, f.ipAddress);
    std::copy_n((const uint8_t[]){255, 255, 255, 128}, 4, f.subnetMask);
    f.stationNo = 63;
    f.hsLinkMode = 0;
    f.media = 3;
    saved = SaveAs(standard, orna) && SaveAs(fast, vorna);
  }
  // orna-sim options that put them in slots 1 and 4.
  std::vector<std::string> Loads() const { return {"--load", "1:" + orna, "--load", "4:" + vorna}; }
  std::string orna, vorna;
  bool saved = false;
};

TEST(OrnaScan, ListsEachSlotWithItsModuleOrAsEmpty) {
  ScratchFolder dir;
  Rack rack(dir);
  ASSERT_TRUE(rack.saved);
  Simulator sim(dir, rack.Loads());
  auto json = RunOrna(dir, {"scan", "--port", sim.Device(), "--slots", "0-5", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::string empty =
      "    {\n      \"slot\": %,\n      \"state\": \"empty\",\n      \"module\": null,\n"
      "      \"reason\": \"the PLC refused to read the slot (\\\"Error Message 0x03 occurred\\\")\"\n    }";
  auto emptySlot = [&](int n) {
    std::string s = empty;
    s.replace(s.find('%'), 1, std::to_string(n));
    return s;
  };
  auto coded = [](const char* key, const char* name, int value) {
    return std::string("        \"") + key + "\": {\n" +
           (name ? std::string("          \"name\": \"") + name + "\",\n" : "") +
           "          \"value\": " + std::to_string(value) + "\n        }";
  };
  EXPECT_EQ(json.out, "{\n  \"formatVersion\": 1,\n  \"slots\": [\n" + emptySlot(0) +
                          ",\n    {\n      \"slot\": 1,\n      \"state\": \"module\",\n      \"module\": {\n" +
                          coded("kind", "orna", 0) +
                          ",\n        \"ipAddress\": \"10.1.2.3\",\n        \"subnetMask\": \"255.255.0.0\",\n"
                          "        \"stationNo\": 7,\n" +
                          coded("hsLinkMode", nullptr, 1) + ",\n" + coded("media", "10b-2-5", 0) +
                          "\n      }\n    },\n" + emptySlot(2) + ",\n" + emptySlot(3) +
                          ",\n    {\n      \"slot\": 4,\n      \"state\": \"module\",\n      \"module\": {\n" +
                          coded("kind", "vorna", 1) +
                          ",\n        \"ipAddress\": \"192.168.9.20\",\n        \"subnetMask\": \"255.255.255.128\",\n"
                          "        \"stationNo\": 63,\n" +
                          coded("hsLinkMode", "extended", 0) + ",\n" + coded("media", "100m-half", 3) +
                          "\n      }\n    },\n" + emptySlot(5) + "\n  ]\n}\n");
  // Each slot is asked for its parameter block once; no frame block is read.
  for (const char* frameRead : {"<02>z40144", "<02>z40444"}) EXPECT_FALSE(Contains(sim.Log(), frameRead)) << sim.Log();

  auto table = RunOrna(dir, {"scan", "--port", sim.Device(), "--slots", "3-4"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out,
            "Slot Module  IP Address      Subnet Mask     Station No HS Link Mode              Media\n"
            "3    (empty) the PLC refused to read the slot (\"Error Message 0x03 occurred\")\n"
            "4    VORNA   192.168.9.20    255.255.255.128 63         Extended Mode(200 WORD)   100M/HALF\n");
  // Standard error is a file here: each slot is told there as it is done.
  EXPECT_TRUE(Contains(table.err,
                       "orna scan: slot 3: empty, the PLC refused to read the slot (\"Error Message 0x03 occurred\")\n"
                       "orna scan: slot 4: VORNA 192.168.9.20\n"))
      << table.err;
  EXPECT_TRUE(Contains(table.err, "Disconnection is completed.")) << table.err;
  auto quiet = RunOrna(dir, {"-q", "scan", "--port", sim.Device(), "--slots", "3-4"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

// A hang-up ends the scan where it happens: the slots done are listed, the rest
// as not scanned, nothing more goes out (the disconnect neither), and the status
// says the work was not done.
TEST(OrnaScan, ALostLineEndsTheScanWithTheRestNotScanned) {
  ScratchFolder dir;
  Rack rack(dir);
  ASSERT_TRUE(rack.saved);
  std::vector<std::string> options = rack.Loads();
  // Frames: 1 connect, 2 slot 0, 3-4 slot 1 (two chunks), 5 slot 2.
  options.insert(options.end(), {"--fault", "5:hangup"});
  Simulator sim(dir, options);
  auto r = RunOrna(dir, {"scan", "--port", sim.Device(), "--slots", "0-4", "--trace"});
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string lost = "the line was lost (\"The port was closed: the device hung up or was unplugged.\")";
  EXPECT_EQ(r.out,
            "Slot Module  IP Address      Subnet Mask     Station No HS Link Mode              Media\n"
            "0    (empty) the PLC refused to read the slot (\"Error Message 0x03 occurred\")\n"
            "1    ORNA    10.1.2.3        255.255.0.0     7          -                         10B-2/5\n"
            "2    (not scanned) " +
                lost +
                "\n"
                "3    (not scanned) " +
                lost +
                "\n"
                "4    (not scanned) " +
                lost + "\n");
  size_t sent = 0;
  for (size_t at = r.err.find(" ms  -> "); at != std::string::npos; at = r.err.find(" ms  -> ", at + 1)) ++sent;
  EXPECT_EQ(sent, 5u) << r.err;
  EXPECT_TRUE(Contains(r.err, "orna scan: slot 2: not scanned, " + lost + "\n")) << r.err;

  Simulator again({"--fault", "3:hangup"});
  auto json = RunOrna(dir, {"scan", "--port", again.Device(), "--slots", "0-1", "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_TRUE(Contains(json.out, "      \"slot\": 1,\n      \"state\": \"not-scanned\",\n      \"module\": null,\n"))
      << json.out;
}

TEST(OrnaScan, UsageErrorsComeBeforeTheLine) {
  ScratchFolder dir;
  // Slots run from 0 to 55, so 56 is one too high; 9-3 runs backwards and 1- has no end. The last
  // two rows are refused for the watch: a value of 0, and a watch joined with --json.
  const std::vector<std::vector<std::string>> cases = {
      {"scan"},
      {"scan", "--port", "/nowhere", "--slots", "56"},
      {"scan", "--port", "/nowhere", "--slots", "9-3"},
      {"scan", "--port", "/nowhere", "--slots", "1-"},
      {"scan", "--port", "/nowhere", "--cpu", "c"},
      {"scan", "--port", "/nowhere", "--timeout", "50"},
      {"memory", "--port", "/nowhere", "--slot", "0", "--address", "0", "--watch", "0"},
      {"memory", "--port", "/nowhere", "--slot", "0", "--address", "0", "--watch", "2", "--json"},
  };
  for (const auto& args : cases) {
    auto r = RunOrna(dir, args);
    EXPECT_EQ(r.status, 2) << args.back() << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << args.back();
  }
}

// Scans over the logic, with a recording progress window and message port.
struct ScanRig {
  explicit ScanRig(const std::string& device) {
    testing::TestApp<QCoreApplication>();
    state.config.makeChannel = MakeSerialPortChannel;
    state.port = ChoosePort(device, nullptr);
    progress.link = &state.link;
    link = std::make_unique<LinkContext>(LinkOf(state, messages, nullptr, SteadyTicks()));
    FixedCpuChooser chooser(0);
    NoLinkMenu menu;
    connected = Connect(state, *link, chooser, menu).Succeeded();
    messages.Clear();
  }
  ~ScanRig() {
    NoLinkMenu menu;
    state.link.ClearCancel();
    Disconnect(state, *link, menu);
  }
  testing::ScriptedMessages messages;
  testing::RecordingProgress progress;
  LinkState state;
  std::unique_ptr<LinkContext> link;
  bool connected = false;
  OnlineContext ctx{messages, nullptr, SteadyTicks(), progress, &state.link};
};

// A slot that stays silent, answers later than the scan waits, or whose block
// comes back damaged, is listed as empty with its reason in words; the scan goes
// on and shows no box.
TEST(SlotScan, UnansweredLateAndDamagedSlotsAreEmptyWithTheirReason) {
  ScratchFolder dir;
  Rack rack(dir);
  ASSERT_TRUE(rack.saved);
  std::vector<std::string> options = rack.Loads();
  // Frames: 1 connect, 2 slot 0, 3-4 slot 1 (two chunks), 5 slot 2, 6 slot 3 ...
  for (const char* fault : {"2:silent", "4:badbcc", "6:slow:1500"}) options.insert(options.end(), {"--fault", fault});
  Simulator sim(dir, options);
  ScanRig rig(sim.Device());
  ASSERT_TRUE(rig.connected) << sim.Log();
  ScanOptions scanOptions;
  scanOptions.replyTimeoutMs = 1000;
  std::vector<int> told;
  scanOptions.slotDone = [&](const SlotScan& scan) { told.push_back(scan.slot); };
  ScanResult result = ScanSlots(rig.ctx, SlotRange{0, 4}, scanOptions);
  EXPECT_FALSE(result.cancelled);
  ASSERT_EQ(result.scanned.size(), 5u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(result.scanned[size_t(n)].slot, n);
  EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 3, 4}));
  const std::string silent = "no answer within 1000 ms: no module there, or one that does not answer";
  const std::string refused = "the PLC refused to read the slot (\"Error Message 0x03 occurred\")";
  // Only a slot the PLC refused is empty; the others say what they are not.
  struct Expected {
    SlotState state;
    std::string label, reason;
  } expected[] = {
      {SlotState::NO_ANSWER, "(no answer)", silent},
      {SlotState::UNREADABLE, "(unreadable)", "the reply could not be read (\"BCC is incorrect\")"},
      {SlotState::EMPTY, "(empty)", refused},
      // Its refusal came after the scan's own wait: the wait given is the one kept.
      {SlotState::NO_ANSWER, "(no answer)", silent},
  };
  for (size_t n = 0; n < std::size(expected); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(result.scanned[n].module);
    EXPECT_EQ(result.scanned[n].state, expected[n].state);
    EXPECT_EQ(ScanRowTexts(result.scanned[n])[1], expected[n].label);
    EXPECT_EQ(ScanRowTexts(result.scanned[n])[2], expected[n].reason);
  }
  ASSERT_TRUE(result.scanned[4].module);
  EXPECT_EQ(result.scanned[4].state, SlotState::MODULE);
  EXPECT_EQ(result.scanned[4].module->kind, VORNA);
  EXPECT_TRUE(rig.messages.shown.empty()) << rig.messages.Texts().front();
  EXPECT_EQ(rig.progress.opens, 1);
  EXPECT_EQ(rig.progress.closes, 1);
  EXPECT_EQ(rig.progress.rates.back(), "100");
}

TEST(SlotScan, CancelKeepsTheSlotsDone) {
  ScratchFolder dir;
  Rack rack(dir);
  ASSERT_TRUE(rack.saved);
  Simulator sim(dir, rack.Loads());
  ScanRig rig(sim.Device());
  ASSERT_TRUE(rig.connected) << sim.Log();
  // One slot of 56 is about 1.8 percent and two are about 3.6, so a rate of 2 is first reached
  // with the second slot.
  rig.progress.cancelAtRate = 2;  // as slot 1 is done
  ScanResult result = ScanSlots(rig.ctx, SlotRange{0, 55});
  EXPECT_TRUE(result.cancelled);
  ASSERT_FALSE(result.scanned.empty());
  EXPECT_LT(result.scanned.size(), 56u);
  // The exact count is left open. The last slot being one less than the count fits an unbroken run
  // from 0: with two slots kept, the last is slot 1.
  EXPECT_EQ(result.scanned.back().slot, int(result.scanned.size()) - 1);
  EXPECT_EQ(rig.progress.closes, 1);
  EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(OrnaScan, CtrlCCancelsTheScanAndStillDisconnects) {
  ScratchFolder dir;
  Rack rack(dir);
  ASSERT_TRUE(rack.saved);
  std::vector<std::string> options = rack.Loads();
  options.insert(options.end(), {"--baud", "9600"});
  Simulator sim(dir, options);
  auto r = InterruptOrna(dir, sim, {"scan", "--port", sim.Device()}, 6);
  EXPECT_EQ(r.status, 130);
  EXPECT_TRUE(Contains(r.err, ": cancelled\n")) << r.err;
  EXPECT_TRUE(Contains(r.err, "Disconnection is completed.")) << r.err;
  EXPECT_EQ(r.out, "") << "a scan cut short lists nothing";
  EXPECT_FALSE(Contains(sim.Log(), "<02>z43711")) << "it stopped long before the last slot";
}

// The watch prints the whole dump once, then only the lines that changed: here the
// simulator's counter byte at 1005 goes up with each read.
TEST(OrnaMemory, WatchPrintsTheChangedLinesUntilCtrlC) {
  ScratchFolder dir;
  Simulator sim(dir, {"--memory-counter", "0x1005"});
  pid_t pid = testing::Spawn(
      {testing::OrnaPath(), "memory", "--port", sim.Device(), "--slot", "3", "--address", "1000", "--watch", "1"},
      dir / "watch.out", dir / "watch.err");
  ASSERT_GT(pid, 0);
  auto lines = [&] {
    const std::string out = ReadText(dir / "watch.out");
    return std::count(out.begin(), out.end(), '\n');
  };
  for (int i = 0; i < 1000 && lines() < 26; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(pid, SIGINT);
  EXPECT_EQ(testing::Wait(pid), 130);
  const std::string out = ReadText(dir / "watch.out");
  ASSERT_GE(lines(), 26) << out;
  const std::string first = "0x00001000  |  10 11 12 13 14 01 16 17 18 19 1A 1B 1C 1D 1E 1F  |  ................\n";
  EXPECT_EQ(out.substr(0, first.size()), first);
  const size_t rest = out.find("0x00001170");
  ASSERT_NE(rest, std::string::npos);
  const std::string changed = out.substr(out.find('\n', rest) + 1);
  // Each changed line after the time of day it was read.
  const std::regex stamped(
      R"(\d\d:\d\d:\d\d\.\d\d\d  0x00001000  \|  10 11 12 13 14 0([23]) 16 17 18 19 1A 1B 1C 1D 1E 1F  \|  \.{16}\n)");
  std::smatch second, third;
  ASSERT_TRUE(std::regex_search(changed, second, stamped)) << changed;
  EXPECT_EQ(second.position(0), 0) << changed;
  EXPECT_EQ(second[1], "2");
  const std::string after = second.suffix().str();
  ASSERT_TRUE(std::regex_search(after, third, stamped)) << changed;
  EXPECT_EQ(third[1], "3");
  const std::string err = ReadText(dir / "watch.err");
  EXPECT_TRUE(Contains(err, ": cancelled\n")) << err;
  EXPECT_TRUE(Contains(err, "Disconnection is completed.")) << err;
}

// --count ends a watch by itself after so many repeats.
TEST(OrnaMemory, WatchWithACountStopsAfterItsRepeats) {
  ScratchFolder dir;
  Simulator sim(dir, {"--memory-counter", "0x1005"});
  auto run = RunOrna(
      dir, {"memory", "--port", sim.Device(), "--slot", "3", "--address", "1000", "--watch", "1", "--count", "2"});
  EXPECT_EQ(run.status, 0) << run.err;
  const size_t lines = size_t(std::count(run.out.begin(), run.out.end(), '\n'));
  EXPECT_EQ(lines, 24u + 2u) << run.out;  // the page, then the counter's line twice
  EXPECT_EQ(RunOrna(dir, {"memory", "--port", sim.Device(), "--slot", "3", "--address", "0", "--count", "2"}).status,
            2);
}

}  // namespace
}  // namespace orna
