/*
 * Runs a table of texts through ParseDottedQuad, which reports whether a text is valid and fills
 * four bytes in written order, then checks the formatter once.
 */
#include <gtest/gtest.h>

#include "fields/dotted_quad.h"

namespace orna {
namespace {

struct QuadCase {
  const char* text;
  bool valid;
  uint8_t bytes[4];
};

class DottedQuad : public ::testing::TestWithParam<QuadCase> {};

TEST_P(DottedQuad, Parses) {
  const QuadCase& c = GetParam();
  // No valid case expects a 9, so a byte the parser failed to write shows up as a mismatch.
  uint8_t out[4] = {9, 9, 9, 9};
  ASSERT_EQ(ParseDottedQuad(c.text, out), c.valid) << c.text;
  if (!c.valid) return;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.bytes[i]) << c.text << " byte " << i;
}

// An empty part counts as 0, so "..." is valid. Spaces may lead a number but not follow it or
// stand alone. "-0" passes because its value is in range, while "-1" does not.
INSTANTIATE_TEST_SUITE_P(
    Texts, DottedQuad,
    ::testing::Values(QuadCase{"192.168.0.1", true, {0xC0, 0xA8, 0x00, 0x01}}, QuadCase{"...", true, {0, 0, 0, 0}},
                      QuadCase{" 10. 0.0.1", true, {10, 0, 0, 1}}, QuadCase{"-0.1.2.3", true, {0, 1, 2, 3}},
                      QuadCase{"1.2.3", false, {}}, QuadCase{"1.2.3.4.5", false, {}}, QuadCase{"256.1.1.1", false, {}},
                      QuadCase{"1.2.3.", true, {1, 2, 3, 0}}, QuadCase{"1.2.3. ", false, {}},
                      QuadCase{"1. .3.4", false, {}}, QuadCase{"1.+.3.4", false, {}}, QuadCase{"1.2.3.x", false, {}},
                      QuadCase{"-1.0.0.0", false, {}}, QuadCase{"1 .2.3.4", false, {}},
                      // the dialog reads 15 characters: the rest is never seen
                      QuadCase{"255.255.255.2551", true, {255, 255, 255, 255}}));

TEST(DottedQuad, Formats) {
  const uint8_t b[4] = {255, 0, 10, 1};
  EXPECT_EQ(FormatDottedQuad(b), "255.0.10.1");
}

}  // namespace
}  // namespace orna
