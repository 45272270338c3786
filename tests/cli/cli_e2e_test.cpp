// The online commands of `orna` against orna-sim over a real pseudo-terminal.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <csignal>
#include <functional>
#include <regex>
#include <sstream>

#include "cli/ctrl_c.h"
#include "common/text_field.h"
#include "online/online_fakes.h"
#include "online/write_checks.h"
#include "support/process_runner.h"
#include "support/pseudo_terminal.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::Contains;
using testing::FilledProject;
using testing::InterruptOrna;
using testing::ReadText;
using testing::RunOrna;
using testing::SampleProject;
using testing::SaveAs;
using testing::ScratchFolder;
using testing::Simulator;

TEST(OrnaOnline, WriteThenReadBackGivesTheSameFileForBothKinds) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    SCOPED_TRACE(kind);
    ScratchFolder dir;
    Simulator sim(dir, {});
    ASSERT_FALSE(sim.Device().empty());
    ASSERT_TRUE(SaveAs(FilledProject(kind, 3, 2), dir / "in.ent"));
    auto w = RunOrna(dir, {"write", "--port", sim.Device(), "--slot", "12", "--what", "all", dir / "in.ent"});
    ASSERT_EQ(w.status, 0) << w.err;
    // Each block's confirmation names its block.
    const std::string line = "orna write: " + sim.Device() + ": ";
    EXPECT_TRUE(
        Contains(w.err, line + "Transfer basic parameters: Completed.\n" + line + "Transfer frame data: Completed.\n"))
        << w.err;
    EXPECT_TRUE(Contains(w.err, "Disconnection is completed.")) << w.err;
    auto r = RunOrna(dir, {"read", "--port", sim.Device(), "--slot", "12", "--what", "all", "-o", dir / "out.ent"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "Receive frame data: Completed.")) << r.err;
    EXPECT_EQ(ReadText(dir / "out.ent"), ReadText(dir / "in.ent"));
  }
}

// --trace: one line per frame and per reply, with the time since the start, the
// direction, the hex and the text; the e-mail password masked unless asked for;
// --trace-file keeps the same for its owner alone.
TEST(OrnaOnline, TheTraceIsALinePerFrameAndReplyWithThePasswordMasked) {
  ScratchFolder dir;
  ProjectModel project = SampleProject(VORNA);
  SetText(project.emailSettings.password, "Sesame42");
  ASSERT_TRUE(SaveAs(project, dir / "in.ent"));
  Simulator sim(dir, {});
  const std::vector<std::string> write = {"write",  "--port", sim.Device(),   "--slot", "1",
                                          "--what", "all",    dir / "in.ent", "--trace"};
  auto traced = RunOrna(dir, write);
  ASSERT_EQ(traced.status, 0) << traced.err;
  const std::regex line(R"( +\d+\.\d ms  (->|<-) ((?:[0-9A-F]{2}|\*\*)(?: (?:[0-9A-F]{2}|\*\*))*)  (.*))");
  std::istringstream in(traced.err);
  int sent = 0, replies = 0;
  std::string previous;
  for (std::string text; std::getline(in, text);) {
    if (!Contains(text, " ms  ")) continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    (m[1] == "->" ? sent : replies)++;
    // A reply is one line, however many reads it took.
    EXPECT_FALSE(m[1] == "<-" && previous == "<-") << traced.err;
    previous = m[1];
  }
  EXPECT_GT(sent, 3);
  EXPECT_EQ(replies, sent) << traced.err;
  // The password goes as hex text in a 'z' frame: neither form shows.
  const std::string hexPassword = "53657361";  // "Sesa"
  EXPECT_TRUE(Contains(traced.err, "********")) << traced.err;
  EXPECT_FALSE(Contains(traced.err, hexPassword)) << traced.err;
  EXPECT_FALSE(Contains(traced.err, "Sesame42")) << traced.err;

  std::vector<std::string> secrets = write;
  secrets.push_back("--trace-secrets");
  EXPECT_TRUE(Contains(RunOrna(dir, secrets).err, hexPassword));

  std::vector<std::string> toFile = write;
  toFile.back() = "--trace-file=" + (dir / "line.trace");
  auto kept = RunOrna(dir, toFile);
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_FALSE(Contains(kept.err, " ms  -> ")) << kept.err;
  EXPECT_TRUE(Contains(ReadText(dir / "line.trace"), " ms  -> ")) << ReadText(dir / "line.trace");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "line.trace").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A read cannot mask what it has not read yet: it traces the frames only when told to show all.
  auto read =
      RunOrna(dir, {"read", "--port", sim.Device(), "--slot", "1", "--what", "all", "-o", dir / "out.ent", "--trace"});
  EXPECT_EQ(read.status, 2) << read.err;
  EXPECT_TRUE(Contains(read.err, "--trace-secrets")) << read.err;
}

