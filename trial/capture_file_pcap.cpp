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

CaptureRead ReadAll(pcap_t* opened, const CaptureFilter& filter) {
  std::unique_ptr<pcap_t, PcapClose> pcap(opened);
  CaptureRead read;
  const uint32_t link = uint32_t(pcap_datalink(pcap.get()));
  bpf_program program{};
  bool filtered = false;
  if (!filter.expression.empty()) {
    if (pcap_compile(pcap.get(), &program, filter.expression.c_str(), 1, PCAP_NETMASK_UNKNOWN) != 0) {
      read.error = std::string("the filter ") + filter.expression + ": " + pcap_geterr(pcap.get());
      return read;
    }
    filtered = true;
  }
  struct Freed {
    bpf_program* program;
    bool on;
    ~Freed() {
      if (on) pcap_freecode(program);
    }
  } freed{&program, filtered};
  size_t bytes = 0;
  for (;;) {
    if (filter.cancelled && filter.cancelled()) {
      read.cancelled = true;
      return read;
    }
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    const int got = pcap_next_ex(pcap.get(), &header, &data);
    if (got == PCAP_ERROR_BREAK) break;  // the end of the file
    if (got != 1) {
      read.error = pcap_geterr(pcap.get());
      return read;
    }
    ++read.packets;
    if (filtered && pcap_offline_filter(&program, header, data) == 0) continue;
    bool truncated = false;
    std::optional<PacketPayload> payload = DecodePacket(link, data, header->caplen, &truncated);
    if (truncated) ++read.truncated;
    if (!payload || payload->length == 0) continue;
    if (filter.port && payload->sourcePort != *filter.port && payload->destinationPort != *filter.port) continue;
    bytes += payload->length;
    if (read.telegrams.size() == kMaxCaptureTelegrams || bytes > kMaxCaptureBytes) {
      read.error = "the capture holds more than " + std::to_string(kMaxCaptureTelegrams) + " telegrams or " +
                   std::to_string(kMaxCaptureBytes >> 20) + " MiB of them";
      read.telegrams.clear();
      return read;
    }
    const u_char* first = data + payload->offset;
    read.telegrams.push_back({read.packets, payload->transport, payload->sourcePort, payload->destinationPort,
                              std::vector<uint8_t>(first, first + payload->length),
                              double(header->ts.tv_sec) + double(header->ts.tv_usec) / 1e6, payload->sourceAddress,
                              payload->destinationAddress});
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
