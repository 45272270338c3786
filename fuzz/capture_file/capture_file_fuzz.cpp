// Capture files as anything can hand them over: the reader must refuse what it
// cannot read with a reason, and every telegram it gives must lie within a packet.
// The packet decoder alone sees the same bytes under each link type.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "trial/capture_file.h"
#include "trial/capture_packet.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint32_t link : {0u, 1u, 101u, 108u, 113u, 228u, 229u, 276u}) {
    bool truncated = false;
    if (auto p = orna::DecodePacket(link, data, size, &truncated)) {
      Check(!truncated && p->offset <= size && p->length <= size - p->offset);
    }
  }
  if (size == 0) return 0;
  // fmemopen wants a buffer it may write; the copy is the file.
  std::vector<uint8_t> copy(data, data + size);
  std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
  if (!file) return 0;
  orna::CaptureRead read = orna::ReadCaptureStream(file);
  size_t bytes = 0;
  for (const orna::CapturedTelegram& t : read.telegrams) {
    Check(!t.bytes.empty() && t.packet >= 1 && t.packet <= read.packets);
    bytes += t.bytes.size();
  }
  Check(bytes <= size);
  return 0;
}
