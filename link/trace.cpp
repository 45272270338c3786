#include <cstdio>
#include <utility>

#include "link/serial_channel.h"

namespace orna {
namespace {

TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}

}  // namespace

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }

bool TraceOn() { return bool(Sink()); }

void Trace(std::string_view piece) {
  if (Sink()) Sink()(piece);
}

std::string TraceBytes(const uint8_t* bytes, size_t count) {
  std::string text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    if (b >= 0x20 && b < 0x7F) {
      text += char(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      text += hex;
    }
  }
  return text;
}

}  // namespace orna
