// The channel's debugger trace ("SendData:", "ReceiveData:", "CloseCom out2"). Off
// unless the caller hands a sink to the link: the bytes carry the module image,
// e-mail password too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace orna {

using TraceSink = std::function<void(std::string_view piece)>;

// The same bytes as they went, for a reader that lays them out itself (orna --trace).
enum class TraceDirection { SENT, RECEIVED };
using ByteTraceSink = std::function<void(TraceDirection direction, const uint8_t* bytes, size_t count)>;

}  // namespace orna
