#include "trial/capture_packet.h"

#include "common/bytes.h"

namespace orna {
namespace {

constexpr uint16_t kEtherIpv4 = 0x0800;
constexpr uint16_t kEtherIpv6 = 0x86DD;
constexpr uint16_t kEtherVlan = 0x8100;
constexpr uint16_t kEtherQinQ = 0x88A8;
constexpr uint8_t kUdp = 17;
constexpr uint8_t kTcp = 6;

struct Cursor {
  const uint8_t* data;
  size_t size;
  bool* truncated;
};

std::optional<PacketPayload> Transported(const Cursor& c, size_t at, size_t end, uint8_t protocol) {
  // `end` is where the IP packet ends by its own length; Ethernet pads short ones.
  if (protocol == kUdp) {
    if (end < at + 8 || c.size < at + 8) return std::nullopt;
    const size_t length = LoadBe16(c.data + at + 4);
    if (length < 8 || at + length > end) return std::nullopt;
    PacketPayload p{Transport::UDP, LoadBe16(c.data + at), LoadBe16(c.data + at + 2), at + 8, length - 8, {}, {}};
    if (p.offset + p.length > c.size) {
      if (c.truncated) *c.truncated = true;
      return std::nullopt;
    }
    return p;
  }
  if (protocol == kTcp) {
    if (end < at + 20 || c.size < at + 20) return std::nullopt;
    const size_t header = size_t(c.data[at + 12] >> 4) * 4;
    if (header < 20 || at + header > end) return std::nullopt;
    PacketPayload p{
        Transport::TCP, LoadBe16(c.data + at), LoadBe16(c.data + at + 2), at + header, end - at - header, {}, {}};
    if (p.offset + p.length > c.size) {
      if (c.truncated) *c.truncated = true;
      return std::nullopt;
    }
    return p;
  }
  return std::nullopt;
}

std::string Ipv4Text(const uint8_t* a) {
  return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

// Eight groups in hex, the longest run of two or more zero groups as "::".
std::string Ipv6Text(const uint8_t* a) {
  uint16_t groups[8];
  for (int i = 0; i < 8; ++i) groups[i] = LoadBe16(a + 2 * i);
  int bestStart = -1, bestLength = 1;
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > bestLength) bestStart = i, bestLength = j - i;
    i = j > i ? j : i + 1;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 8; ++i) {
    if (i == bestStart) {
      text += "::";
      i += bestLength - 1;
      continue;
    }
    if (!text.empty() && text.back() != ':') text += ':';
    std::string group;
    for (uint16_t v = groups[i]; v != 0 || group.empty(); v = uint16_t(v >> 4))
      group.insert(group.begin(), kHex[v & 15]);
    text += group;
  }
  return text;
}

std::optional<PacketPayload> Addressed(std::optional<PacketPayload> p, std::string source, std::string destination) {
  if (p) {
    p->sourceAddress = std::move(source);
    p->destinationAddress = std::move(destination);
  }
  return p;
}

std::optional<PacketPayload> Ipv4(const Cursor& c, size_t at) {
  if (c.size < at + 20 || (c.data[at] >> 4) != 4) return std::nullopt;
  const size_t header = size_t(c.data[at] & 15) * 4;
  const size_t total = LoadBe16(c.data + at + 2);
  if (header < 20 || total < header) return std::nullopt;
  // Fragments hold part of a datagram only; the trial takes whole ones.
  const uint16_t fragment = LoadBe16(c.data + at + 6);
  if ((fragment & 0x3FFF) != 0) return std::nullopt;
  return Addressed(Transported(c, at + header, at + total, c.data[at + 9]), Ipv4Text(c.data + at + 12),
                   Ipv4Text(c.data + at + 16));
}

std::optional<PacketPayload> Ipv6(const Cursor& c, size_t at) {
  if (c.size < at + 40 || (c.data[at] >> 4) != 6) return std::nullopt;
  const size_t end = at + 40 + LoadBe16(c.data + at + 4);
  uint8_t next = c.data[at + 6];
  size_t header = at + 40;
  // Hop-by-hop, routing and destination options come before the transport.
  for (int hops = 0; hops < 8 && (next == 0 || next == 43 || next == 60); ++hops) {
    if (c.size < header + 8 || end < header + 8) return std::nullopt;
    next = c.data[header];
    header += (size_t(c.data[header + 1]) + 1) * 8;
  }
  if (header > end) return std::nullopt;
  return Addressed(Transported(c, header, end, next), Ipv6Text(c.data + at + 8), Ipv6Text(c.data + at + 24));
}

std::optional<PacketPayload> ByEtherType(const Cursor& c, size_t at, uint16_t type) {
  if (type == kEtherIpv4) return Ipv4(c, at);
  if (type == kEtherIpv6) return Ipv6(c, at);
  return std::nullopt;
}

std::optional<PacketPayload> ByVersion(const Cursor& c, size_t at) {
  if (c.size <= at) return std::nullopt;
  return (c.data[at] >> 4) == 6 ? Ipv6(c, at) : Ipv4(c, at);
}

}  // namespace

std::optional<PacketPayload> DecodePacket(uint32_t linkType, const uint8_t* data, size_t size, bool* truncated) {
  if (truncated) *truncated = false;
  const Cursor c{data, size, truncated};
  switch (linkType) {
    case LINK_ETHERNET: {
      size_t at = 12;
      if (size < at + 2) return std::nullopt;
      uint16_t type = LoadBe16(data + at);
      // At most two VLAN tags.
      for (int tags = 0; tags < 2 && (type == kEtherVlan || type == kEtherQinQ); ++tags) {
        // Each tag puts 4 bytes before the real type: with one tag the type is at 16 and IP starts
        // at 18.
        at += 4;
        if (size < at + 2) return std::nullopt;
        type = LoadBe16(data + at);
      }
      return ByEtherType(c, at + 2, type);
    }
    case LINK_NULL:
    case LINK_LOOP:
      // The family's number differs between systems; the IP version says enough.
      return ByVersion(c, 4);
    case LINK_RAW:
    case LINK_IPV4:
    case LINK_IPV6:
      return ByVersion(c, 0);
    case LINK_LINUX_SLL:
      if (size < 16) return std::nullopt;
      return ByEtherType(c, 16, LoadBe16(data + 14));
    case LINK_LINUX_SLL2:
      if (size < 20) return std::nullopt;
      return ByEtherType(c, 20, LoadBe16(data));
    default:
      return std::nullopt;
  }
}

}  // namespace orna
