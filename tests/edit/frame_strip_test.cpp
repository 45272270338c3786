/*
 * Checks how a stored frame becomes a strip of boxes, one per used segment, without needing a real
 * font. The frame is decoded into a shape, and the layout turns that shape, a width and text
 * metrics into boxes, offsets, an end offset and a link line that a test can compare as plain
 * values. The sample frames cover a closed telegram, one open at its end, and one with a segment
 * behind an open one.
 */
#include "edit/frame_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_field.h"
#include "support/project_builders.h"

namespace orna {
namespace {

using testing::ConstSegment;
using testing::LengthSegment;
using testing::MakeFrame;

// Every character 7 units wide, lines 14 high, both times the scale.
StripMetrics Fixed(double scale) {
  // Fits can be worked out by hand: at scale 1 "CONST" takes 35 units and "2 byte" 42. The lambda
  // copies scale because it runs after Fixed has returned.
  return {scale, 14 * scale, [scale](const std::string& t) { return 7.0 * scale * double(t.size()); }};
}

// Takes one line from each box: 0 is the kind, 1 the length, 2 the data. "-" stands for a missing
// line, so entries stay matched to their boxes.
std::vector<std::string> Texts(const StripLayout& l, size_t line) {
  std::vector<std::string> v;
  for (const StripBox& b : l.boxes) v.push_back(line < b.lines.size() ? b.lines[line].text : "-");
  return v;
}

std::vector<std::string> Offsets(const StripLayout& l) {
  std::vector<std::string> v;
  for (const StripBox& b : l.boxes) v.push_back(b.offset.text);
  return v;
}

// Touching edges count as inside, and the tolerance absorbs rounding in the sums.
bool Inside(const StripRect& inner, const StripRect& outer) {
  constexpr double e = 1e-9;
  return inner.x >= outer.x - e && inner.Right() <= outer.Right() + e && inner.y >= outer.y - e &&
         inner.Bottom() <= outer.Bottom() + e;
}

// 2 + 2000 + 1 bytes: the segments start at 0, 2 and 2002, and the frame ends at 2003.
FrameDef Telegram() {
  FrameDef f =
      MakeFrame("R1", RECEIVE, {ConstSegment({0x02, 0x30}), LengthSegment(ARRAY, 2000), ConstSegment({0x03}, ASCII)});
  SetText(f.responseFrameName, "S1");
  return f;
}

// The ARRAY in segment 4 starts at offset 1, right after the single CONST byte. As it runs to the
// end, the frame has no end offset.
FrameDef OpenSend() {
  FrameDef f = MakeFrame("S1", SEND);
  f.immediateResponse = 1;
  f.segments[1] = ConstSegment({0x01});  // segment 1 is NONE: gaps take no bytes
  f.segments[4] = LengthSegment(ARRAY, kLengthToEnd);
  return f;
}

// The second segment's start can't be known, so its offset is expected as "?".
FrameDef DamagedOpen() {
  // Only a foreign file puts a segment after one that runs to the end.
  return MakeFrame("X", RECEIVE, {LengthSegment(SKIP, kLengthToEnd), ConstSegment({0x41}, ASCII)});
}

// The expected lists have one entry per used segment. slots gives the place in the frame, which is
// not the box index when there are gaps: OpenSend() has slots 1 and 4 for boxes 0 and 1. The link
// text comes from a receive frame's response name or a send frame's mark.
TEST(FrameStrip, SegmentsInTelegramOrder) {
  struct Case {
    const char* what;
    FrameDef frame;
    std::vector<int> slots;
    std::vector<std::string> kinds, lengths, data, offsets;
    std::vector<bool> open;
    std::string end, link;
  } cases[] = {
      {"receive frame with its answer",
       Telegram(),
       {0, 1, 2},
       {"CONST", "ARRAY", "CONST"},
       {"2 byte", "2000 byte", "1 byte"},
       {"0230", "-", "[ETX]"},
       {"0", "2", "2002"},
       {false, false, false},
       "2003",
       "Immediate Response: S1"},
      {"open send frame for immediate response",
       OpenSend(),
       {1, 4},
       {"CONST", "ARRAY"},
       {"1 byte", "FFFF to end"},
       {"01", "-"},
       {"0", "1"},
       {false, true},
       "",
       "Immediate Response Sending"},
      {"segment behind an open one",
       DamagedOpen(),
       {0, 1},
       {"SKIP", "CONST"},
       {"FFFF to end", "1 byte"},
       {"-", "A"},
       {"0", "?"},
       {true, false},
       "",
       ""},
      {"plain send frame",
       MakeFrame("P", SEND, {LengthSegment(SKIP, 7)}),
       {0},
       {"SKIP"},
       {"7 byte"},
       {"-"},
       {"0"},
       {false},
       "7",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameShape shape = DecodeFrameShape(c.frame);
    ASSERT_EQ(shape.segments.size(), c.slots.size());
    for (size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_EQ(shape.segments[i].slot, c.slots[i]);
      // vector<bool> hands out a proxy object, so it is converted to a plain bool for the
      // comparison.
      EXPECT_EQ(shape.segments[i].open, bool(c.open[i]));
    }
    StripLayout l = LayoutFrameStrip(shape, 600, Fixed(1));
    EXPECT_EQ(Texts(l, 0), c.kinds);
    EXPECT_EQ(Texts(l, 1), c.lengths);
    EXPECT_EQ(Texts(l, 2), c.data);
    EXPECT_EQ(Offsets(l), c.offsets);
    EXPECT_EQ(l.endOffset.text, c.end);
    EXPECT_EQ(l.link.text, c.link);
    for (size_t i = 0; i < l.boxes.size(); ++i) EXPECT_EQ(l.boxes[i].open, bool(c.open[i]));
    // The end offset is the data length the summary gives.
    if (!shape.openEnd) {
      EXPECT_EQ(std::to_string(FrameDataLength(&c.frame)), c.end);
    }
  }
}

// Half the minimum width has to be raised to the minimum: a strip that gets too little room comes
// out wider than asked, with its labels still apart.
TEST(FrameStrip, BoxesTileTheWidthAndHoldTheirLabels) {
  for (double scale : {1.0, 2.0}) {
    for (const FrameDef& frame : {Telegram(), OpenSend(), DamagedOpen()}) {
      FrameShape shape = DecodeFrameShape(frame);
      StripMetrics m = Fixed(scale);
      double minimum = MinimumStripWidth(shape, m);
      for (double width : {minimum / 2, minimum, 800 * scale}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale << " width " << width << " " << GetText(frame.name));
        StripLayout l = LayoutFrameStrip(shape, width, m);
        EXPECT_DOUBLE_EQ(l.width, std::max(width, minimum));
        double x = 0;
        // x carries the right edge of the previous box. Starting at 0 and ending at the strip's
        // width, it shows that the boxes leave no gap and don't overlap.
        for (const StripBox& b : l.boxes) {
          EXPECT_DOUBLE_EQ(b.rect.x, x);
          x = b.rect.Right();
          ASSERT_GE(b.lines.size(), 2u);  // kind and length always show
          for (const StripLabel& line : b.lines) {
            EXPECT_TRUE(Inside(line.rect, b.rect)) << line.text;
            // A label as wide as its whole text, and inside its box, has not been cut.
            EXPECT_DOUBLE_EQ(line.rect.width, m.textWidth(line.text)) << line.text;
          }
          EXPECT_GE(b.offset.rect.y, b.rect.Bottom());
          EXPECT_LE(b.offset.rect.Bottom(), l.height);
        }
        EXPECT_DOUBLE_EQ(x, l.width);
        // Offsets never run into each other nor into the end offset.
        for (size_t i = 1; i < l.boxes.size(); ++i)
          EXPECT_LT(l.boxes[i - 1].offset.rect.Right(), l.boxes[i].offset.rect.x);
        if (!l.endOffset.text.empty()) {
          EXPECT_LT(l.boxes.back().offset.rect.Right(), l.endOffset.rect.x);
          EXPECT_DOUBLE_EQ(l.endOffset.rect.Right(), l.width);
        }
        if (!l.link.text.empty()) {
          EXPECT_GE(l.link.rect.y, l.boxes.back().offset.rect.Bottom());
        }
      }
    }
  }
}

TEST(FrameStrip, SpareWidthFollowsTheBytes) {
  // The ratio stays well below the 1000 to 1 of the bytes, because the small box still has to hold
  // its labels.
  StripLayout wide = LayoutFrameStrip(DecodeFrameShape(Telegram()), 1200, Fixed(1));
  EXPECT_GT(wide.boxes[1].rect.width, 10 * wide.boxes[0].rect.width);  // 2000 bytes against 2
  // Where the boxes only just fit, lengths lose their unit rather than be cut.
  FrameShape shape = DecodeFrameShape(Telegram());
  // Width 0 is raised to the minimum. "2 byte" needs 42 units where "CONST" needs 35, so the unit
  // is dropped, while "0230" fits with 28.
  StripLayout narrow = LayoutFrameStrip(shape, 0, Fixed(1));
  EXPECT_EQ(Texts(narrow, 1), (std::vector<std::string>{"2", "2000", "1 byte"}));  // the last box holds the end too
  EXPECT_EQ(Texts(narrow, 2), (std::vector<std::string>{"0230", "-", "[ETX]"}));
  FrameShape data = DecodeFrameShape(MakeFrame("D", SEND, {ConstSegment({1, 2, 3, 4, 5, 6, 7, 8}), ConstSegment({9})}));
  // Sixteen hex digits need a wider box than CONST does: left out, not cut.
  EXPECT_EQ(Texts(LayoutFrameStrip(data, 0, Fixed(1)), 2), (std::vector<std::string>{"-", "09"}));
  // At 600 there is room for the 112 units that sixteen digits take.
  EXPECT_EQ(Texts(LayoutFrameStrip(data, 600, Fixed(1)), 2), (std::vector<std::string>{"0102030405060708", "09"}));
  EXPECT_DOUBLE_EQ(narrow.width, MinimumStripWidth(shape, Fixed(1)));
}

// With no boxes the link moves to the top and is the only thing with height: one line of 14, or 0
// without a link.
TEST(FrameStrip, AFrameWithoutSegmentsHasNoBoxes) {
  FrameDef f = MakeFrame("E", RECEIVE);
  StripLayout l = LayoutFrameStrip(DecodeFrameShape(f), 300, Fixed(1));
  EXPECT_TRUE(l.boxes.empty());
  EXPECT_EQ(l.height, 0);
  SetText(f.responseFrameName, "S");
  l = LayoutFrameStrip(DecodeFrameShape(f), 300, Fixed(1));
  EXPECT_EQ(l.link.text, "Immediate Response: S");
  EXPECT_EQ(l.link.rect.y, 0);
  EXPECT_EQ(l.height, 14);
}

}  // namespace
}  // namespace orna
