// `orna` loads its network channel from the plugin beside it (or under libexec once
// installed) only when a network port is used: what the program links, where it
// looks, what it says without the plugin, and that the plugin's trace is the program's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "link/ser2net_server.h"
#include "support/simulator.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::Ser2Net;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string BuiltPlugin() { return testing::BuildDir() + "/cli/orna-network.so"; }

// The dynamic section of a program or library.
std::string DynamicSection(const std::string& file) {
  ScratchFolder dir;
  return testing::RunProgram("readelf", {"-d", file}, dir.path()).out;
}

// A copy of the built `orna` at dir/bin/orna, with nothing beside it yet.
std::string CopiedOrna(const ScratchFolder& dir) {
  fs::create_directories(dir / "bin");
  const std::string program = dir / "bin/orna";
  fs::copy_file(testing::OrnaPath(), program);
  return program;
}

testing::ProgramRun RunProgram(const ScratchFolder& dir, const std::string& program,
                               const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  testing::ProgramRun r;
  pid_t pid = testing::Spawn(argv, dir / "run.out", dir / "run.err");
  r.status = pid > 0 ? testing::Wait(pid) : -1;
  r.out = testing::ReadText(dir / "run.out");
  r.err = testing::ReadText(dir / "run.err");
  return r;
}

TEST(NetworkPlugin, OnlyThePluginLinksQtNetwork) {
  EXPECT_FALSE(Contains(DynamicSection(testing::OrnaPath()), "libQt6Network")) << testing::OrnaPath();
  EXPECT_TRUE(Contains(DynamicSection(BuiltPlugin()), "libQt6Network")) << BuiltPlugin();
}

// Where the plugin is (or what stands in its place) decides what a network open
// says: the server's refusal once the plugin is found, else why it is not there.
TEST(NetworkPlugin, IsFoundBesideTheProgramOrUnderLibexecAndItsAbsenceIsSaid) {
  const std::string port = std::to_string(testing::FreeLoopbackPort());
  const std::string name = "tcp://127.0.0.1:" + port;
  const std::string unavailable = "network ports are not available: ";
  const struct {
    const char* layout;
    std::string plugin;  // where the built plugin is copied; empty for none
    std::string junk;    // where a file that is no library is put; empty for none
    std::string reason;
  } cases[] = {
      {"beside", "bin/orna-network.so", "", "127.0.0.1:" + port + ": the server refused the connection"},
      {"installed", "libexec/orna/orna-network.so", "", "127.0.0.1:" + port + ": the server refused the connection"},
      {"missing", "", "", unavailable + "{dir}/libexec/orna/orna-network.so: cannot open shared object file"},
      {"not a library", "", "bin/orna-network.so", unavailable + "{dir}/bin/orna-network.so: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    ScratchFolder dir;
    const std::string orna = CopiedOrna(dir);
    if (!c.plugin.empty()) {
      fs::create_directories(fs::path(dir / c.plugin).parent_path());
      fs::copy_file(BuiltPlugin(), dir / c.plugin);
    }
    if (!c.junk.empty()) std::ofstream(dir / c.junk) << "not a shared object\n";
    std::string reason = c.reason;
    if (size_t at = reason.find("{dir}"); at != std::string::npos) reason.replace(at, 5, dir.path());

    auto r = RunProgram(dir, orna, {"memory", "--port", name, "--slot", "1", "--address", "0"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "Can't open port: " + reason)) << r.err;
  }
}

TEST(NetworkPlugin, ASerialPortNeedsNoPlugin) {
  ScratchFolder dir;
  testing::Simulator sim(dir, {});
  ASSERT_FALSE(sim.Device().empty()) << "orna-sim did not start";
  auto r = RunProgram(dir, CopiedOrna(dir), {"memory", "--port", sim.Device(), "--slot", "1", "--address", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// The plugin carries its own copy of the link code: its bytes must still reach
// the program's trace, and only when the trace is asked for.
TEST(NetworkPlugin, TheNetworkBytesGoToTheProgramsTrace) {
  ScratchFolder dir;
  testing::Simulator sim(dir, {});
  ASSERT_FALSE(sim.Device().empty()) << "orna-sim did not start";
  Ser2Net server(dir, sim.Device());
  ASSERT_TRUE(server.Running()) << "ser2net did not start (scripts/deps installs it): " << server.Output();
  for (bool trace : {true, false}) {
    SCOPED_TRACE(trace ? "--trace" : "no trace");
    std::vector<std::string> args{"memory", "--port", server.RawUrl(), "--slot", "1", "--address", "0"};
    if (trace) args.push_back("--trace");
    auto r = RunProgram(dir, testing::OrnaPath(), args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Contains(r.err, " ms  -> "), trace) << r.err;
    EXPECT_EQ(Contains(r.err, " ms  <- "), trace) << r.err;
    // The server keeps its device a moment after a client has gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}

}  // namespace
}  // namespace orna
