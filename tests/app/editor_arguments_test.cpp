#include "app/editor_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orna {
namespace {

using Action = EditorArguments::Action;

struct ArgumentCase {
  std::vector<const char*> words;  // after the program name
  Action action;
  const char* file = "";
  const char* settings = "";
  const char* screenshot = "";
  std::vector<const char*> qt = {};  // what Qt gets
};

class EditorCommandLine : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(EditorCommandLine, IsReadAsTheUserMeantIt) {
  const ArgumentCase& c = GetParam();
  std::vector<const char*> argv{"orna-editor"};
  argv.insert(argv.end(), c.words.begin(), c.words.end());
  EditorArguments args = ParseEditorArguments(int(argv.size()), argv.data());
  EXPECT_EQ(args.action, c.action) << args.error;
  EXPECT_EQ(args.action == Action::FAILED, !args.error.empty());
  if (c.action == Action::FAILED) return;
  EXPECT_EQ(args.file, c.file);
  EXPECT_EQ(args.settingsPath, c.settings);
  EXPECT_EQ(args.screenshotPath, c.screenshot);
  EXPECT_EQ(args.qtArguments, std::vector<std::string>(c.qt.begin(), c.qt.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorCommandLine,
    ::testing::Values(
        ArgumentCase{{}, Action::RUN, "", "", ""}, ArgumentCase{{"plant.ent"}, Action::RUN, "plant.ent", "", ""},
        ArgumentCase{{"--settings", "s.ini", "plant.ent"}, Action::RUN, "plant.ent", "s.ini", ""},
        ArgumentCase{{"plant.ent", "--settings=s.ini"}, Action::RUN, "plant.ent", "s.ini", ""},
        ArgumentCase{{"--", "-odd.ent"}, Action::RUN, "-odd.ent", "", ""},  // a name like an option
        ArgumentCase{{"--", "-"}, Action::RUN, "-", "", ""},                // a file named "-"
        ArgumentCase{{"-"}, Action::FAILED},                                // no project from a pipe
        ArgumentCase{{"--settings=-"}, Action::FAILED},
        ArgumentCase{{"--screenshot", "o.png", "p.ent"}, Action::SCREENSHOT, "p.ent", "", "o.png"},
        ArgumentCase{{"--screenshot=o.png", "p.ent"}, Action::SCREENSHOT, "p.ent", "", "o.png"},
        ArgumentCase{{"bad-file", "--help"}, Action::HELP, "", "", ""}, ArgumentCase{{"-h"}, Action::HELP, "", "", ""},
        ArgumentCase{{"--version"}, Action::VERSION, "", "", ""},
        ArgumentCase{{"-V", "--bogus"}, Action::VERSION, "", "", ""}, ArgumentCase{{"--bogus"}, Action::FAILED},
        // Qt's own options go to Qt, with their values, one dash or two; the file stays ours.
        ArgumentCase{{"-style", "fusion", "p.ent"}, Action::RUN, "p.ent", "", "", {"-style", "fusion"}},
        ArgumentCase{{"p.ent", "--style=windows", "-reverse"}, Action::RUN, "p.ent", "", "",
                     {"-style", "windows", "-reverse"}},
        ArgumentCase{{"-platform", "windows:darkmode=1"}, Action::RUN, "", "", "", {"-platform", "windows:darkmode=1"}},
        ArgumentCase{{"-style"}, Action::FAILED},    // a value it needs
        ArgumentCase{{"-stylex"}, Action::FAILED},   // not Qt's
        ArgumentCase{{"a.ent", "b.ent"}, Action::FAILED}, ArgumentCase{{""}, Action::FAILED},
        ArgumentCase{{"--screenshot=o.png", ""}, Action::FAILED}, ArgumentCase{{"--settings"}, Action::FAILED},
        ArgumentCase{{"--screenshot=o.png"}, Action::FAILED}, ArgumentCase{{"--screenshot=", "p.ent"}, Action::FAILED},
        ArgumentCase{{"--screenshot", "o.png", "a.ent", "b.ent"}, Action::FAILED}));

TEST(EditorHelp, HasTheUsageAndOptionLinesThatManPagesAreMadeFrom) {
  const std::string help = EditorHelpText();
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(help.rfind("Usage: orna-editor [OPTION]... [FILE]\n", 0), 0u);
  // The leading newline ties each option to the start of a line, so its indentation is checked
  // too.
  for (const char* line :
       {"\n  -h, --help  ", "\n  -V, --version  ", "\n      --settings=PATH  ", "\n      --screenshot=PNG  "})
    EXPECT_NE(help.find(line), std::string::npos) << line;
  // The newline itself is not counted, so a line may hold 79 characters.
  for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  EXPECT_EQ(EditorVersionText("1.5.0"), "orna-editor (Orna Editor) 1.5.0\n");
}

}  // namespace
}  // namespace orna
