// Arbitrary bytes from a network serial server, through the Telnet decoder and
// the negotiation that answers it, cut into reads of the sizes the first byte
// picks. What comes out as data, escaped again and decoded, must be itself; the
// same bytes as a port name go through the name parser.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "link/network_address.h"
#include "link/telnet_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace orna::telnet;
  if (size == 0) return 0;
  const size_t piece = size_t(bytes[0] % 16) + 1;
  Decoder decoder;
  ComPortNegotiation negotiation;
  negotiation.Start();
  std::vector<uint8_t> data;
  std::vector<Event> events;
  for (size_t at = 1; at < size; at += piece) {
    size_t n = std::min(piece, size - at);
    decoder.Feed({bytes + at, n}, data, events);
  }
  if (data.size() > size) std::abort();
  for (const Event& event : events) {
    if (event.payload.size() > kMaxSubnegotiation) std::abort();
    std::vector<uint8_t> answer = negotiation.Answer(event);
    if (answer.size() > 64) std::abort();
  }

  Decoder again;
  std::vector<uint8_t> back;
  std::vector<Event> none;
  again.Feed(EscapeData(data), back, none);
  if (back != data || !none.empty()) std::abort();

  std::string error;
  (void)orna::ParseNetworkAddress(std::string(reinterpret_cast<const char*>(bytes), size), error);
  return 0;
}