TEST(OrnaOnline, PreloadedSlotReadsBackWithTheRedundantCpu) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(SampleProject(VORNA), dir / "in.ent"));
  Simulator sim(dir, {"--load", "4:" + (dir / "in.ent")});
  auto r = RunOrna(
      dir, {"read", "--port", sim.Device(), "--cpu", "b", "--slot", "4", "--what", "all", "-o", dir / "out.ent"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadText(dir / "out.ent"), ReadText(dir / "in.ent"));
  EXPECT_TRUE(Contains(sim.Log(), "<02>v1A7<03>"));
}

// Each fault of the module ends the command with its message, a clean disconnect
// and the output file as it was.
TEST(OrnaOnline, InjectedFaultsEndWithTheirMessage) {
  struct Case {
    const char* fault;  // on the frames of `orna read --what params`: 1 connect, 2-3 chunks, 4 disconnect
    const char* message;
    bool disconnected;
  } cases[] = {
      {"2:nak:2", "Error Message 0x02 occurred", true},
      {"2:nak:7", "NAK Occurred !!", true},
      {"3:nak-short:7", "EOT: No response!!", true},
      {"2:garbage", "Unkown Response !!", true},
      {"3:badbcc", "BCC is incorrect", true},
      {"2:silent", "Time out error", true},
      {"1:noeot", "Can't open port", false},
      {"1:badbcc", "BCC isn't coincident!!", false},
      {"2:hangup", "The port was closed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchFolder dir;
    ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
    Simulator sim(dir, {"--load", "0:" + (dir / "in.ent"), "--fault", c.fault});
    { std::ofstream(dir / "out.ent") << "keep me"; }
    auto r = RunOrna(dir, {"read", "--port", sim.Device(), "--slot", "0", "--what", "params", "-o", dir / "out.ent"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    if (c.disconnected) {
      EXPECT_TRUE(Contains(r.err, "Disconnection is completed.")) << r.err;
    } else if (std::string(c.fault).substr(0, 2) != "1:") {
      // A hang-up is told once; nothing more is tried on the dead line.
      EXPECT_EQ(r.err.find(c.message), r.err.rfind(c.message)) << r.err;
      EXPECT_FALSE(Contains(r.err, "Disconnect")) << r.err;
    }
    EXPECT_EQ(ReadText(dir / "out.ent"), "keep me");
  }
}

TEST(OrnaOnline, WriteFaultsAndASlowReplyThatIsStillInTime) {
  struct Case {
    const char* fault;  // `orna write --what params`: 1 connect, 2 stop, 3-4 chunks, 5 disconnect
    int status;
    const char* message;
  } cases[] = {
      {"2:noeot", 1, "EOT: No response!!"},
      {"4:badbcc", 1, "BCC isn't coincident!!"},
      {"3:nak:1", 1, "Error Message 0X01 occurred"},
      {"3:slow:2500", 0, "Transfer basic parameters: Completed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchFolder dir;
    ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
    Simulator sim(dir, {"--fault", c.fault});
    auto r = RunOrna(dir, {"write", "--port", sim.Device(), "--slot", "1", "--what", "params", dir / "in.ent"});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    EXPECT_TRUE(Contains(r.err, "Disconnection is completed.")) << r.err;
  }
}

// -q leaves out the notices of success and never a failure, whatever its icon;
// a transfer that went through exits 0 even when only the disconnect failed.
TEST(OrnaOnline, QuietPrintsEveryFailureAndADoneWriteSurvivesAFailedDisconnect) {
  const std::string kIncomplete =
      "The basic parameters of SLOT 1 may now be incomplete in the module: the write did not end. Write them "
      "again before the module is used.";
  struct Case {
    std::vector<std::string> faults;  // `orna write --what params`: 1 connect, 2 stop, 3-4 chunks, 5 disconnect
    bool quiet;
    int status;
    std::vector<std::string> err;  // the lines of standard error, in order
  } cases[] = {
      {{}, true, 0, {}},
      {{"--fault", "3:nak:2"}, true, 1, {"Error Message 0x02 occurred", kIncomplete}},
      {{"--fault", "2:silent"}, true, 1, {"Time out error"}},  // the stop request: nothing written
      {{"--fault", "5:nak:2"},
       true,
       0,
       {"Error Message 0x02 occurred", "Disconnection is not completed",
        "warning: the work was done, but the PLC was not disconnected"}},
      // Nobody is asked the write's question: it is not printed either.
      {{"--fault", "5:nak:2"},
       false,
       0,
       {"Connection is completed", "Transfer basic parameters: Completed.", "Error Message 0x02 occurred",
        "Disconnection is not completed", "warning: the work was done, but the PLC was not disconnected"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.faults) + (c.quiet ? " -q" : ""));
    ScratchFolder dir;
    ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
    Simulator sim(dir, c.faults);
    std::vector<std::string> args = {"write", "--port", sim.Device(), "--slot",
                                     "1",     "--what", "params",     dir / "in.ent"};
    if (c.quiet) args.insert(args.begin(), "-q");
    auto r = RunOrna(dir, args);
    EXPECT_EQ(r.status, c.status) << r.err;
    std::string expected;
    // One line each, about the port.
    for (const std::string& line : c.err) expected += "orna write: " + sim.Device() + ": " + line + "\n";
    EXPECT_EQ(r.err, expected);
  }
}

// On a terminal the transfer shows its bar, except under -q; a failure shows either way.
TEST(OrnaOnline, QuietShowsNoProgressBarOnATerminal) {
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "-q" : "without -q");
    ScratchFolder dir;
    ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
    Simulator sim(dir, {"--fault", "4:nak:2"});
    std::string terminal;
    const int master = testing::OpenPseudoTerminal(terminal);
    ASSERT_GE(master, 0);
    const int held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);  // keeps what orna wrote readable
    std::vector<std::string> args = {
        testing::OrnaPath(), "write", "--port", sim.Device(), "--slot", "1", "--what", "params", dir / "in.ent"};
    if (quiet) args.insert(args.begin() + 1, "-q");
    const pid_t pid = testing::Spawn(args, dir / "out", terminal);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(testing::Wait(pid), 1);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::string shown;
    char buf[4096];
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, size_t(n));
    ::close(held);
    ::close(master);
    EXPECT_EQ(Contains(shown, "Sending Data......"), !quiet) << shown;
    // A terminal is told what is done, in a statement; the write's question is not printed.
    EXPECT_EQ(Contains(shown, "orna write: Writing basic parameters of " + (dir / "in.ent") + " to slot 1 through " +
                                  sim.Device() + "\r\n"),
              !quiet)
        << shown;
    EXPECT_FALSE(Contains(shown, "?")) << shown;
    EXPECT_TRUE(Contains(shown, "Error Message 0x02 occurred")) << shown;
  }
}

