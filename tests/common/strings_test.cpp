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

}  // namespace
}  // namespace orna
