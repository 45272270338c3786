// The control bytes of the loader port's frames: requests STX ... ETX, replies
// ACK or NAK ... EOT.
#pragma once

#include <cstdint>

namespace orna {

inline constexpr uint8_t STX = 0x02;
inline constexpr uint8_t ETX = 0x03;
inline constexpr uint8_t EOT = 0x04;
inline constexpr uint8_t ACK = 0x06;
inline constexpr uint8_t NAK = 0x15;

}  // namespace orna
