// Telegrams from a capture file (pcap or pcapng): each UDP datagram's or TCP
// segment's payload, in the order of the file. The file is outside input: a
// damaged one gives an error, and what is read is bounded.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "trial/capture_packet.h"

namespace orna {

struct CapturedTelegram {
  size_t packet = 0;  // 1 for the file's first packet
  Transport transport = Transport::UDP;
  uint16_t sourcePort = 0;
  uint16_t destinationPort = 0;
  std::vector<uint8_t> bytes;
  double time = 0;  // when the packet was captured: seconds since 1970, as the file says
  std::string sourceAddress;
  std::string destinationAddress;
};

// Beyond these the capture is refused rather than read in part.
inline constexpr size_t kMaxCaptureTelegrams = 100000;
inline constexpr size_t kMaxCaptureBytes = 64u << 20;

struct CaptureRead {
  std::vector<CapturedTelegram> telegrams;
  size_t packets = 0;    // packets in the file
  size_t truncated = 0;  // left out: cut short by the capture's snapshot length
  std::string error;     // empty when the whole file was read
  bool cancelled = false;
};

struct CaptureFilter {
  std::optional<uint16_t> port;     // keep only traffic from or to this port
  std::string expression;           // a capture filter ("udp and host 10.0.0.5"); empty for none
  std::function<bool()> cancelled;  // asked between packets
};

// Packets without UDP or TCP payload (ARP, TCP's bare acknowledgements, ...)
// give no telegram.
CaptureRead ReadCaptureFile(const std::string& path, const CaptureFilter& filter = {});

// The same from an open stream, which it closes.
CaptureRead ReadCaptureStream(std::FILE* stream, const CaptureFilter& filter = {});

}  // namespace orna