TEST(OrnaOnline, CtrlCCancelsTheTransfer) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(FilledProject(ORNA, 4, 2), dir / "in.ent"));
  Simulator sim(dir, {"--baud", "9600", "--load", "0:" + (dir / "in.ent")});
  { std::ofstream(dir / "out.ent") << "keep me"; }
  // Ctrl-C once it has connected and read two chunks.
  auto r = InterruptOrna(dir, sim,
                         {"read", "--port", sim.Device(), "--slot", "0", "--what", "frames", "-o", dir / "out.ent"}, 3);
  EXPECT_EQ(r.status, 130);
  EXPECT_TRUE(Contains(r.err, ": cancelled\n")) << r.err;
  EXPECT_TRUE(Contains(r.err, "Disconnection is completed.")) << r.err;
  EXPECT_TRUE(Contains(sim.Log(), "<02>z*0044")) << sim.Log();
  EXPECT_EQ(ReadText(dir / "out.ent"), "keep me");
}

// Ctrl-C while the module stays silent: the wait ends at once as a Cancel (no time-out),
// the cancel request goes out where the flow has one, and the PLC is still disconnected.
TEST(OrnaOnline, CtrlCDuringASilentWaitCancelsAndStillDisconnects) {
  struct Case {
    const char* fault;  // `orna read --what params`: 1 connect, 2 first chunk
    int silentRequest;
    const char* cancelRequest;  // in the simulator's log; "" where the flow sends none
  } cases[] = {
      {"1:silent", 1, ""},
      {"2:silent", 2, "<02>z)0011"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchFolder dir;
    ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
    Simulator sim(dir, {"--load", "0:" + (dir / "in.ent"), "--fault", c.fault});
    auto r = InterruptOrna(dir, sim,
                           {"read", "--port", sim.Device(), "--slot", "0", "--what", "params", "-o", dir / "out.ent"},
                           c.silentRequest);
    EXPECT_EQ(r.status, 130);  // cancelled by Ctrl-C, as a shell reports it
    EXPECT_TRUE(Contains(r.err, ": cancelled\n")) << r.err;
    EXPECT_FALSE(Contains(r.err, "Time out error")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Disconnection is completed.")) << r.err;
    if (*c.cancelRequest) {
      EXPECT_TRUE(Contains(sim.Log(), c.cancelRequest)) << sim.Log();
    }
    EXPECT_TRUE(Contains(sim.Log(), "<02>yDFF49<03>")) << sim.Log();
  }
}

// After the first Ctrl-C the disconnect still runs; a second one ends orna at once.
TEST(OrnaOnline, SecondCtrlCEndsTheProgramAtOnce) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
  // 1 connect, 2 first chunk (silent), 3 the cancel chunk, 4 the disconnect (silent)
  Simulator sim(dir, {"--load", "0:" + (dir / "in.ent"), "--fault", "2:silent", "--fault", "4:silent"});
  pid_t pid = testing::Spawn(
      {testing::OrnaPath(), "read", "--port", sim.Device(), "--slot", "0", "--what", "params", "-o", dir / "out.ent"},
      dir / "orna.out", dir / "orna.err");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(sim.AwaitRequests(2));
  ::kill(pid, SIGINT);
  ASSERT_TRUE(sim.AwaitRequests(4)) << sim.Log();
  ::kill(pid, SIGINT);
  EXPECT_EQ(testing::Wait(pid), 128 + SIGINT);
  std::string err = ReadText(dir / "orna.err");
  EXPECT_TRUE(Contains(err, ": cancelled\n")) << err;
  EXPECT_FALSE(Contains(err, "Disconnect")) << err;
}

// A reply that comes after its time-out is not taken by the disconnect for its own:
// one within the quiet second after the time-out is drained, a later one is dropped
// for its echo.
TEST(OrnaOnline, LateReplyAfterATimeOutIsNotTakenByTheDisconnect) {
  for (const char* fault : {"2:slow:3400", "2:slow:4800"}) {
    SCOPED_TRACE(fault);
    ScratchFolder dir;
    ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
    Simulator sim(dir, {"--load", "0:" + (dir / "in.ent"), "--fault", fault});
    auto r = RunOrna(dir, {"read", "--port", sim.Device(), "--slot", "0", "--what", "params", "-o", dir / "out.ent"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "Time out error")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Disconnection is completed.")) << r.err;
    EXPECT_FALSE(Contains(r.err, "no response!!")) << r.err;
  }
}

// A read killed in the middle of a reply leaves the rest of it coming down the line:
// the next read drains it before its connect and works, each time.
TEST(OrnaOnline, AReadRightAfterAKilledReadWorks) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(SampleProject(ORNA), dir / "in.ent"));
  Simulator sim(dir, {"--load", "0:" + (dir / "in.ent"), "--baud", "38400"});
  ASSERT_FALSE(sim.Device().empty());
  const std::vector<std::string> read = {
      testing::OrnaPath(), "read", "--port", sim.Device(), "--slot", "0", "--what", "all", "-o", dir / "out.ent"};
  int requests = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    pid_t pid = testing::Spawn(read, dir / "killed.out", dir / "killed.err");
    ASSERT_GT(pid, 0);
    // The connect, then a chunk or two into the blocks: killed while a reply is on the line.
    requests += 2 + round % 3;
    ASSERT_TRUE(sim.AwaitRequests(requests)) << sim.Log();
    ::kill(pid, SIGKILL);
    testing::Wait(pid);
    auto r = RunOrna(dir, {"read", "--port", sim.Device(), "--slot", "0", "--what", "all", "-o", dir / "out.ent"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadText(dir / "out.ent"), ReadText(dir / "in.ent"));
    // The simulator counts every request it answered, those of both runs.
    const std::string log = sim.Log();
    requests = int(std::count(log.begin(), log.end(), '#'));
  }
}

