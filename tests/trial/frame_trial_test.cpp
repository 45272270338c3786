/*
 * Exercises the building and matching of telegrams in-process, without the command line or a
 * window. BuildTelegram() turns a send frame, a memory image and options into bytes with a list of
 * segments, or into an error text. MatchTelegram() goes the other way: it finds the frames a
 * telegram fits, writes the ARRAY bytes of the first into the caller's memory, and then builds the
 * response from that same memory. Because that memory outlives the call, a test either starts with
 * a new image or checks on purpose what an earlier telegram left there.
 */
#include "trial/frame_trial.h"

#include <gtest/gtest.h>

#include "trial/trial_fixture.h"

namespace orna {
namespace {

using testing::ConstSegment;
using testing::LengthSegment;
using testing::MakeFrame;
using testing::TrialGroup;
using Bytes = std::vector<uint8_t>;

// Memory where every byte holds the low byte of its address.
MemoryImage Counting(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i);
  return MemoryImage(bytes);
}

TEST(SendTelegram, SegmentsInSlotOrderWithArraysAtConsecutiveAddresses) {
  const FrameGroup group = TrialGroup();
  SendOptions options;
  // A fill that differs from the memory bytes read here, so that SKIP bytes cannot be mistaken for
  // ARRAY bytes.
  options.fill = 0xEE;
  TelegramResult r = BuildTelegram(*group.frames[3], Counting(64), options);
  ASSERT_TRUE(r.telegram) << r.error;
  // 02 53 | %MB10..12 | %MB13..14 | fill fill | 0D 0A
  EXPECT_EQ(HexText(r.telegram->bytes), "02530A0B0C0D0EEEEE0D0A");
  // Offsets count from the start of the telegram, and each is the sum of the lengths before it: 0,
  // 2, 5, 7, 9. Only ARRAY segments carry an address.
  struct Expected {
    int slot;
    uint16_t kind;
    size_t offset, length;
    std::optional<uint64_t> address;
  };
  const Expected expected[] = {
      {0, CONST, 0, 2, {}}, {1, ARRAY, 2, 3, 10}, {2, ARRAY, 5, 2, 13}, {3, SKIP, 7, 2, {}}, {4, CONST, 9, 2, {}}};
  // The count is asserted first because the loop indexes the built segments by the size of the
  // expected table.
  ASSERT_EQ(r.telegram->segments.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TrialSegment& s = r.telegram->segments[i];
    EXPECT_EQ(s.slot, expected[i].slot) << i;
    EXPECT_EQ(s.kind, expected[i].kind) << i;
    EXPECT_EQ(s.offset, expected[i].offset) << i;
    EXPECT_EQ(s.length, expected[i].length) << i;
    EXPECT_EQ(s.address, expected[i].address) << i;
  }
}

TEST(SendTelegram, MemoryPastItsImageReadsAsZeros) {
  // The image covers addresses 0 to 11, so %MB10 and %MB11 read 0A 0B and the three bytes from 12
  // on read 00. The temporary group lives until the end of this statement, which is as long as the
  // frame reference is needed.
  TelegramResult r = BuildTelegram(*TrialGroup().frames[3], Counting(12), {});
  ASSERT_TRUE(r.telegram);
  EXPECT_EQ(HexText(r.telegram->bytes),
            "02530A0B00"
            "0000"
            "0000"
            "0D0A");
}

TEST(SendTelegram, OpenSegmentTakesTheRestOfTheGivenLength) {
  FrameDef f = MakeFrame("S", SEND, {ConstSegment({0xAA}), LengthSegment(SKIP, 0xFFFF)});
  struct Case {
    std::optional<size_t> length;
    const char* bytes;  // nullptr: refused
  };
  // The CONST takes one byte and the open SKIP the rest: length 4 leaves three bytes, length 2
  // leaves one. Length 1 leaves none, which is refused, and without a length there is nothing to
  // size the segment by.
  const Case cases[] = {{4, "AA000000"}, {2, "AA00"}, {1, nullptr}, {std::nullopt, nullptr}};
  for (const Case& c : cases) {
    SendOptions o;
    o.totalLength = c.length;
    TelegramResult r = BuildTelegram(f, {}, o);
    if (c.bytes) {
      ASSERT_TRUE(r.telegram) << r.error;
      EXPECT_EQ(HexText(r.telegram->bytes), c.bytes);
      EXPECT_TRUE(r.telegram->segments.back().open);
    } else {
      EXPECT_FALSE(r.telegram);
      EXPECT_FALSE(r.error.empty());
    }
  }
}

TEST(SendTelegram, RefusesWhatItCannotBuild) {
  // An ARRAY needs an area to read from, and this frame has none.
  FrameDef noArea = MakeFrame("S", SEND, {LengthSegment(ARRAY, 2)});
  FrameDef badArea = noArea;
  // The area has text, but not in the %MB form that the working frames use.
  SetText(badArea.area, "%MW4");
  FrameDef longConst = MakeFrame("S", SEND, {ConstSegment({1})});
  // Set by hand after building, so the CONST claims 33 bytes though it was made from one.
  longConst.segments[0].length = 33;
  // An open segment takes all that remains, so no segment can follow it.
  FrameDef afterOpen = MakeFrame("S", SEND, {LengthSegment(SKIP, 0xFFFF), ConstSegment({1})});
  FrameDef fixed = MakeFrame("S", SEND, {ConstSegment({1, 2})});
  SendOptions wrongLength;
  // The frame is fixed at two bytes, and a requested length that disagrees is an error; the
  // telegram is neither padded nor cut.
  wrongLength.totalLength = 3;
  const std::pair<FrameDef, SendOptions> cases[] = {
      {noArea, {}}, {badArea, {}}, {longConst, {}}, {afterOpen, {}}, {fixed, wrongLength}};
  for (const auto& [frame, options] : cases) {
    TelegramResult r = BuildTelegram(frame, {}, options);
    // The streamed text is evaluated only if the expectation fails, which is when the telegram has
    // a value to dereference.
    EXPECT_FALSE(r.telegram) << HexText(r.telegram->bytes);
    EXPECT_FALSE(r.error.empty());
  }
  // The area of a frame without ARRAY segments is not used, and not judged.
  FrameDef constOnly = fixed;
  SetText(constOnly.area, "junk");
  EXPECT_TRUE(BuildTelegram(constOnly, {}, {}).telegram);
}

TEST(ReceivePattern, ConstBytesAndPlaceholders) {
  const FrameGroup group = TrialGroup();
  // ARRAY and SKIP bytes both show as "..", so 4 + 1 give five placeholders. An open segment has
  // no known count and shows as a single *.
  EXPECT_EQ(ReceivePattern(*group.frames[0]), "02 57 .. .. .. .. .. 03");
  EXPECT_EQ(ReceivePattern(*group.frames[1]), "02 52 *");
}

TEST(MatchTelegram, NamesTheFrameWritesTheArraysAndBuildsTheResponse) {
  const FrameGroup group = TrialGroup();
  struct Case {
    const char* telegram;
    // Slots of all the frames that fit, in slot order; empty if there is none.
    std::vector<int> frameSlots;
    std::vector<std::pair<uint64_t, const char*>> writes;
    const char* response;  // nullptr: none
  };
  const Case cases[] = {
      // The response reads %MB100..101 after the write put 11 22 there.
      {"0257112233449903",
       {0},
       {{100, "11223344"}},
       "06112200"
       "03"},
      {"0252ABCDEF", {1}, {{200, "ABCDEF"}}, nullptr},
      {"0252AB", {1}, {{200, "AB"}}, nullptr},
      // An open segment needs one byte at least; one byte short, one too many, a wrong CONST.
      {"0252", {}, {}, nullptr},
      {"02571122334499", {}, {}, nullptr},
      {"025711223344990300", {}, {}, nullptr},
      {"0257112233449904", {}, {}, nullptr},
      {"", {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    // A new image for each case, so that no response can pick up bytes written by the case before.
    MemoryImage memory;
    GroupMatch m = MatchTelegram(group, *ParseHexText(c.telegram), memory);
    EXPECT_EQ(m.frameSlots, c.frameSlots) << c.telegram;
    ASSERT_EQ(m.match.writes.size(), c.writes.size()) << c.telegram;
    for (size_t i = 0; i < c.writes.size(); ++i) {
      EXPECT_EQ(m.match.writes[i].address, c.writes[i].first) << c.telegram;
      EXPECT_EQ(HexText(m.match.writes[i].bytes), c.writes[i].second) << c.telegram;
    }
    ASSERT_EQ(m.response.has_value(), c.response != nullptr) << c.telegram;
    if (c.response) {
      EXPECT_EQ(m.response->frame, "ACK");
      EXPECT_EQ(HexText(m.response->bytes), c.response) << m.response->error;
    }
  }
}

TEST(MatchTelegram, WritesStayInMemoryForTheTelegramsAfter) {
  const FrameGroup group = TrialGroup();
  MemoryImage memory;
  MatchTelegram(group, *ParseHexText("0257AABBCCDD0003"), memory);
  EXPECT_EQ(memory.Read(100), 0xAA);
  EXPECT_EQ(memory.Read(103), 0xDD);
  // The last argument fills the SKIP bytes of the response: 06 | AA BB | 20 | 03.
  GroupMatch second = MatchTelegram(group, *ParseHexText("0257AABB00000003"), memory, 0x20);
  ASSERT_TRUE(second.response);
  EXPECT_EQ(HexText(second.response->bytes), "06AABB2003");
}

TEST(MatchTelegram, SeveralFramesMatchingAreAmbiguousAndTheFirstIsFollowed) {
  // One open ARRAY with no CONST fits any telegram of at least one byte, so 0252AB fits both this
  // frame and READ.
  FrameDef any = MakeFrame("ANY", RECEIVE, {LengthSegment(ARRAY, 0xFFFF)});
  SetText(any.area, "%MB0");
  FrameGroup group = TrialGroup();
  group.frames[4] = any;  // a later slot than READ's
  MemoryImage memory;
  GroupMatch m = MatchTelegram(group, *ParseHexText("0252AB"), memory);
  EXPECT_TRUE(m.Ambiguous());
  EXPECT_EQ(m.frameSlots, (std::vector<int>{1, 4}));
  // Only READ, the first match, is carried out. A write to %MB0 would mean that ANY had been
  // followed too.
  ASSERT_EQ(m.match.writes.size(), 1u);
  EXPECT_EQ(m.match.writes[0].address, 200u);
}

TEST(MatchTelegram, ResponseThatCannotBeBuiltSaysWhy) {
  FrameGroup group = TrialGroup();
  // No frame in the group has this name. The telegram still matches; the response is present but
  // has no bytes, only an error naming the missing frame.
  SetText(group.frames[0]->responseFrameName, "GONE");
  MemoryImage memory;
  GroupMatch m = MatchTelegram(group, *ParseHexText("0257112233449903"), memory);
  ASSERT_TRUE(m.response);
  EXPECT_TRUE(m.response->bytes.empty());
  EXPECT_NE(m.response->error.find("GONE"), std::string::npos);
}

TEST(MatchTelegram, ReceiveFrameWithoutAreaWritesNowhere) {
  // The area is left unset. The write is still reported, with its address absent, so a caller must
  // check the address before using it.
  FrameDef f = MakeFrame("R", RECEIVE, {LengthSegment(ARRAY, 2)});
  std::optional<FrameMatch> m = MatchFrame(f, {1, 2});
  ASSERT_TRUE(m);
  ASSERT_EQ(m->writes.size(), 1u);
  EXPECT_FALSE(m->writes[0].address);
}

TEST(MemoryImage, WritesAcrossPagesAndFarUpReadBack) {
  MemoryImage memory(std::vector<uint8_t>(5000, 0x11));
  // The four bytes go to 4094 to 4097 and so lie on both sides of 4096. The write at 4000000000 is
  // beyond a signed 32-bit number and leaves a huge gap after the first 5000 bytes.
  memory.Write(4094, {1, 2, 3, 4});
  memory.Write(4000000000u, {7, 8});
  // The reads test the neighbours of each write as well: bytes beside it keep 0x11 inside the
  // original image, and addresses never written read as 0.
  const std::pair<uint64_t, uint8_t> reads[] = {{0, 0x11},        {4093, 0x11},     {4094, 1},       {4097, 4},
                                                {4098, 0x11},     {4999, 0x11},     {5000, 0},       {3999999999u, 0},
                                                {4000000000u, 7}, {4000000001u, 8}, {4000000002u, 0}};
  for (auto [address, byte] : reads) EXPECT_EQ(memory.Read(address), byte) << address;
}

TEST(HexText, ParsesPairsWithSeparatorsBetweenThem) {
  // Either letter case is read, and HexText() gives back capitals. Empty text is valid and means
  // no bytes.
  const std::pair<const char*, const char*> good[] = {
      {"0257ff", "0257FF"}, {"02 57 FF", "0257FF"}, {"02:57-ff\r\n", "0257FF"}, {"", ""}};
  for (auto [text, hex] : good) {
    auto bytes = ParseHexText(text);
    ASSERT_TRUE(bytes) << text;
    EXPECT_EQ(HexText(*bytes), hex);
  }
  // In order: an odd number of digits, a separator inside a pair, a 0x prefix, letters that are
  // not hex digits, and a separator that is not accepted.
  for (const char* bad : {"025", "0 2", "0x02", "zz", "02;57"}) EXPECT_FALSE(ParseHexText(bad)) << bad;
}

}  // namespace
}  // namespace orna
