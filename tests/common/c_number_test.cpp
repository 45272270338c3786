/*
 * Pins down three ways of turning text into a 32-bit number, which differ in what they take.
 * ConvertsCompletely and StrToLWhole take the empty text as 0, allow a sign and stop at the 32-bit
 * limit on overflow, while ReadDialogUnsigned refuses all three. Leading blanks pass in each, but
 * anything left after the number makes it fail.
 */
#include <gtest/gtest.h>

#include "common/c_number.h"

namespace orna {
namespace {

struct Complete {
  const char* text;
  int base;
  bool ok;
  uint32_t value;
};

class ConvertsCompletelyTest : public ::testing::TestWithParam<Complete> {};

TEST_P(ConvertsCompletelyTest, FollowsStrtoul) {
  const Complete& c = GetParam();
  // 12345 is none of the expected values, so a call that returns true without writing `v` cannot
  // pass.
  uint32_t v = 12345;
  ASSERT_EQ(ConvertsCompletely(c.text, c.base, v), c.ok) << c.text;
  // After a refusal `v` is not looked at, so the 0 in those rows just fills the field.
  if (c.ok) {
    EXPECT_EQ(v, c.value) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertsCompletelyTest,
    ::testing::Values(Complete{"", 10, true, 0}, Complete{"100", 10, true, 100}, Complete{" 7", 10, true, 7},
                      Complete{"+7", 10, true, 7}, Complete{"-0", 10, true, 0}, Complete{"-1", 10, true, 0xFFFFFFFFu},
                      Complete{"1A", 10, false, 0}, Complete{"7 ", 10, false, 0}, Complete{"x", 10, false, 0},
                      Complete{"99999999999", 10, true, 0xFFFFFFFFu}, Complete{"0x1F", 16, true, 0x1F},
                      Complete{"12G", 16, false, 0}, Complete{"ffff", 16, true, 0xFFFF},
                      // no digit: strtoul takes nothing, so the blanks remain
                      Complete{" ", 10, false, 0}, Complete{"\t\t", 10, false, 0}, Complete{"+", 10, false, 0},
                      Complete{" -", 10, false, 0}, Complete{"0x", 16, false, 0}, Complete{" 0x", 16, false, 0}));

TEST(StrToLWhole, AcceptsSignedIntegersAndBlanks) {
  EXPECT_EQ(StrToLWhole(""), 0);
  EXPECT_EQ(StrToLWhole(" -5"), -5);
  EXPECT_EQ(StrToLWhole("64"), 64);
  EXPECT_EQ(StrToLWhole("1x"), std::nullopt);
  // Overflow gives the largest signed 32-bit number, not a refusal.
  EXPECT_EQ(StrToLWhole("99999999999"), 2147483647);
  EXPECT_EQ(StrToLWhole("   "), std::nullopt) << "blanks hold no digit";
  EXPECT_EQ(StrToLWhole("-"), std::nullopt);
}

TEST(ReadDialogUnsigned, TakesDigitsOnly) {
  EXPECT_EQ(ReadDialogUnsigned("  42"), 42u);
  EXPECT_EQ(ReadDialogUnsigned("4294967295"), 4294967295u);
  EXPECT_EQ(ReadDialogUnsigned("4294967296"), std::nullopt);
  EXPECT_EQ(ReadDialogUnsigned(""), std::nullopt);
  EXPECT_EQ(ReadDialogUnsigned("-1"), std::nullopt);
  EXPECT_EQ(ReadDialogUnsigned("12 "), std::nullopt);
}

}  // namespace
}  // namespace orna
