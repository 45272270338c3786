// `orna verify` against orna-sim over a real pseudo-terminal: a module written from
// a file holds it, a changed file gives its differences, and every kind of trouble
// answers 2 (Ctrl-C 130), as diff(1) and the other online commands do.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/ctrl_c.h"
#include "online/online_fakes.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::Contains;
using testing::FilledProject;
using testing::InterruptOrna;
using testing::ReadText;
using testing::RunOrna;
using testing::SaveAs;
using testing::ScratchFolder;
using testing::Simulator;

std::vector<std::string> Verify(const Simulator& sim, const std::string& what, const std::string& file) {
  return {"verify", "--port", sim.Device(), "--slot", "12", "--what", what, file};
}

// The module's frame block holds module addresses where the file holds file
// positions: a module written from the file must still hold it, for either kind.
TEST(OrnaVerify, AWrittenModuleHoldsTheFileAndAChangedFileGivesItsDifferences) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    SCOPED_TRACE(kind);
    ScratchFolder dir;
    Simulator sim(dir, {});
    ASSERT_FALSE(sim.Device().empty());
    ProjectModel project = FilledProject(kind, 3, 2);
    ASSERT_TRUE(SaveAs(project, dir / "in.ent"));
    auto w = RunOrna(dir, {"write", "--port", sim.Device(), "--slot", "12", "--what", "all", dir / "in.ent"});
    ASSERT_EQ(w.status, 0) << w.err;

    for (const char* what : {"params", "frames", "all"}) {
      auto same = RunOrna(dir, Verify(sim, what, dir / "in.ent"));
      EXPECT_EQ(same.status, 0) << what << "\n" << same.out << same.err;
      EXPECT_EQ(same.out, "The module in slot 12 holds " + (dir / "in.ent") + ".\n") << what;
      EXPECT_TRUE(Contains(same.err, "Disconnection is completed.")) << same.err;
    }

    project.basicParams.stationNo = 18;
    SetText(project.groups[1].frames[3]->name, "Pump3");
    project.groups[2].frames[9]->segments[1].data[4] ^= 0xFF;
    ASSERT_TRUE(SaveAs(project, dir / "changed.ent"));
    auto changed = RunOrna(dir, Verify(sim, "all", dir / "changed.ent"));
    EXPECT_EQ(changed.status, 1) << changed.err;
    EXPECT_TRUE(Contains(changed.out, "Basic Parameters: HS Station No: 18 -> 17\n")) << changed.out;
    EXPECT_TRUE(Contains(changed.out, "Group [Group1] frame 03 [Pump3]: Name: \"Pump3\" -> \"F1_3\"\n")) << changed.out;
    EXPECT_TRUE(Contains(changed.out, "Group [Group2] frame 09 [F2_9] segment 2: Data: ")) << changed.out;
    EXPECT_EQ(std::count(changed.out.begin(), changed.out.end(), '\n'), 3) << changed.out;

    // The scope of --what: the parameters alone see only the station number.
    auto params = RunOrna(dir, Verify(sim, "params", dir / "changed.ent"));
    EXPECT_EQ(params.status, 1);
    EXPECT_EQ(params.out, "Basic Parameters: HS Station No: 18 -> 17\n");

    auto json = RunOrna(
        dir, {"verify", "--json", "--port", sim.Device(), "--slot", "12", "--what", "params", dir / "changed.ent"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out, "{\n  \"formatVersion\": 1,\n  \"file\": \"" + (dir / "changed.ent") +
                            "\",\n  \"slot\": 12,\n  \"same\": false,\n  \"differences\": [\n    {\n"
                            "      \"where\": \"Basic Parameters\",\n      \"field\": \"HS Station No\",\n"
                            "      \"file\": \"18\",\n      \"module\": \"17\"\n    }\n  ]\n}\n");
    // Nothing was written by a verify: the module still holds the first file. With
    // -q the status alone says so; JSON says it with its "same".
    std::vector<std::string> quiet = Verify(sim, "all", dir / "in.ent");
    quiet.insert(quiet.begin(), "-q");
    auto q = RunOrna(dir, quiet);
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.out, "");
    auto sameJson =
        RunOrna(dir, {"verify", "--json", "--port", sim.Device(), "--slot", "12", "--what", "params", dir / "in.ent"});
    EXPECT_EQ(sameJson.out, "{\n  \"formatVersion\": 1,\n  \"file\": \"" + (dir / "in.ent") +
                                "\",\n  \"slot\": 12,\n  \"same\": true,\n  \"differences\": []\n}\n");
  }
}

TEST(OrnaVerify, TroubleAnswersTwoWithItsReason) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(FilledProject(ORNA, 1, 1), dir / "in.ent"));
  { std::ofstream(dir / "notes.ent") << "not a frame file"; }
  Simulator sim(dir, {"--load", "12:" + (dir / "in.ent"), "--fault", "3:nak:2"});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"usage", {"verify", "--port", sim.Device(), "--slot", "12", dir / "in.ent"}, "verify needs --what"},
      {"no file", Verify(sim, "all", dir / "none.ent"), "none.ent: not compared"},
      {"not a frame file", Verify(sim, "all", dir / "notes.ent"), "notes.ent: not compared"},
      {"no port",
       {"verify", "--port", dir / "no-port", "--slot", "1", "--what", "all", dir / "in.ent"},
       "Can't open port"},
      // Frames of `verify --what params`: 1 connect, 2-3 the chunks of the block.
      {"nak on the line", Verify(sim, "params", dir / "in.ent"), "Error Message 0x02 occurred"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = RunOrna(dir, c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(Contains(RunOrna(dir, {"verify", "--help"}).out, "0 the module holds the file, 1 different, 2 trouble"));
}

TEST(OrnaVerify, CtrlCCancelsAndStillDisconnects) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(FilledProject(ORNA, 4, 2), dir / "in.ent"));
  Simulator sim(dir, {"--baud", "9600", "--load", "0:" + (dir / "in.ent")});
  // Ctrl-C once it has connected and read two chunks.
  auto r =
      InterruptOrna(dir, sim, {"verify", "--port", sim.Device(), "--slot", "0", "--what", "frames", dir / "in.ent"}, 3);
  EXPECT_EQ(r.status, 130);
  EXPECT_TRUE(Contains(r.err, ": cancelled\n")) << r.err;
  EXPECT_TRUE(Contains(r.err, "Disconnection is completed.")) << r.err;
  EXPECT_TRUE(Contains(sim.Log(), "<02>z*0044")) << sim.Log();
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace orna
