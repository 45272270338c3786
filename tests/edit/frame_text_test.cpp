#include "edit/frame_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/text_field.h"

namespace orna {
namespace {

Segment Const(DataFormat format, std::initializer_list<uint8_t> bytes) {
  Segment s;
  s.kind = CONST;
  s.dataFormat = format;
  s.length = uint16_t(bytes.size());
  std::copy(bytes.begin(), bytes.end(), s.data);
  return s;
}

Segment Sized(SegmentKind kind, uint16_t length) {
  Segment s;
  s.kind = kind;
  s.dataFormat = HEX;
  s.length = length;
  return s;
}

TEST(FrameText, SegmentLines) {
  struct Case {
    Segment segment;
    const char* line;
  } cases[] = {
      {Const(HEX, {0x0A, 0xFF}), "HEX\t: 0AFF"},      {Const(ASCII, {'A', 0x0D}), "ASCII\t: A[CR]"},
      {Const(ASCII, {'A', 0x80, 'B'}), "ASCII\t: A"},  // the text made before the high byte
      {Sized(ARRAY, 12), "ARRAY\t: 12 byte"},         {Sized(ARRAY, 0xFFFF), "ARRAY\t: FFFF"},
      {Sized(SKIP, 2048), "SKIP\t: 2048 byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSegmentLine(c.segment), c.line);
}

TEST(FrameText, AConstLengthFromADamagedFileNeverReadsPastTheData) {
  Segment s = Const(HEX, {});
  std::memset(s.data, 0x11, sizeof s.data);
  s.length = 500;
  EXPECT_EQ(FormatSegmentLine(s), "HEX\t: " + std::string(64, '1'));
}

TEST(FrameText, SegmentTextSkipsNoneAndEndsEachLine) {
  FrameDef f;
  f.segments[1] = Const(HEX, {0x01});
  f.segments[4] = Sized(SKIP, 3);
  EXPECT_EQ(FormatSegmentText(f), "HEX\t: 01\r\nSKIP\t: 3 byte\r\n");
  EXPECT_EQ(FormatSegmentText(FrameDef{}), "");
}

FrameDef Frame(const char* name, FrameDirection dir) {
  FrameDef f;
  SetText(f.name, name);
  f.direction = dir;
  return f;
}

TEST(FrameText, Summaries) {
  FrameDef receive = Frame("R", RECEIVE);
  SetText(receive.responseFrameName, "S1");
  SetText(receive.area, "%MB100");
  receive.segments[0] = Const(HEX, {1, 2, 3, 4});
  receive.segments[3] = Sized(ARRAY, 8);

  FrameDef sendImmediate = Frame("S1", SEND);
  sendImmediate.immediateResponse = 1;
  SetText(sendImmediate.area, "%MB5");
  sendImmediate.segments[0] = Const(HEX, {1});

  FrameDef sendPlain = sendImmediate;
  sendPlain.immediateResponse = 0;  // the area it kept is not shown

  FrameDef immediateNoArea = sendImmediate;
  immediateNoArea.area[0] = 0;

  FrameDef toEnd = Frame("V", RECEIVE);
  toEnd.segments[0] = Sized(ARRAY, 0xFFFF);

  FrameDef odd = Frame("X", FrameDirection(7));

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
  FrameDef f = Frame("Hello", SEND);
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
