// The orna-editor program itself: its screenshot mode and its argument checks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Editor() {
  const char* build = std::getenv("ORNA_BUILD_DIR");
  return std::string(build ? build : ".") + "/app/orna-editor";
}

int RunEditor(const std::string& arguments) {
  std::string command = "QT_QPA_PLATFORM=offscreen '" + Editor() + "' " + arguments + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsPng(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(EditorProgram, ScreenshotRendersAProjectAndRefusesBadInput) {
  const fs::path dir = fs::path(::testing::TempDir()) / "editor_program";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path sample = fs::path(ORNA_SOURCE_DIR) / "docs" / "sample_project.ent";

  EXPECT_EQ(RunEditor("--screenshot '" + (dir / "shot.png").string() + "' '" + sample.string() + "'"), 0);
  EXPECT_TRUE(IsPng(dir / "shot.png"));

  std::ofstream(dir / "bad.ent") << "not a frame file";
  EXPECT_EQ(RunEditor("--screenshot '" + (dir / "bad.png").string() + "' '" + (dir / "bad.ent").string() + "'"), 1);
  EXPECT_FALSE(fs::exists(dir / "bad.png"));

  EXPECT_EQ(RunEditor("--screenshot '" + (dir / "none.png").string() + "'"), 2);  // no file
  EXPECT_EQ(RunEditor("stray-argument"), 2);
  fs::remove_all(dir);
}

}  // namespace
