/*
 * Holds the one trace sink that SetTraceSink replaces; while it is empty, Trace drops its text.
 */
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

}  // namespace orna
