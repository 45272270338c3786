// Capture files of fixed bytes, laid out by hand: two UDP datagrams on
// loopback addresses (5000 -> 10000), each padded to Ethernet's 60 bytes,
// with an ARP request between them in the pcap file.
#pragma once

#include <string>

namespace orna::testing {

// Ethernet (14) | IPv4, total 36 | UDP 5000 -> 10000, length 16 | 02 57 11 22 33 44 99 03 | 10 bytes of padding
inline constexpr const char* kUdpCommand =
    "000000000000 000000000000 0800"
    "4500 0024 0001 0000 4011 0000 7F000001 7F000001"
    "1388 2710 0010 0000"
    "0257112233449903"
    "00000000000000000000";
// The same with 02 52 AB CD EF: IPv4 total 33, UDP length 13, 13 bytes of padding.
inline constexpr const char* kUdpRead =
    "000000000000 000000000000 0800"
    "4500 0021 0002 0000 4011 0000 7F000001 7F000001"
    "1388 2710 000D 0000"
    "0252ABCDEF"
    "00000000000000000000000000";
// An ARP request: no IP, no telegram.
inline constexpr const char* kArp =
    "FFFFFFFFFFFF 020000000001 0806"
    "0001 0800 06 04 0001 020000000001 7F000001 000000000000 7F000002"
    "000000000000000000000000000000000000";

// pcap, little-endian, microseconds: the file header (snapshot length 65535,
// Ethernet) and a 16-byte record header before each 60-byte packet.
inline std::string PcapHex() {
  const std::string record = "00000000 00000000 3C000000 3C000000";
  return std::string("D4C3B2A1 0200 0400 00000000 00000000 FFFF0000 01000000") + record + kUdpCommand + record + kArp +
         record + kUdpRead;
}

// pcapng: a section header (28 bytes), an Ethernet interface (20 bytes) and an
// enhanced packet block of 92 bytes (32 + 60) for each datagram.
inline std::string PcapngHex() {
  const std::string packet = "06000000 5C000000 00000000 00000000 00000000 3C000000 3C000000";
  const std::string end = "5C000000";
  return std::string("0A0D0D0A 1C000000 4D3C2B1A 0100 0000 FFFFFFFFFFFFFFFF 1C000000") +
         "01000000 14000000 0100 0000 FFFF0000 14000000" + packet + kUdpCommand + end + packet + kUdpRead + end;
}

}  // namespace orna::testing
