#include <gtest/gtest.h>

#include "res/strings.h"

namespace orna {
namespace {

TEST(StringTable, HoldsTheTextsExactly) {
  EXPECT_EQ(LoadString(2148), "            -  Add  -");
  EXPECT_EQ(LoadString(2152), "Unkown Response !!");
  EXPECT_EQ(LoadString(2128), "Editing Error : Frame data maxium size is %ul.");
  EXPECT_EQ(LoadString(2150), " ");
  EXPECT_EQ(LoadString(2071), "Orna Editor");
  EXPECT_TRUE(HasString(2000));
  EXPECT_TRUE(HasString(2156 - 1));
  EXPECT_FALSE(HasString(2002));
  EXPECT_EQ(LoadString(1999), "");
}

// The check every scripted message port makes of the boxes it is shown.
TEST(StringTable, TellsATableTextWithItsConversionsFilledFromAnyOther) {
  struct Case {
    const char* text;
    bool fromTable;
  } cases[] = {
      {"Unkown Response !!", true},
      {"Error Code[0x07] Received.", true},                       // %02X
      {"Editing Error : Frame data maxium size is 512l.", true},  // %u then a plain l
      {"Invalid Event Message[003]", true},                       // the unnumbered text
      {"Editing Error : Frame [] is not exist!", true},           // an empty %s
      {"Error Code[0x] Received.", false},                        // a number is never empty
      {"Unkown Response !", false},
      {"Unknown Response !!", false},
      {"Time out error ", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTableText(c.text), c.fromTable) << c.text;
}

}  // namespace
}  // namespace orna
