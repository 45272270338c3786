/*
 * Feeds hand-written packets to DecodePacket, one table row for each link layer, transport or
 * malformed shape. Hex turns a row's spaced text into bytes, and the loop checks the truncation
 * flag, then whether a payload was found, then the bytes it spans. The good rows wrap the same
 * five payload bytes, so a header skipped by the wrong length shows up as a wrong payload.
 */
#include "trial/capture_packet.h"

#include <gtest/gtest.h>

#include "trial/frame_trial.h"

namespace orna {
namespace {

using Bytes = std::vector<uint8_t>;

// EXPECT, since ASSERT can't be used in a function that returns a value; text that doesn't parse
// fails the test and goes on as no bytes.
Bytes Hex(const std::string& text) {
  auto bytes = ParseHexText(text);
  EXPECT_TRUE(bytes) << text;
  return bytes.value_or(Bytes{});
}

TEST(DecodePacket, LinkLayersAndTransports) {
  // The lengths nest: IPv4 total 0x21 = 33 is 20 + 8 + 5 payload bytes, and UDP 0x0D = 13 is 8 +
  // 5.
  const std::string udp4 = "4500 0021 0000 0000 4011 0000 0A000001 0A000002 1388 2710 000D 0000 0252ABCDEF";
  const std::string tcp4 =
      "4500 002D 0000 4000 4006 0000 0A000001 0A000002 9C40 1B58 00000001 00000000 5018 FFFF 0000 0000 0252ABCDEF";
  const std::string udp6 =
      "6000 0000 000D 11 40 00000000000000000000000000000001 00000000000000000000000000000001 1388 2710 000D 0000 "
      "0252ABCDEF";
  struct Case {
    const char* name;
    uint32_t link;
    std::string packet;
    const char* payload;  // nullptr: none
    bool truncated = false;
  };
  // The cut row loses four hex digits, two bytes, so 31 remain where the IP header says 33.
  const Case cases[] = {
      {"ethernet udp", LINK_ETHERNET, "000000000000 000000000000 0800" + udp4, "0252ABCDEF"},
      {"vlan tag", LINK_ETHERNET, "000000000000 000000000000 8100 0005 0800" + udp4, "0252ABCDEF"},
      {"tcp", LINK_RAW, tcp4, "0252ABCDEF"},
      {"ipv6 udp", LINK_ETHERNET, "000000000000 000000000000 86DD" + udp6, "0252ABCDEF"},
      {"bsd loopback", LINK_NULL, "02000000" + udp4, "0252ABCDEF"},
      {"linux any", LINK_LINUX_SLL, "0000 0304 0006 000000000000 0000 0800" + udp4, "0252ABCDEF"},
      {"linux any 2", LINK_LINUX_SLL2, "0800 0000 00000001 0304 00 06 0000000000000000" + udp4, "0252ABCDEF"},
      // A fragment, a UDP length past the IP packet, a cut payload, an unknown link.
      {"fragment", LINK_RAW, "4500 0021 0000 2000 4011 0000 0A000001 0A000002 1388 2710 000D 0000 0252ABCDEF", nullptr},
      {"udp past ip", LINK_RAW, "4500 0021 0000 0000 4011 0000 0A000001 0A000002 1388 2710 0020 0000 0252ABCDEF",
       nullptr},
      {"cut", LINK_RAW, udp4.substr(0, udp4.size() - 4), nullptr, true},
      {"other link", 147, udp4, nullptr},
      {"header only", LINK_ETHERNET, "000000000000 000000000000 08", nullptr},
  };
  for (const Case& c : cases) {
    const Bytes packet = Hex(c.packet);
    bool truncated = false;
    std::optional<PacketPayload> p = DecodePacket(c.link, packet.data(), packet.size(), &truncated);
    EXPECT_EQ(truncated, c.truncated) << c.name;
    // Stops the whole test at a mismatch, so later rows don't run.
    ASSERT_EQ(p.has_value(), c.payload != nullptr) << c.name;
    if (p) {
      EXPECT_EQ(HexText(&packet[p->offset], p->length), c.payload) << c.name;
    }
  }
}

}  // namespace
}  // namespace orna