TEST(OrnaOnline, MemoryPagesAndTheirEnd) {
  ScratchFolder dir;
  Simulator sim(dir, {"--memory-size", "0x11E0"});
  auto r = RunOrna(dir, {"memory", "--port", sim.Device(), "--slot", "2", "--address", "1001", "--pages", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A full page of 24 lines from 1000, then from 1180 what the memory holds up to 11E0.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 24 + 6);
  EXPECT_EQ(r.out.substr(0, 12), "0x00001000  ");
  EXPECT_TRUE(Contains(r.out, "\n0x00001180  |  91 90 ")) << r.out;
  EXPECT_FALSE(Contains(r.out, "\r"));
  EXPECT_TRUE(Contains(sim.Log(), "<02>z4027711B0"));
  EXPECT_TRUE(Contains(r.err, "orna memory: the module has no data from 11E0 on; the dump stops there\n")) << r.err;
}

// The simulator refuses a request that would cross FFFF: the dump still reaches
// FFFF, its last line included, and never shows an address past it. A page the
// module has no data for at all is a failure.
TEST(OrnaOnline, MemoryUpToFFFFAndARefusedPage) {
  struct Case {
    std::vector<std::string> args, simArgs;
    int status;
    std::string first, last;  // the addresses of the first and the last line
    size_t lines;
    std::string err;
  } cases[] = {
      {{"--address", "FFF0", "--pages", "2"}, {}, 0, "0000FFF0", "0000FFF0", 1, "the module memory ends at FFFF"},
      {{"--address", "FF00"}, {}, 0, "0000FF00", "0000FFF0", 16, ""},
      {{"--address", "FFFE"}, {}, 0, "0000FFFE", "0000FFFE", 1, ""},
      {{"--address", "F000"}, {"--memory-size", "0xF000"}, 1, "", "", 0, "the module gave no data at F000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    ScratchFolder dir;
    Simulator sim(dir, c.simArgs);
    std::vector<std::string> args{"memory", "--slot", "2", "--port", sim.Device()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = RunOrna(dir, args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(size_t(std::count(r.out.begin(), r.out.end(), '\n')), c.lines) << r.out;
    if (c.lines > 0) {
      EXPECT_EQ(r.out.substr(2, 8), c.first);
      EXPECT_EQ(r.out.substr(r.out.rfind("0x") + 2, 8), c.last);
    }
    EXPECT_FALSE(Contains(r.out, "0x00010")) << r.out;
    EXPECT_TRUE(Contains(r.err, c.err)) << r.err;
    EXPECT_FALSE(Contains(sim.Log(), "<02>z40277FFF")) << "no request crosses FFFF";
  }
}

// The line goes while the watch waits between rounds: the next request is refused
// by the system, which is told at once with its reason; no reply is waited for and
// nothing more is sent (the disconnect neither).
TEST(OrnaOnline, ARefusedWriteEndsTheExchangeWithTheSystemsReason) {
  ScratchFolder dir;
  // Frames: 1 connect, 2-9 the eight requests of the first page.
  Simulator sim(dir, {"--fault", "9:hangup-after"});
  auto r =
      RunOrna(dir, {"memory", "--port", sim.Device(), "--slot", "1", "--address", "1000", "--watch", "1", "--trace"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(Contains(r.err, "" + sim.Device() + ": Input/output error\n")) << r.err;
  EXPECT_FALSE(Contains(r.err, "Time out error")) << r.err;
  EXPECT_FALSE(Contains(r.err, "Disconnect")) << r.err;
  // The request that failed is the last one traced.
  const size_t last = r.err.rfind("  -> ");
  ASSERT_NE(last, std::string::npos) << r.err;
  EXPECT_TRUE(Contains(r.err.substr(last, r.err.find('\n', last) - last), "  <02>z40177")) << r.err;
  EXPECT_FALSE(Contains(r.err.substr(last), "  <- ")) << r.err;
}

// `orna write` runs the checks of the editor's Write before the line is used, and
// refuses with the very words the editor's box shows; turning Use E-Mail off is the
// way past them.
TEST(OrnaOnline, AWriteRunsTheEditorsChecksFirstWithItsWords) {
  struct Case {
    const char* name;
    std::function<void(ProjectModel&)> change;
    std::string words;  // empty: the write goes through
  };
  const std::vector<Case> cases = {
      {"an MX item", [](ProjectModel&) {},
       "Invalid Event Message[RUN=>STOP]: Item 2 of message 002 is of type MX: the message of an event may hold "
       "String items only. Change the item in E-Mail > Messages, or choose another message in E-Mail > Settings."},
      {"an empty message slot",
       [](ProjectModel& p) {
         p.emailSettings.eventFlags = 2;  // STOP=>RUN
         p.emailSettings.eventMessage[1] = 5;
       },
       "Invalid Event Message[STOP=>RUN]: The event names message 005, which does not exist. Write it in E-Mail > "
       "Messages, or choose another one in E-Mail > Settings."},
      {"a message past the last",
       [](ProjectModel& p) {
         p.emailSettings.eventFlags = 4;  // ERROR
         p.emailSettings.eventMessage[2] = 200;
       },
       "Invalid Event Message[ERROR]: The event names message 200, but the messages are numbered 0 to 127. Choose "
       "another one in E-Mail > Settings."},
      {"Use E-Mail off", [](ProjectModel& p) { p.emailSettings.useEmail = 0; }, ""},
  };
  ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectModel project = testing::UnsendableEventProject();
    c.change(project);
    const std::string file = dir / "events.ent";
    ASSERT_TRUE(SaveAs(project, file));
    testing::ScriptedMessages editor;
    EXPECT_EQ(CheckBeforeWrite(project, editor, nullptr), c.words.empty());
    Simulator sim(dir, {});
    auto r = RunOrna(dir, {"write", "--port", sim.Device(), "--slot", "1", "--what", "all", file});
    if (c.words.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(editor.shown.empty());
      EXPECT_TRUE(Contains(sim.Log(), "<02>z2")) << sim.Log();
      continue;
    }
    ASSERT_EQ(editor.shown.size(), 1u);
    EXPECT_EQ(BoxTextOneLine(editor.shown[0].text), c.words);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "orna write: " + file + ": " + c.words + "\n")) << r.err;
    EXPECT_FALSE(Contains(sim.Log(), "#1 ")) << "nothing went out on the line";
  }
}

// The lines a reply with a wrong check byte brought are shown marked, and the status
// says the dump is not known to be the memory.
TEST(OrnaOnline, AMemoryReplyWithAWrongCheckByteIsShownMarked) {
  ScratchFolder dir;
  // 1 connect, 2-9 the page (its second request), 10 disconnect; the JSON run's second request.
  Simulator sim(dir, {"--fault", "3:badbcc", "--fault", "13:badbcc"});
  auto r = RunOrna(dir, {"memory", "--port", sim.Device(), "--slot", "1", "--address", "1000"});
  EXPECT_EQ(r.status, 1) << r.err;
  std::vector<std::string> marked;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.ends_with("  ! check byte wrong")) marked.push_back(line.substr(0, 10));
  EXPECT_EQ(marked, (std::vector<std::string>{"0x00001030", "0x00001040", "0x00001050"})) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 24);
  EXPECT_TRUE(Contains(r.err, "orna memory: A reply's check byte was wrong")) << r.err;
  auto json = RunOrna(dir, {"memory", "--port", sim.Device(), "--slot", "1", "--address", "1000", "--json"});
  EXPECT_EQ(json.status, 1);
  size_t flagged = 0;
  for (size_t at = json.out.find("\"checkByteWrong\": true"); at != std::string::npos;
       at = json.out.find("\"checkByteWrong\": true", at + 1))
    ++flagged;
  EXPECT_EQ(flagged, 3u) << json.out;
}

// A remote write whose reply comes late is not said to have failed outright, and
// its late reply is no answer to the next command.
TEST(OrnaOnline, ALateRemoteReplyIsToldAndDroppedByTheNextCommand) {
  ScratchFolder dir;
  Simulator sim(dir, {"--fault", "1:slow:4000"});
  auto w = RunOrna(dir, {"remote", "write", "--port", sim.Device(), "--defaults", "--self", "5"});
  EXPECT_EQ(w.status, 1);
  EXPECT_TRUE(Contains(w.err, "Time out error\norna remote: " + sim.Device() +
                                  ": The module did not confirm the write, but it may have taken "
                                  "the values. Read the remote parameters to see what it holds.\n"))
      << w.err;
  // Sent while the late reply is still on its way: it comes first and is dropped.
  auto r = RunOrna(dir, {"remote", "read", "--port", sim.Device()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "Self Station: 5\n")) << r.out;
  EXPECT_TRUE(Contains(sim.Log(), "#2 <05><91>")) << sim.Log();
}

TEST(OrnaOnline, RemoteParametersWriteAndReadBack) {
  ScratchFolder dir;
  // Frames: 1-2 the write (it reads the module first), 3 the read, 4 the failed read.
  Simulator sim(dir, {"--fault", "4:remote-error:18"});
  auto w = RunOrna(dir, {"remote", "write", "--port", sim.Device(), "--self", "5", "--mother", "63", "--interval",
                         "70000", "--emergency", "latch", "--media", "FX/100M/FULL"});
  ASSERT_EQ(w.status, 0) << w.err;
  auto r = RunOrna(dir, {"remote", "read", "--port", sim.Device()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Self Station: 5\nMother Station: 63\nTx Interval (msec): 4464\nEmergency Data: Latch\n"
            "Media: FX/100M/FULL\n");
  auto failed = RunOrna(dir, {"remote", "read", "--port", sim.Device()});
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(Contains(failed.err, "Error Code 0x12 Received.")) << failed.err;
  auto refused = RunOrna(dir, {"remote", "write", "--port", sim.Device(), "--self", "64"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Contains(refused.err, "Editing Error : Self Station No [ 0 ~ 63 ]")) << refused.err;
}

// A remote write changes the fields it is given and keeps the module's others;
// --defaults puts the editor's defaults in their place.
TEST(OrnaOnline, RemoteWriteKeepsTheFieldsItIsNotGiven) {
  ScratchFolder dir;
  Simulator sim(dir, {});
  auto read = [&] {
    auto r = RunOrna(dir, {"remote", "read", "--port", sim.Device()});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  ASSERT_EQ(RunOrna(dir, {"remote", "write", "--port", sim.Device(), "--defaults", "--self", "3", "--mother", "7",
                          "--interval", "1000", "--emergency", "user", "--media", "FX/100M/FULL"})
                .status,
            0);
  auto w = RunOrna(dir, {"remote", "write", "--port", sim.Device(), "--self", "9"});
  ASSERT_EQ(w.status, 0) << w.err;
  EXPECT_TRUE(Contains(w.err,
                       "orna remote: the module holds self 3, mother 7, interval 1000 ms, emergency User "
                       "Define, media FX/100M/FULL\n"))
      << w.err;
  EXPECT_TRUE(Contains(w.err,
                       "orna remote: writing self 9, mother 7, interval 1000 ms, emergency User Define, "
                       "media FX/100M/FULL\n"))
      << w.err;
  EXPECT_EQ(read(),
            "Self Station: 9\nMother Station: 7\nTx Interval (msec): 1000\nEmergency Data: User Define\n"
            "Media: FX/100M/FULL\n");

  ASSERT_EQ(RunOrna(dir, {"remote", "write", "--port", sim.Device(), "--defaults", "--mother", "2"}).status, 0);
  EXPECT_EQ(read(),
            "Self Station: 0\nMother Station: 2\nTx Interval (msec): 200\nEmergency Data: Clear\nMedia: AUTO\n");
}

// Nothing is written when the module's values cannot be read first.
TEST(OrnaOnline, RemoteWriteThatCannotReadFirstWritesNothing) {
  ScratchFolder dir;
  Simulator sim(dir, {"--fault", "1:remote-error:18"});
  auto w = RunOrna(dir, {"remote", "write", "--port", sim.Device(), "--self", "9"});
  EXPECT_EQ(w.status, 1);
  EXPECT_TRUE(Contains(w.err, "Error Code 0x12 Received.")) << w.err;
  EXPECT_TRUE(Contains(w.err, "nothing was written")) << w.err;
  EXPECT_TRUE(Contains(sim.Log(), "<05><91>")) << sim.Log();
  EXPECT_FALSE(Contains(sim.Log(), "<05><90>")) << sim.Log();
}

TEST(OrnaOnline, UsageAndPortErrors) {
  ScratchFolder dir;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"write", "--help"}, 0, ""},
      {{"write", "--port", "COM1", "--slot", "56", "--what", "all", "x.ent"}, 2, "--slot"},
      {{"read", "--port", "COM1", "--slot", "1", "--what", "some", "-o", "x.ent"}, 2, "--what"},
      {{"read", "--port", "COM1", "--slot", "1", "--what", "all", "--kind", "x", "-o", "y"}, 2, "--kind"},
      {{"memory", "--port", "COM1", "--slot", "1", "--address", "12G"}, 2, "--address"},
      {{"remote", "erase", "--port", "COM1"}, 2, "read or write"},
      {{"write", "--port", "/dev/orna-none", "--slot", "1", "--what", "all", dir / "none.ent"}, 1, ""},
      {{"memory", "--port", "/dev/orna-none", "--slot", "1", "--address", "0"},
       1,
       "orna memory: /dev/orna-none: Can't open port: no such device\n"},
      // A bad value is named as invalid, with what is allowed.
      {{"write", "--port", "COM1", "--slot", "1", "--what", "everything", "x.ent"},
       2,
       "orna write: --what: invalid value 'everything' (allowed: params, frames, all)"},
  };
  { std::ofstream(dir / "notes.txt") << "not a port"; }
  const Case openFailures[] = {
      {{"remote", "read", "--port", "/dev/orna-none"},
       1,
       "orna remote: /dev/orna-none: Can't open COM port: no such device\n"},
      {{"memory", "--port", dir / "notes.txt", "--slot", "1", "--address", "0"}, 1, "Can't open port: not a serial"},
  };
  for (const auto& c : openFailures) {
    auto r = RunOrna(dir, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
  }
  EXPECT_TRUE(Contains(RunOrna(dir, openFailures[1].args).err, "notes.txt: Can't open port: not a serial device\n"));
  for (const auto& c : cases) {
    auto r = RunOrna(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
  }
}

}  // namespace
}  // namespace orna
