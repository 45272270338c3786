// The payload of one captured packet: the link layer, IPv4 or IPv6, then UDP or
// TCP. Plain decoding of bytes that come from a capture file, never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orna {

// The link types of a capture that carry IP (the numbers capture files use).
enum CaptureLink : uint32_t {
  LINK_NULL = 0,  // loopback of the BSDs: a 4-byte family in the host's order
  LINK_ETHERNET = 1,
  LINK_RAW = 101,        // IP without a link header
  LINK_LINUX_SLL = 113,  // Linux "any" device
  LINK_LOOP = 108,       // OpenBSD loopback: a 4-byte family, big-endian
  LINK_IPV4 = 228,
  LINK_IPV6 = 229,
  LINK_LINUX_SLL2 = 276,
};

enum class Transport { UDP, TCP };

struct PacketPayload {
  Transport transport = Transport::UDP;
  uint16_t sourcePort = 0;
  uint16_t destinationPort = 0;
  size_t offset = 0;  // within the packet's captured bytes
  size_t length = 0;
  std::string sourceAddress;  // "192.0.2.1", "2001:db8::1"
  std::string destinationAddress;
};

// Empty optional for a packet that is no UDP datagram or TCP segment, a
// fragment, or one whose headers do not fit the captured bytes. A payload cut
// short by the capture's snapshot length is refused too (`truncated` says so):
// a telegram that is not whole would match the wrong frames.
std::optional<PacketPayload> DecodePacket(uint32_t linkType, const uint8_t* data, size_t size,
                                          bool* truncated = nullptr);

}  // namespace orna
