// The one parser of the command line, on the forms a user types.
#include <gtest/gtest.h>

#include "cli/command.h"

namespace orna::cli {
namespace {

// Fills the command's run function; the tests here only parse words and never run the command.
int NoRun(const Arguments&, CommandIo) { return 0; }

// A name such as "o,output" gives the letter and the long form, and an empty second string makes
// the option a flag without a value. -q is not listed, yet the parser accepts it.
const Command kProbe{"probe", "", "", "", {{"o,output", "FILE", ""}, {"port", "PORT", ""}, {"trace", "", ""}}, NoRun};

struct ParseCase {
  std::vector<std::string> words;
  std::string error;  // empty: parsed
  std::vector<std::string> positionals = {};
  // Stands for an absent option, so that it differs from any value the cases pass.
  std::string output = "-none-";  // the value of --output
  bool trace = false;
  bool quiet = false;
};
// GoogleTest finds this by its name and argument type and prints the words of a failing case,
// bracketed so that their borders show.
void PrintTo(const ParseCase& c, std::ostream* os) {
  for (const auto& w : c.words) *os << '[' << w << "] ";
}

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, Forms) {
  const ParseCase& c = GetParam();
  Arguments a(kProbe, c.words);
  EXPECT_EQ(a.Error(), c.error);
  // After an error the other results are not checked, so failing cases need only words and a
  // message.
  if (!c.error.empty()) return;
  EXPECT_EQ(a.Positionals(), c.positionals);
  EXPECT_EQ(a.Get("output").value_or("-none-"), c.output);
  EXPECT_EQ(a.Flag("trace"), c.trace);
  EXPECT_EQ(a.Quiet(), c.quiet);
}

// In -qox, q is a flag and o takes the rest, x. A lone - is an ordinary word or value, and after
// -- even --trace is positional. Repeats are caught across spellings, as in -o x and -oy.
INSTANTIATE_TEST_SUITE_P(
    Words, Parse,
    ::testing::Values(ParseCase{{"a", "-o", "x"}, "", {"a"}, "x"}, ParseCase{{"-ox", "a"}, "", {"a"}, "x"},
                      ParseCase{{"--output=x=y", "a"}, "", {"a"}, "x=y"},
                      ParseCase{{"--output", "-", "a"}, "", {"a"}, "-"},
                      ParseCase{{"-qox", "--trace"}, "", {}, "x", true, true},
                      ParseCase{{"-", "--", "-o", "--trace"}, "", {"-", "-o", "--trace"}, "-none-"},
                      ParseCase{{"a", "b"}, "", {"a", "b"}, "-none-"},
                      ParseCase{{"-o", "x", "-oy"}, "option --output given more than once"},
                      ParseCase{{"--port", "a", "--port=a"}, "option --port given more than once"},
                      ParseCase{{"--output="}, "option --output needs a value"},
                      ParseCase{{"a", "-o"}, "missing value after '-o'"},
                      ParseCase{{"--trace=1"}, "unexpected value after '--trace'"},
                      ParseCase{{"--tarce"}, "unknown option --tarce"}, ParseCase{{"-t"}, "unknown option -t"}));

// The help text starts two spaces after the widest option: "  -o, --output=FILE" is 19 wide, so
// each text, continued lines included, begins after 21 characters. An option without a letter is
// indented to line up the long names.
TEST(OptionLines, LetterLongNameValueAndContinuation) {
  EXPECT_EQ(OptionLines({{"o,output", "FILE", "where"}, {"port", "PORT", "a port\nor a path"}, {"q", "", "quiet"}}),
            "  -o, --output=FILE  where\n"
            "      --port=PORT    a port\n"
            "                     or a path\n"
            "  -q                 quiet\n");
}

}  // namespace
}  // namespace orna::cli
