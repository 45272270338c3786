// The options the online commands share, against orna-sim: a port path relative to
// the working folder, --quiet, --json, and a dump that would pass the end of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <signal.h>
#include <sys/stat.h>

#include "support/simulator.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::RunOrna;
using testing::ScratchFolder;
using testing::Simulator;

// The simulator's terminal under a link in the scratch folder, named relative to
// the working folder of the test.
std::string RelativeLink(const ScratchFolder& dir) { return fs::relative(dir / "plc", fs::current_path()).string(); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(OnlineOptions, ARelativePortPathAndQuietMode) {
  ScratchFolder dir;
  Simulator sim(dir, {"--link", dir / "plc", "--memory-size", "0x1030"});
  const std::string port = RelativeLink(dir);
  ASSERT_NE(port.find('/'), std::string::npos);
  ASSERT_NE(port.front(), '/');

  auto loud = RunOrna(dir, {"memory", "--port", port, "--slot", "2", "--address", "1000"});
  EXPECT_EQ(loud.status, 0) << loud.err;
  EXPECT_NE(loud.err.find("Connection is completed"), std::string::npos) << loud.err;
  auto quiet = RunOrna(dir, {"memory", "-q", "--port=" + port, "--slot=2", "--address=1000"});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  // Quiet keeps the warning that the page stopped early, and only that.
  EXPECT_EQ(quiet.err, "orna memory: the module has no data from 1030 on; the dump stops there\n");
  EXPECT_EQ(quiet.out, loud.out);
  EXPECT_EQ(Lines(quiet.out).size(), 3u);  // the memory ends at 1030

  auto remote = RunOrna(dir, {"-q", "remote", "read", "--port", port});
  EXPECT_EQ(remote.status, 0) << remote.err;
  EXPECT_EQ(remote.err, "");
  EXPECT_EQ(remote.out.back(), '\n');
}

// The JSON row of a dump line "0x%08lX  |  16 hex pairs  |  text".
std::string JsonRow(const std::string& line) {
  std::string bytes = line.substr(15, 47);
  bytes.erase(std::remove(bytes.begin(), bytes.end(), ' '), bytes.end());
  return "    {\n      \"address\": " + std::to_string(std::stoul(line.substr(2, 8), nullptr, 16)) +
         ",\n      \"bytes\": \"" + bytes + "\",\n      \"text\": \"" + line.substr(67) + "\"\n    }";
}

// A second simulator does not take the link of a running one unless told, and each
// removes at exit only the link that still points at its own terminal.
TEST(OnlineOptions, ASimulatorsLinkIsItsOwnUntilAnotherTakesItOver) {
  ScratchFolder dir, firstDir, lastDir;
  const std::string link = dir / "plc";
  auto first = std::make_unique<Simulator>(firstDir, std::vector<std::string>{"--link", link});
  ASSERT_TRUE(first->Running());
  auto refused = testing::RunProgram(testing::SimPath(), {"--link", link}, dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "orna-sim: " + link + ": exists (--replace takes the link over)\n");
  EXPECT_EQ(fs::read_symlink(link), first->Device());
  EXPECT_EQ(RunOrna(dir, {"remote", "read", "--port", link}).status, 0);

  { std::ofstream(dir / "file") << "mine"; }
  auto notALink = testing::RunProgram(testing::SimPath(), {"--link", dir / "file", "--replace"}, dir.path());
  EXPECT_EQ(notALink.status, 1);
  EXPECT_TRUE(testing::Contains(notALink.err, "is not a symbolic link")) << notALink.err;
  EXPECT_EQ(testing::ReadText(dir / "file"), "mine");

  auto last = std::make_unique<Simulator>(lastDir, std::vector<std::string>{"--link", link, "--replace"});
  ASSERT_TRUE(last->Running());
  EXPECT_EQ(fs::read_symlink(link), last->Device());
  first.reset();  // the link is no longer the first one's: it stays
  EXPECT_EQ(fs::read_symlink(link), last->Device());
  last.reset();
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(OnlineOptions, JsonOfTheMemoryDumpAndTheRemoteParameters) {
  ScratchFolder dir;
  Simulator sim(dir, {"--memory-size", "0x1030"});
  auto text = RunOrna(dir, {"memory", "--port", sim.Device(), "--slot", "2", "--address", "1000"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::vector<std::string> lines = Lines(text.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "0x00001000  |  10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F  |  ................");
  EXPECT_EQ(JsonRow(lines[0]),
            "    {\n      \"address\": 4096,\n      \"bytes\": \"101112131415161718191A1B1C1D1E1F\",\n"
            "      \"text\": \"................\"\n    }");

  auto json = RunOrna(dir, {"memory", "--json", "--port", sim.Device(), "--slot", "2", "--address", "1000"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "{\n  \"formatVersion\": 1,\n  \"slot\": 2,\n  \"address\": 4096,\n  \"rows\": [\n" +
                          JsonRow(lines[0]) + ",\n" + JsonRow(lines[1]) + ",\n" + JsonRow(lines[2]) + "\n  ]\n}\n");

  auto remote = RunOrna(dir, {"remote", "read", "--json", "--port", sim.Device()});
  ASSERT_EQ(remote.status, 0) << remote.err;
  EXPECT_EQ(remote.out,
            "{\n"
            "  \"formatVersion\": 1,\n"
            "  \"selfStation\": 0,\n"
            "  \"motherStation\": 0,\n"
            "  \"txIntervalMsec\": 200,\n"
            "  \"emergencyData\": {\n    \"name\": \"clear\",\n    \"value\": 2\n  },\n"
            "  \"media\": {\n    \"name\": \"auto\",\n    \"value\": 0\n  }\n"
            "}\n");
}

// From FE80, one page reaches FFFF: the two more asked for are cut with a message,
// and no line is labelled past FFFF.
TEST(OnlineOptions, ADumpStopsAtTheEndOfTheModuleMemory) {
  ScratchFolder dir;
  Simulator sim(dir, {});
  auto r = RunOrna(dir, {"memory", "--port", sim.Device(), "--slot", "2", "--address", "FE81", "--pages", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("orna memory: the module memory ends at FFFF; the dump stops there\n"), std::string::npos)
      << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().substr(0, 10), "0x0000FE80");
  for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 6), "0x0000") << line;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(sim.Log().find("Address 10000"), std::string::npos);
  EXPECT_EQ(r.err.find("outside the module memory"), std::string::npos) << r.err;
}

// A settings file that is there but cannot be read binds COM1..COM8 to nothing: the
// command says why and ends with the usage status, never trying a default device
// (a device path still works).
TEST(OnlineOptions, AnUnreadableSettingsFileBindsNoComName) {
  ScratchFolder dir;
  Simulator sim(dir, {});
  const std::string settings = dir / "orna-editor/Orna32.ini";
  fs::create_directories(dir / "orna-editor");
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
  } cases[] = {
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
      {"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
      {"over 4 MiB", [](const std::string& p) { std::ofstream(p) << std::string((4u << 20) + 1, ';'); },
       "larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(settings);
    c.make(settings);
    for (std::vector<std::string> command : {std::vector<std::string>{"scan", "--slots", "0"}, {"remote", "read"}}) {
      command.insert(command.end(), {"--port", "COM1"});
      std::vector<std::string> args{"XDG_CONFIG_HOME=" + dir.path(), testing::OrnaPath()};
      args.insert(args.end(), command.begin(), command.end());
      auto r = testing::RunProgram("env", args, dir.path());
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_NE(r.err.find("The settings file cannot be read (" + settings + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
    }
    auto byPath = testing::RunProgram(
        "env", {"XDG_CONFIG_HOME=" + dir.path(), testing::OrnaPath(), "remote", "read", "--port", sim.Device()},
        dir.path());
    EXPECT_EQ(byPath.status, 0) << byPath.err;
  }
  EXPECT_EQ(sim.Log().find("#4 "), std::string::npos) << "only the reads by path reached the line" << sim.Log();
}

// A COM name opens the device the settings file binds it to.
TEST(OnlineOptions, AComNameOpensTheDeviceTheSettingsFileBindsItTo) {
  ScratchFolder dir;
  Simulator sim(dir, {});
  fs::create_directories(dir / "orna-editor");
  std::ofstream(dir / "orna-editor/Orna32.ini") << "[PORT]\nCOM2Device=" << sim.Device() << "\n";
  auto r = testing::RunProgram(
      "env", {"XDG_CONFIG_HOME=" + dir.path(), testing::OrnaPath(), "remote", "read", "--port", "COM2"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
}

// Another program's lock of the port, in any of its forms, keeps orna off the port
// while that program lives, and stays as it was; once the program is gone, the
// lock is stale and the port is taken.
TEST(OnlineOptions, AnotherProgramsLiveLockIsHonouredAndKept) {
  ScratchFolder dir;
  Simulator sim(dir, {});
  std::string name = sim.Device().substr(5);  // "pts/3" -> "pts_3"
  std::replace(name.begin(), name.end(), '/', '_');
  const std::string lock = "/run/lock/LCK.." + name;
  const pid_t holder = testing::Spawn({"sleep", "60"}, dir / "sleep.out", dir / "sleep.err");
  ASSERT_GT(holder, 0);
  const int32_t binary = int32_t(holder);
  char ascii[16];
  std::snprintf(ascii, sizeof ascii, "%10d\n", int(holder));
  const std::string forms[] = {ascii, std::to_string(holder) + "\nminicom\nplc-host\n",
                               std::string(reinterpret_cast<const char*>(&binary), 4)};
  auto write = [&](const std::string& text) { std::ofstream(lock, std::ios::binary) << text; };
  auto read = [&] {
    std::ifstream in(lock, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<std::string> memory{"memory", "--port", sim.Device(), "--slot", "1", "--address", "1000"};
  for (const std::string& form : forms) {
    write(form);
    auto r = RunOrna(dir, memory);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("the port is held by another program (process " + std::to_string(holder) + ", lock file " +
                         lock + ")"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read(), form) << "another program's lock is never removed";
  }
  ::kill(holder, SIGTERM);
  testing::Wait(holder);
  write(ascii);
  auto taken = RunOrna(dir, memory);
  EXPECT_EQ(taken.status, 0) << taken.err;
  fs::remove(lock);
}

}  // namespace
}  // namespace orna
