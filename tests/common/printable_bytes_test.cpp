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

}  // namespace
}  // namespace orna
