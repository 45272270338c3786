/*
 * Checks the conversions between segment bytes and their two typed forms, hex digits and ASCII
 * with bracketed control names. Tables of texts cover parsing, and the round trips format bytes
 * and parse them back to the same values. The failure codes differ: hex parsing returns 0, while
 * the ASCII functions return -1.
 */
#include "fields/segment_codec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orna {
namespace {

using Bytes = std::vector<uint8_t>;

// The result is the byte count, with 0 for a refused text. An empty text also gives 0, so the two
// cannot be told apart by the result.
struct HexParseCase {
  const char* text;
  int result;
  Bytes bytes;
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in its
// output.
void PrintTo(const HexParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HexParse : public ::testing::TestWithParam<HexParseCase> {};

TEST_P(HexParse, ReturnsTheBytesOrZero) {
  const HexParseCase& c = GetParam();
  std::string text = c.text;
  // The spare element leaves room for a marker behind the longest result, so the check below can
  // see a write past the returned count.
  std::vector<uint8_t> out(text.size() + 1, 0xEE);
  ASSERT_EQ(ParseHexData(text, out.data()), c.result) << '"' << text << '"';
  EXPECT_EQ(Bytes(out.begin(), out.begin() + c.result), c.bytes);
  // a failed parse may leave bytes behind; a good one writes no more than it returns
  if (c.result > 0) {
    EXPECT_EQ(out[size_t(c.result)], 0xEE);
  }
}

// Digits must come in pairs with nothing between or before them. A general parser such as strtol
// would take the "0x" prefix, the minus sign and the leading space refused here.
INSTANTIATE_TEST_SUITE_P(Texts, HexParse,
                         ::testing::Values(HexParseCase{"0a1B", 2, {0x0A, 0x1B}}, HexParseCase{"ff00", 2, {0xFF, 0x00}},
                                           HexParseCase{"", 0, {}}, HexParseCase{"0A 1B", 0, {}},
                                           HexParseCase{"0x0A", 0, {}}, HexParseCase{"ABC", 0, {}},
                                           HexParseCase{"G0", 0, {}}, HexParseCase{"0G", 0, {}},
                                           HexParseCase{"-1", 0, {}}, HexParseCase{" 0A", 0, {}}));

TEST(HexFormat, UpperCaseWithLeadingZeros) {
  const uint8_t data[] = {0x0A, 0xFF, 0x00, 0xab};
  EXPECT_EQ(FormatHexData(data, 2), "0AFF");
  EXPECT_EQ(FormatHexData(data, 4), "0AFF00AB");
  EXPECT_EQ(FormatHexData(data, 0), "");
}

TEST(HexFormat, EveryByteValueRoundTrips) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
  std::string text = FormatHexData(all.data(), all.size());
  ASSERT_EQ(text.size(), 512u);
  Bytes back(256);
  ASSERT_EQ(ParseHexData(text, back.data()), 256);
  EXPECT_EQ(back, all);
  EXPECT_EQ(FormatHexData(all.data(), 32).size(), 64u);
}

struct AsciiParseCase {
  const char* text;
  int result;
  Bytes bytes;
};

void PrintTo(const AsciiParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class AsciiParse : public ::testing::TestWithParam<AsciiParseCase> {};

TEST_P(AsciiParse, ReturnsTheBytesOrMinusOne) {
  const AsciiParseCase& c = GetParam();
  std::string text = c.text;
  std::vector<uint8_t> out(text.size() + 1, 0xEE);
  ASSERT_EQ(ParseAsciiData(text, out.data()), c.result) << '"' << text << '"';
  if (c.result < 0) return;
  EXPECT_EQ(Bytes(out.begin(), out.begin() + c.result), c.bytes);
}

// Control names ignore case, and a bracket is itself written in brackets, "[[]" or "[]]". "[[]]"
// fails because its first three characters make one '[' and the ']' left over may not stand alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, AsciiParse,
    ::testing::Values(AsciiParseCase{"A[CR][lf]", 3, {0x41, 0x0D, 0x0A}}, AsciiParseCase{"[sp]", 1, {0x20}},
                      AsciiParseCase{"[Del]", 1, {0x7F}}, AsciiParseCase{"a b", 3, {0x61, 0x20, 0x62}},
                      AsciiParseCase{"[si]", 1, {0x0F}}, AsciiParseCase{"[NUL][US]", 2, {0x00, 0x1F}},
                      AsciiParseCase{"[[]", 1, {0x5B}}, AsciiParseCase{"[]]", 1, {0x5D}},
                      AsciiParseCase{"[[][]]x", 3, {0x5B, 0x5D, 0x78}}, AsciiParseCase{"", 0, {}},
                      // typed characters of 0x80 and above are taken as they are
                      AsciiParseCase{"\xE9", 1, {0xE9}}, AsciiParseCase{"[[]]", -1, {}}, AsciiParseCase{"[]", -1, {}},
                      AsciiParseCase{"[", -1, {}}, AsciiParseCase{"[CR", -1, {}}, AsciiParseCase{"]", -1, {}},
                      AsciiParseCase{"AB]", -1, {}}, AsciiParseCase{"[XYZ]", -1, {}}, AsciiParseCase{"[ CR]", -1, {}},
                      AsciiParseCase{"[]x", -1, {}}, AsciiParseCase{"[DELX]", -1, {}}));

// The count includes the brackets and covers only the first name, so "[CR]rest" takes 4 and the
// caller goes on from there.
TEST(ControlMnemonic, ReportsTheCharactersTaken) {
  struct Case {
    const char* text;
    int taken;
    uint8_t byte;
  } cases[] = {{"[[]", 3, 0x5B},   {"[]]", 3, 0x5D},  {"[DEL]", 5, 0x7F},  {"[CR]rest", 4, 0x0D},
               {"[esc]", 5, 0x1B}, {"[SP]", 4, 0x20}, {"[DC4]]", 5, 0x14}, {"[[]]", 3, 0x5B}};
  for (const Case& c : cases) {
    uint8_t byte = 0xEE;
    EXPECT_EQ(ParseControlMnemonic(c.text, byte), c.taken) << c.text;
    EXPECT_EQ(byte, c.byte) << c.text;
  }
  for (const char* bad : {"[", "[]", "[X", "[CR", "[NOPE]", "CR]"}) {
    uint8_t byte = 0;
    EXPECT_EQ(ParseControlMnemonic(bad, byte), -1) << bad;
  }
}

TEST(AsciiFormat, BracketsControlsBracketsAndDel) {
  const uint8_t data[] = {0x00, 0x20, 0x41, 0x5B, 0x5D, 0x7F};
  std::string text;
  // The 21 characters are 5 for [NUL], 4 for [SP], 1 for A, 3 for each bracket and 5 for [DEL].
  EXPECT_EQ(FormatAsciiData(data, sizeof data, text), 21);
  EXPECT_EQ(text, "[NUL][SP]A[[][]][DEL]");
}

TEST(AsciiFormat, StopsAtAHighByteKeepingTheTextBefore) {
  const uint8_t data[] = {0x41, 0x80, 0x42};
  // The old content must be gone even when formatting fails. Bytes from 0x80 up can be parsed but
  // not formatted, so they do not round trip.
  std::string text = "old";
  EXPECT_EQ(FormatAsciiData(data, sizeof data, text), -1);
  EXPECT_EQ(text, "A");
}

TEST(AsciiFormat, ThirtyTwoDelsMakeTheLongestText) {
  Bytes dels(32, 0x7F);
  std::string text;
  // Each DEL takes five characters, and 32 of them make 160.
  EXPECT_EQ(FormatAsciiData(dels.data(), dels.size(), text), 160);
  Bytes back(text.size());
  ASSERT_EQ(ParseAsciiData(text, back.data()), 32);
  EXPECT_EQ(Bytes(back.begin(), back.begin() + 32), dels);
}

TEST(AsciiFormat, EveryByteBelow0x80RoundTrips) {
  Bytes all(128);
  for (int i = 0; i < 128; ++i) all[size_t(i)] = uint8_t(i);
  std::string text;
  ASSERT_GT(FormatAsciiData(all.data(), all.size(), text), 0);
  // The text's length is room enough, since no character yields more than one byte.
  Bytes back(text.size());
  ASSERT_EQ(ParseAsciiData(text, back.data()), 128);
  EXPECT_EQ(Bytes(back.begin(), back.begin() + 128), all);
}

}  // namespace
}  // namespace orna
