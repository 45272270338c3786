// A hostile server's stream: the input is a pattern that the server repeats
// (the first byte says for how many 4 KiB pieces, up to 256 KiB in all), taken in
// pieces as the network channel takes them and answered piece by piece. However it is repeated, what
// the negotiation sends back stays within its bound, and what the decoder and
// the negotiation hold between pieces does not grow with the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/telnet_codec.h"

#if defined(__has_include)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#define ORNA_HEAP_IN_USE() __sanitizer_get_current_allocated_bytes()
#endif
#endif
#ifndef ORNA_HEAP_IN_USE
#define ORNA_HEAP_IN_USE() size_t(0)
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace orna::telnet;
  if (size < 2) return 0;
  const size_t pieces = size_t(bytes[0] % 64) + 1;
  const std::vector<uint8_t> pattern(bytes + 1, bytes + size);
  std::vector<uint8_t> piece;
  while (piece.size() < 4096) piece.insert(piece.end(), pattern.begin(), pattern.end());
  piece.resize(4096);

  Decoder decoder;
  ComPortNegotiation negotiation;
  size_t sent = negotiation.Start().size();
  size_t heapAfterFirst = 0;
  for (size_t i = 0; i < pieces; ++i) {
    std::vector<uint8_t> data;
    std::vector<Event> events;
    decoder.Feed(piece, data, events);
    if (data.size() > piece.size() || events.size() > piece.size() / 2) std::abort();
    for (const Event& event : events) {
      if (event.payload.size() > kMaxSubnegotiation) std::abort();
      sent += negotiation.Answer(event).size();
    }
    if (sent > ComPortNegotiation::kMaxOutput) std::abort();
    if (i == 0) heapAfterFirst = ORNA_HEAP_IN_USE();
  }
  // Only the pieces' own buffers come and go: nothing is kept from one to the next.
  if (ORNA_HEAP_IN_USE() > heapAfterFirst + 64 * 1024) std::abort();
  return 0;
}
