/*
 * Compares the text made for segments, frames and groups with the exact strings expected, so a
 * changed comma, tab or space fails here. The frames are built in memory, handed to a formatter,
 * and the returned text is compared whole. The tests climb from a single segment's line to a
 * frame's segment text, then its one-line summary, then the list line and captions.
 */
#include "edit/frame_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/text_field.h"
#include "support/project_builders.h"

namespace orna {
namespace {

using testing::ConstSegment;
using testing::LengthSegment;
using testing::MakeFrame;

TEST(FrameText, SegmentLines) {
  struct Case {
    Segment segment;
    const char* line;
  } cases[] = {
      {ConstSegment({0x0A, 0xFF}, HEX), "HEX\t: 0AFF"},      {ConstSegment({'A', 0x0D}, ASCII), "ASCII\t: A[CR]"},
      {ConstSegment({'A', 0x80, 'B'}, ASCII), "ASCII\t: A"},  // the text made before the high byte
      {LengthSegment(ARRAY, 12), "ARRAY\t: 12 byte"},        {LengthSegment(ARRAY, 0xFFFF), "ARRAY\t: FFFF"},
      {LengthSegment(SKIP, 2048), "SKIP\t: 2048 byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSegmentLine(c.segment), c.line);
}

TEST(FrameText, AConstLengthFromADamagedFileNeverReadsPastTheData) {
  Segment s = ConstSegment({}, HEX);
  std::memset(s.data, 0x11, sizeof s.data);
  // The length claims 500 bytes, yet the line must end after 64 digits, two for each of 32 bytes
  // of 0x11. The array is filled first so that every digit inside it is a known one.
  s.length = 500;
  EXPECT_EQ(FormatSegmentLine(s), "HEX\t: " + std::string(64, '1'));
}

TEST(FrameText, SegmentTextSkipsNoneAndEndsEachLine) {
  FrameDef f;
  f.segments[1] = ConstSegment({0x01}, HEX);
  f.segments[4] = LengthSegment(SKIP, 3);
  EXPECT_EQ(FormatSegmentText(f), "HEX\t: 01\r\nSKIP\t: 3 byte\r\n");
  EXPECT_EQ(FormatSegmentText(FrameDef{}), "");
}

TEST(FrameText, Summaries) {
  FrameDef receive = MakeFrame("R", RECEIVE);
  SetText(receive.responseFrameName, "S1");
  SetText(receive.area, "%MB100");
  // The summary's 12 bytes are these 4 constant bytes plus the array of 8 below; the unset
  // segments between them add nothing.
  receive.segments[0] = ConstSegment({1, 2, 3, 4}, HEX);
  receive.segments[3] = LengthSegment(ARRAY, 8);

  FrameDef sendImmediate = MakeFrame("S1", SEND);
  sendImmediate.immediateResponse = 1;
  SetText(sendImmediate.area, "%MB5");
  sendImmediate.segments[0] = ConstSegment({1}, HEX);

  FrameDef sendPlain = sendImmediate;
  sendPlain.immediateResponse = 0;  // the area it kept is not shown

  // With an empty area the whole ", Sending Area:" part goes, not just its value.
  FrameDef immediateNoArea = sendImmediate;
  immediateNoArea.area[0] = 0;

  // A length of 0xFFFF is not summed as a number: the summary shows FFFF without "byte".
  FrameDef toEnd = MakeFrame("V", RECEIVE);
  toEnd.segments[0] = LengthSegment(ARRAY, 0xFFFF);

  // A direction outside the known values leaves a blank where the word would stand, and the frame
  // is still summarised.
  FrameDef odd = MakeFrame("X", FrameDirection(7));

  struct Case {
    const FrameDef& frame;
    const char* summary;
  } cases[] = {
      {receive, "Receive, 12byte ,Immediate Response:S1, Receiving Area:%MB100"},
      {sendImmediate, "Send, 1byte, Immediate Response Sending, Sending Area:%MB5"},
      {sendPlain, "Send, 1byte"},
      {immediateNoArea, "Send, 1byte, Immediate Response Sending"},
      {toEnd, "Receive, FFFF"},
      {odd, " , 0byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFrameSummary(c.frame), c.summary);
}

TEST(FrameText, ListLineCaptionAndAsciiLabel) {
  FrameDef f = MakeFrame("Hello", SEND);
  EXPECT_EQ(FormatFrameListLine(2, f), "02 Hello");
  EXPECT_EQ(FormatFrameListLine(15, f), "15 Hello");
  EXPECT_EQ(FormatPanelCaption(nullptr, 3), "Frame information");
  EXPECT_EQ(FormatPanelCaption(&f, 3), "Frame information[03:Hello]");

  FrameGroup g;
  EXPECT_EQ(FormatAsciiLabel(nullptr), "");
  g.asciiConversion = 2;
  EXPECT_EQ(FormatAsciiLabel(&g), "ASCII Conversion : set");
  g.asciiConversion = 1;
  EXPECT_EQ(FormatAsciiLabel(&g), "ASCII Conversion : none");
  g.asciiConversion = 0;
  EXPECT_EQ(FormatAsciiLabel(&g), "ASCII Conversion : none");
}

}  // namespace
}  // namespace orna
