#include <gtest/gtest.h>

#include "common/c_format.h"

namespace orna {
namespace {

TEST(FormatC, FormatsTheProgramsOwnTexts) {
  EXPECT_EQ(FormatC("%02d %s", {3, "Frame"}), "03 Frame");
  // Here %u is the conversion and the l after it is plain text.
  EXPECT_EQ(FormatC("Editing Error : Frame data maxium size is %ul.", {1400}),
            "Editing Error : Frame data maxium size is 1400l.");
  EXPECT_EQ(FormatC("Error Code 0x%02X Received.", {0x12}), "Error Code 0x12 Received.");
  EXPECT_EQ(FormatC("0x%08lX  |", {0x1000u}), "0x00001000  |");
  EXPECT_EQ(FormatC("%u.%02u", {2u, 5u}), "2.05");
  EXPECT_EQ(FormatC("%03d  %s", {7, "x"}), "007  x");
  EXPECT_EQ(FormatC("%d%%", {50}), "50%");
  // A negative number under %u wraps modulo 2^32.
  EXPECT_EQ(FormatC("%u", {-1}), "4294967295");
}

TEST(FormatC, TypedTextIsNeverAFormat) {
  // A name the user typed is an argument: its own conversions stay text.
  EXPECT_EQ(FormatC("Delete selected group[%s]?", {"%s%n%x"}), "Delete selected group[%s%n%x]?");
}

TEST(FormatC, MismatchedArgumentsShowAMarkInsteadOfReadingGarbage) {
  EXPECT_EQ(FormatC("[%s] and [%d]", {}), "[?] and [?]");
  EXPECT_EQ(FormatC("%d", {"text"}), "?");
  EXPECT_EQ(FormatC("%s", {5}), "?");
  EXPECT_EQ(FormatC("trailing %", {1}), "trailing %");
}

// The flags, width and precision each reach the conversion they belong to, and a
// conversion left open or unknown does not shift the arguments after it.
TEST(FormatC, EachConversionKeepsItsOwnFlags) {
  EXPECT_EQ(FormatC("[%-4d|%+d|% d|%+05d]", {7, 7, 7, 7}), "[7   |+7| 7|+0007]");
  EXPECT_EQ(FormatC("[%5s|%-5s|%.2s|%5.1s]", {"ab", "ab", "abc", "abc"}), "[   ab|ab   |ab|    a]");
  EXPECT_EQ(FormatC("[%04x|%-04X|%3c]", {255, 255, 'A'}), "[00ff|FF  |  A]");
  EXPECT_EQ(FormatC("[%q|%d]", {7, 255}), "[?|255]");
  EXPECT_EQ(FormatC("[%5%|%d]", {7}), "[%|7]");
  EXPECT_EQ(FormatC("[%d|%-08.3l", {7}), "[7|%-08.3l");
}

}  // namespace
}  // namespace orna
