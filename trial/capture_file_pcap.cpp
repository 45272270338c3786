// The capture reader over libpcap, which knows both file formats.
#include <pcap/pcap.h>

#include <memory>

#include "trial/capture_file.h"

namespace orna {
namespace {

// Closes the capture on every way out of ReadAll, and with it the stream that libpcap reads from.
struct PcapClose {
  void operator()(pcap_t* p) const { pcap_close(p); }
};

// Takes ownership of `opened`. After a cancel or a read error the telegrams gathered so far stay
// in the result, so callers look at `cancelled` and `error` first.
CaptureRead ReadAll(pcap_t* opened, const CaptureFilter& filter) {
  std::unique_ptr<pcap_t, PcapClose> pcap(opened);
  CaptureRead read;
  const uint32_t link = uint32_t(pcap_datalink(pcap.get()));
  size_t bytes = 0;
  for (;;) {
    if (filter.cancelled && filter.cancelled()) {
      read.cancelled = true;
      return read;
    }
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    // 1 means a packet. `data` belongs to libpcap and holds only until the next call, hence the
    // copy of the payload below.
    const int got = pcap_next_ex(pcap.get(), &header, &data);
    if (got == PCAP_ERROR_BREAK) break;  // the end of the file
    if (got != 1) {
      read.error = pcap_geterr(pcap.get());
      return read;
    }
    // Counted before any filtering, so a telegram's packet number is its place in the file.
    ++read.packets;
    bool truncated = false;
    // `caplen` counts the bytes that the file holds; the packet on the wire may have been longer.
    std::optional<PacketPayload> payload = DecodePacket(link, data, header->caplen, &truncated);
    if (truncated) ++read.truncated;
    if (!payload || payload->length == 0) continue;
    if (filter.port && payload->sourcePort != *filter.port && payload->destinationPort != *filter.port) continue;
    bytes += payload->length;
    // Tested before the telegram is stored: exactly 100000 are accepted, and the next one empties
    // the result.
    if (read.telegrams.size() == kMaxCaptureTelegrams || bytes > kMaxCaptureBytes) {
      read.error = "the capture holds more than " + std::to_string(kMaxCaptureTelegrams) + " telegrams or " +
                   std::to_string(kMaxCaptureBytes >> 20) + " MiB of them";
      read.telegrams.clear();
      return read;
    }
    const u_char* first = data + payload->offset;
    read.telegrams.push_back({read.packets, payload->transport, payload->sourcePort, payload->destinationPort,
                              std::vector<uint8_t>(first, first + payload->length)});
  }
  return read;
}

}  // namespace

CaptureRead ReadCaptureFile(const std::string& path, const CaptureFilter& filter) {
  char error[PCAP_ERRBUF_SIZE] = {};
  pcap_t* pcap = pcap_open_offline(path.c_str(), error);
  if (!pcap) return CaptureRead{{}, 0, 0, error, false};
  return ReadAll(pcap, filter);
}

CaptureRead ReadCaptureStream(std::FILE* stream, const CaptureFilter& filter) {
  char error[PCAP_ERRBUF_SIZE] = {};
  pcap_t* pcap = pcap_fopen_offline(stream, error);
  if (!pcap) {
    // On failure libpcap leaves the stream open, so it is closed here to keep the promise that it
    // gets closed either way.
    std::fclose(stream);
    return CaptureRead{{}, 0, 0, error, false};
  }
  return ReadAll(pcap, filter);
}

}  // namespace orna
