/*
 * Writes small capture files into a scratch folder and reads them back through ReadCaptureFile,
 * checking payloads, ports, packet numbers, errors and cancelling. Hex makes the bytes and Write
 * puts them in a file. The folder object must outlive the read, as its destructor removes the
 * files.
 */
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
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // caller reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(CaptureFile, PcapAndPcapngGiveEachDatagramsPayload) {
  testing::ScratchFolder folder;
  for (const auto& [name, hex] : {std::pair{"two.pcap", testing::PcapHex()}, {"two.pcapng", testing::PcapngHex()}}) {
    CaptureRead read = ReadCaptureFile(Write(folder, name, Hex(hex)));
    ASSERT_EQ(read.error, "") << name;
    // Must stop here on a mismatch, as the lines below index both telegrams.
    ASSERT_EQ(read.telegrams.size(), 2u) << name;
    EXPECT_EQ(HexText(read.telegrams[0].bytes), "0257112233449903") << name;
    EXPECT_EQ(HexText(read.telegrams[1].bytes), "0252ABCDEF") << name;
    EXPECT_EQ(read.telegrams[0].transport, Transport::UDP);
    EXPECT_EQ(read.telegrams[0].sourcePort, 5000);
    EXPECT_EQ(read.telegrams[0].destinationPort, 10000);
    // Packets count from 1, with those that give no telegram included: the ARP request is packet 2
    // of the pcap file, so the second datagram is 3 there and 2 in the pcapng file.
    EXPECT_EQ(read.telegrams[1].packet, std::string(name) == "two.pcap" ? 3u : 2u) << name;
  }
}

TEST(CaptureFile, PortKeepsOnePortsTraffic) {
  testing::ScratchFolder folder;
  const std::string path = Write(folder, "two.pcap", Hex(testing::PcapHex()));
  // A port matches at either end: both datagrams go 5000 -> 10000, so each of these finds two and
  // 5001 none.
  for (auto [port, count] : {std::pair{5000, 2u}, {10000, 2u}, {5001, 0u}}) {
    CaptureFilter filter;
    filter.port = uint16_t(port);
    EXPECT_EQ(ReadCaptureFile(path, filter).telegrams.size(), count) << port;
  }
}

TEST(CaptureFile, DamagedFilesAreRefusedWithAReason) {
  testing::ScratchFolder folder;
  Bytes whole = Hex(testing::PcapHex());
  // Seven bytes take only part of that packet's 13 bytes of padding; its datagram is whole, yet
  // the file must be refused.
  Bytes cut(whole.begin(), whole.end() - 7);  // the last packet ends early
  Bytes huge = whole;
  // The captured length lies 8 bytes into the first record header, after the 24-byte file header;
  // little-endian FF FF FF 7F is 0x7FFFFFFF.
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
  // Asks to stop from the first call, so not even the first datagram may come back.
  filter.cancelled = [] { return true; };
  CaptureRead read = ReadCaptureFile(Write(folder, "two.pcap", Hex(testing::PcapHex())), filter);
  EXPECT_TRUE(read.cancelled);
  EXPECT_TRUE(read.telegrams.empty());
}

}  // namespace
}  // namespace orna
