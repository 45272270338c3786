#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_folder.h"
#include "trial/capture_bytes.h"
#include "trial/capture_file.h"
#include "trial/frame_trial.h"

namespace orna {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& text) {
  auto bytes = ParseHexText(text);
  EXPECT_TRUE(bytes) << text;
  return bytes.value_or(Bytes{});
}

std::string Write(const testing::ScratchFolder& folder, const std::string& name, const Bytes& bytes) {
  const std::string path = folder / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(CaptureFile, PcapAndPcapngGiveEachDatagramsPayload) {
  testing::ScratchFolder folder;
  for (const auto& [name, hex] : {std::pair{"two.pcap", testing::PcapHex()}, {"two.pcapng", testing::PcapngHex()}}) {
    CaptureRead read = ReadCaptureFile(Write(folder, name, Hex(hex)));
    ASSERT_EQ(read.error, "") << name;
    ASSERT_EQ(read.telegrams.size(), 2u) << name;
    EXPECT_EQ(HexText(read.telegrams[0].bytes), "0257112233449903") << name;
    EXPECT_EQ(HexText(read.telegrams[1].bytes), "0252ABCDEF") << name;
    EXPECT_EQ(read.telegrams[0].transport, Transport::UDP);
    EXPECT_EQ(read.telegrams[0].sourcePort, 5000);
    EXPECT_EQ(read.telegrams[0].destinationPort, 10000);
    EXPECT_EQ(read.telegrams[1].packet, std::string(name) == "two.pcap" ? 3u : 2u) << name;
  }
}

TEST(CaptureFile, PortKeepsOnePortsTraffic) {
  testing::ScratchFolder folder;
  const std::string path = Write(folder, "two.pcap", Hex(testing::PcapHex()));
  for (auto [port, count] : {std::pair{5000, 2u}, {10000, 2u}, {5001, 0u}}) {
    CaptureFilter filter;
    filter.port = uint16_t(port);
    EXPECT_EQ(ReadCaptureFile(path, filter).telegrams.size(), count) << port;
  }
}

TEST(CaptureFile, DamagedFilesAreRefusedWithAReason) {
  testing::ScratchFolder folder;
  Bytes whole = Hex(testing::PcapHex());
  Bytes cut(whole.begin(), whole.end() - 7);  // the last packet ends early
  Bytes huge = whole;
  huge[24 + 8] = 0xFF, huge[24 + 9] = 0xFF, huge[24 + 10] = 0xFF, huge[24 + 11] = 0x7F;  // a 2 GiB record
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}}, {"text", Hex("48656C6C6F2C20776F726C640A")}, {"cut", cut}, {"huge", huge}};
  for (const auto& [name, bytes] : cases) {
    CaptureRead read = ReadCaptureFile(Write(folder, name, bytes));
    EXPECT_NE(read.error, "") << name;
  }
  EXPECT_NE(ReadCaptureFile(folder / "missing").error, "");
  EXPECT_NE(ReadCaptureFile(folder.path()).error, "");
}

TEST(CaptureFile, CancelStopsTheRead) {
  testing::ScratchFolder folder;
  CaptureFilter filter;
  filter.cancelled = [] { return true; };
  CaptureRead read = ReadCaptureFile(Write(folder, "two.pcap", Hex(testing::PcapHex())), filter);
  EXPECT_TRUE(read.cancelled);
  EXPECT_TRUE(read.telegrams.empty());
}

TEST(DecodePacket, LinkLayersAndTransports) {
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
    ASSERT_EQ(p.has_value(), c.payload != nullptr) << c.name;
    if (p) {
      EXPECT_EQ(HexText(&packet[p->offset], p->length), c.payload) << c.name;
    }
  }
}

}  // namespace
}  // namespace orna
