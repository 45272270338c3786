// `orna completion`: the shells' scripts come from the command table, so they
// hold every command and option with its whole description, and the COM names
// with what they are bound to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/process_runner.h"
#include "support/scratch_folder.h"

namespace orna {
namespace {

using testing::Contains;

TEST(OrnaCompletion, EachShellGetsEveryCommandAndOptionWithItsWholeDescription) {
  testing::ScratchFolder dir;
  const auto bash = testing::RunOrna(dir, {"completion", "bash"});
  const auto zsh = testing::RunOrna(dir, {"completion", "zsh"});
  const auto fish = testing::RunOrna(dir, {"completion", "fish"});
  for (const auto* run : {&bash, &zsh, &fish}) {
    EXPECT_EQ(run->status, 0) << run->err;
    for (const char* command : {"info", "frame", "verify", "memory", "plant", "completion"})
      EXPECT_TRUE(Contains(run->out, command)) << command;
  }
  // A help text of two lines is one description, not cut at its line end.
  const std::string trace =
      "print each frame and reply on the line to stderr, with the time, direction, hex and text (the password masked)";
  EXPECT_TRUE(Contains(fish.out, "-l trace -d '" + trace + "'")) << fish.out;
  EXPECT_TRUE(Contains(zsh.out, "'--trace -- " + trace + "'")) << zsh.out;
  EXPECT_TRUE(Contains(zsh.out, "'write -- write a frame file into the module'")) << zsh.out;
  // Value lists come from the table, the same in every shell.
  for (const auto* run : {&bash, &zsh})
    EXPECT_TRUE(Contains(run->out, "memory:--cpu) kind=words values='single a b' ;;")) << run->out;
  EXPECT_TRUE(Contains(fish.out, "'_orna_in memory' -l count -x -d 'with --watch: stop after N dumps again"))
      << fish.out;
  EXPECT_TRUE(Contains(fish.out, "'_orna_after frame' -a 'show match'")) << fish.out;

  const auto wrong = testing::RunOrna(dir, {"completion", "tcsh"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(Contains(wrong.err, "orna completion: tcsh: not a shell")) << wrong.err;
}

TEST(OrnaCompletion, PortsAreTheComNamesWithTheirBoundDevices) {
  testing::ScratchFolder dir;
  std::filesystem::create_directories(dir / "config/orna-editor");
  std::ofstream(dir / "config/orna-editor/Orna32.ini") << "[PORT]\nCOM3Device=/dev/ttyUSB7\n";
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  const auto ports = testing::RunOrna(dir, {"completion", "ports"});
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ports.status, 0) << ports.err;
  EXPECT_TRUE(Contains(ports.out, "COM1\t")) << ports.out;
  EXPECT_TRUE(Contains(ports.out, "COM3\t/dev/ttyUSB7\n")) << ports.out;
  EXPECT_TRUE(Contains(ports.out, "COM8\t")) << ports.out;
}

}  // namespace
}  // namespace orna
