// Text from a file on its way to a terminal or a list: the bytes a terminal
// would act on are shown, everything else passes.
#include "common/printable_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace orna {
namespace {

TEST(EscapeControls, ShowsWhatATerminalWouldActOn) {
  struct Case {
    std::string text;
    bool lineEnds;
    std::string shown;
  } cases[] = {
      {"G\x1b[2J", false, "G<1B>[2J"},                  // an ESC sequence never reaches the terminal
      {std::string("a\0b", 3), false, "a<00>b"},        // a NUL neither
      {"\x7f\x80\x9b\x9f", false, "<7F><80><9B><9F>"},  // DEL and the 8-bit controls (0x9B starts a sequence too)
      {"Caf\xe9 \xa0\xff", false, "Caf\xe9 \xa0\xff"},  // single-byte letters stay as they are
      {"HEX\t: 01", false, "HEX\t: 01"},                // the tab only moves on
      {"a\r\nb\nc\rd", false, "a<0D><0A>b<0A>c<0D>d"},  // line ends inside one line are shown
      {"a\r\nb\nc\rd", true, "a\r\nb\nc<0D>d"},         // unless the text is lines; a lone CR is not a line end
      {"<1B>", false, "<1B>"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControls(c.text, c.lineEnds), c.shown) << c.text;
}

// On a terminal a file's single-byte letters become the characters the JSON output
// names; a path keeps its UTF-8 and shows every other byte.
TEST(TerminalText, NoByteFrom0x80ReachesTheTerminalRaw) {
  struct Case {
    std::string text;
    std::string asFileText, asPath;
  } cases[] = {
      {"Caf\xe9 \xa0\xff", "Caf\xc3\xa9 \xc2\xa0\xc3\xbf", "Caf<E9> <A0><FF>"},
      {"caf\xc3\xa9.ent", "caf\xc3\x83\xc2\xa9.ent", "caf\xc3\xa9.ent"},          // UTF-8 in a name
      {"\x1b[2J\x9b", "<1B>[2J<9B>", "<1B>[2J<9B>"},                              // controls either way
      {"\xc2\x9b" "1m", "\xc3\x82<9B>1m", "<C2><9B>1m"},  // an 8-bit control in UTF-8
      {"\xe2\x82", "\xc3\xa2<82>", "<E2><82>"},                                   // a cut character
      {"\xc0\xaf \xed\xa0\x80", "\xc3\x80\xc2\xaf \xc3\xad\xc2\xa0<80>", "<C0><AF> <ED><A0><80>"},  // overlong, surrogate
      {"\xf0\x9f\x94\xa7 a\tb", "\xc3\xb0<9F><94>\xc2\xa7 a\tb", "\xf0\x9f\x94\xa7 a\tb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalText(c.text), c.asFileText) << c.text;
    EXPECT_EQ(TerminalPath(c.text), c.asPath) << c.text;
  }
}

}  // namespace
}  // namespace orna
