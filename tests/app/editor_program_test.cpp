// The orna-editor program itself: its screenshot mode, its help and version
// without a display, and its argument checks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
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
  EXPECT_EQ(RunEditor("--no-such-option"), 2);
  EXPECT_EQ(RunEditor("one.ent two.ent"), 2);  // one project at a time
  fs::remove_all(dir);
}

// What a command prints to stdout, run without any display.
std::string Output(const std::string& arguments, int& status) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + Editor() + "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(EditorProgram, HelpAndVersionNeedNoDisplay) {
  int status = -1;
  std::string help = Output("--help", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(help.rfind("Usage: orna-editor [OPTION]... [FILE]\n", 0), 0u) << help;
  EXPECT_NE(help.find("\n  -h, --help "), std::string::npos);
  EXPECT_NE(help.find("\n      --settings=PATH "), std::string::npos);

  std::string version = Output("--version", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(version.rfind("orna-editor (Orna Editor) ", 0), 0u) << version;
  EXPECT_EQ(Output("-V", status), version);
}

// Started where there is no window system to open: one line that says so and
// exit status 1, never Qt's plugin list and an abort.
TEST(EditorProgram, WithoutADisplaySaysSoInOneLine) {
  struct Case {
    const char* label;
    const char* environment;
  };
  const Case cases[] = {
      {"no display named", "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"},
      {"a display nobody serves", "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9876"},
  };
  for (const Case& c : cases) {
    std::string command = std::string(c.environment) + " '" + Editor() + "' 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
    int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw)) << c.label << ": ended by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 1) << c.label;
    EXPECT_EQ(err.rfind("orna-editor: ", 0), 0u) << c.label << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.label << ": " << err;
  }
}

}  // namespace
