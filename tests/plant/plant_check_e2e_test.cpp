// `orna plant check`: a sound list is summed up; every fault, the missing project
// files and the projects that cannot be used among them, is told with its row and
// column, and the status is 2.
#include <gtest/gtest.h>

#include <fstream>

#include "support/process_runner.h"
#include "support/sim_projects.h"

namespace orna {
namespace {

using testing::RunOrna;
using testing::ScratchFolder;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(PlantCheck, SumsUpASoundListAndNamesEveryFault) {
  ScratchFolder dir;
  ASSERT_TRUE(testing::SaveAs(testing::FilledProject(ORNA, 1, 1), dir / "a.ent"));
  std::filesystem::create_directory(dir / "sub");
  ASSERT_TRUE(testing::SaveAs(testing::FilledProject(VORNA, 1, 1), dir / "sub/b.ent"));
  Write(dir / "plant.csv",
        "name;port;cpu;slot;project;line\r\n"
        "A;COM1;;0;a.ent;L1\r\nB;COM1;;1;sub/b.ent;L1\r\nC;tcp://127.0.0.1:4001;a;0;a.ent;L2\r\n");
  auto sound = RunOrna(dir, {"plant", "check", dir / "plant.csv"});
  EXPECT_EQ(sound.status, 0) << sound.err;
  EXPECT_EQ(sound.out, dir / "plant.csv" + ": 3 modules on 2 ports\n");

  Write(dir / "bad.csv",
        "name,port,slot,project\n"
        "A,COM1,0,a.ent\nB,COM1,0,missing.ent\nC,LPT1,2,sub\n");
  auto bad = RunOrna(dir, {"plant", "check", dir / "bad.csv"});
  EXPECT_EQ(bad.status, 2);
  const std::string prefix = "orna plant: " + dir / "bad.csv" + ": ";
  EXPECT_EQ(bad.err, prefix + "row 3, column slot: slot 0 on COM1 (CPU single) is already that of row 2\n" + prefix +
                         "row 4, column port: unknown port \"LPT1\" (COM1..COM8, a device path, tcp://HOST:PORT or "
                         "rfc2217://HOST:PORT)\n");

  // Each project is opened too: one that is not a frame file is named.
  Write(dir / "damaged.ent", "x");
  Write(dir / "files.csv", "name,port,slot,project\nA,COM1,0,missing.ent\nB,COM1,1,sub\nC,COM1,2,damaged.ent\n");
  auto files = RunOrna(dir, {"plant", "check", dir / "files.csv"});
  EXPECT_EQ(files.status, 2);
  const std::string at = "orna plant: " + dir / "files.csv" + ": ";
  EXPECT_EQ(files.err, at + "row 2, column project: no project file " + dir / "missing.ent" + "\n" + at +
                           "row 3, column project: " + dir / "sub" + " is not a file\n" + at +
                           "row 4, column project: the project " + dir / "damaged.ent" +
                           " cannot be used: This file is invalid! (the file does not start with the name of either "
                           "module's parameter block)\n");

  auto none = RunOrna(dir, {"plant", "check", dir / "none.csv"});
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(testing::Contains(none.err, "none.csv")) << none.err;
}

}  // namespace
}  // namespace orna
