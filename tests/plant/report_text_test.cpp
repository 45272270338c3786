// The reports' escapes: markup never passes as markup, UTF-8 from the list stays
// itself, a module's single bytes become characters, nothing XML cannot carry is left.
#include <gtest/gtest.h>

#include "plant/report_text.h"

namespace orna {
namespace {

TEST(ReportText, EscapesForEachFormat) {
  struct Case {
    std::string text, json, markup;
  } cases[] = {
      {"<b>A & 'B'</b>", "\"<b>A & 'B'</b>\"", "&lt;b&gt;A &amp; &#39;B&#39;&lt;/b&gt;"},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\"", "say &quot;hi&quot;\\"},
      {"Presse S\xC3\xBC" "d", "\"Presse S\xC3\xBC" "d\"", "Presse S\xC3\xBC" "d"},
      {"caf\xE9", "\"caf\xC3\xA9\"", "caf\xC3\xA9"},  // a module's Latin-1 byte
      {"a\x01" "b\nc", "\"a\\u0001b\\nc\"", "a b\nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonQuote(c.text), c.json);
    EXPECT_EQ(MarkupEscape(c.text), c.markup);
  }
}

}  // namespace
}  // namespace orna
