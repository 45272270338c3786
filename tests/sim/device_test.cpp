// The simulator's own parsing: its fault options and the splitting of the line into frames.
#include "sim/device.h"

#include <gtest/gtest.h>

namespace orna::sim {
namespace {

TEST(SimFaults, ParseTheOptionForms) {
  auto f = ParseFault("3:nak:7");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->request, 3);
  EXPECT_EQ(f->kind, FaultKind::NAK);
  EXPECT_EQ(f->arg, 7);
  EXPECT_EQ(ParseFault("12:slow:2500")->arg, 2500);
  EXPECT_EQ(ParseFault("1:hangup")->kind, FaultKind::HANGUP);
  EXPECT_EQ(ParseFault("4:hangup-after")->kind, FaultKind::HANGUP_AFTER);
  for (const char* bad : {"", "x:nak:1", "0:silent", "2:nak", "2:silent:3", "2:nak:256", "2:boom", "2:nak:1x"})
    EXPECT_FALSE(ParseFault(bad)) << bad;
}

TEST(SimFrames, SplitsLoaderAndRemoteFramesAndDropsNoise) {
  FrameSplitter splitter;
  std::vector<uint8_t> stream = {'x', 0x02, 'y', 'C', 'F', 'F', '4', '8', 0x03, 0x05, 0x91, 0x00, 0x08, 0, 0, 0, 0x9E};
  // These ten bytes end with 0x05, the start of the second frame, so the splitter must keep it
  // until the next call brings the other seven.
  auto frames = splitter.Feed(stream.data(), 10);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].size(), 8u);
  frames = splitter.Feed(stream.data() + 10, stream.size() - 10);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].size(), 8u);
  // An STX inside a frame starts a new one: the old one was given up.
  std::vector<uint8_t> restart = {0x02, 'z', '1', 0x02, 'y', 'D', 'F', 'F', '4', '9', 0x03};
  frames = splitter.Feed(restart.data(), restart.size());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0][2], 'D');
}

TEST(SimDevice, KeepsBlocksPerSlotAndAreaAcrossTheSequenceWrap) {
  Device device;
  auto send = [&](const std::string& body) {
    std::string text = body;
    uint8_t bcc = 0;
    // The checksum is the byte sum modulo 256: yCFF adds up to 0x148 and is sent as 48.
    for (char c : text) bcc = uint8_t(bcc + uint8_t(c));
    char tail[4];
    std::snprintf(tail, sizeof tail, "%02X\x03", bcc);
    std::string frame = "\x02" + text + tail;
    return device.Handle(std::vector<uint8_t>(frame.begin(), frame.end())).bytes;
  };
  EXPECT_EQ(send("z10000")[0], 0x15);  // not connected yet
  EXPECT_EQ(send("yCFF"), AckReply('y'));
  for (int i = 0; i < 101; ++i) {
    char body[32];
    // The sequence number runs from 00 to 63 hex, so the last frame (i = 100) carries 00 again,
    // now with 00 instead of 11 before it.
    std::snprintf(body, sizeof body, "z20744%s%02X01AB", i < 100 ? "11" : "00", i % 100);
    ASSERT_EQ(send(body), AckReply('z')) << i;
  }
  ASSERT_NE(device.Block(7, "44"), nullptr);
  EXPECT_EQ(device.Block(7, "44")->size(), 101u);
  EXPECT_EQ(device.Block(6, "44"), nullptr);
  // Out of order: refused.
  EXPECT_EQ(send("z2074411050"
                 "1AB")[0],
            0x15);
}

}  // namespace
}  // namespace orna::sim
