// Offsets of the frame block's header and tables, shared by the builder, the
// byte-order conversion and the parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/records.h"

namespace orna {

// Where the first record of the frame block's body lies.
inline constexpr size_t kOrnaFrameBodyStart = 120;
inline constexpr size_t kVornaFrameBodyStart = 1148;

inline constexpr size_t kChecksumOffset = 32;
inline constexpr size_t kSizeOffset = 34;
inline constexpr size_t kOrnaGroupCountOffset = 36;
inline constexpr size_t kVornaGroupCountOffset = 38;
inline constexpr size_t kGroupTableOffset = 40;
inline constexpr size_t kEmailPositionOffset = 120;
inline constexpr size_t kAddressTableOffset = 124;
inline constexpr size_t kMessageTableOffset = 636;
inline constexpr size_t kMessageItemCountOffset = 82;
inline constexpr size_t kVornaHeaderWithEmail = kVornaFrameBodyStart + 276;

inline size_t FrameBodyStart(ModuleKind kind) { return kind == VORNA ? kVornaFrameBodyStart : kOrnaFrameBodyStart; }
inline size_t GroupCountOffset(ModuleKind kind) {
  return kind == VORNA ? kVornaGroupCountOffset : kOrnaGroupCountOffset;
}

// Readers take the low 16 bits of a position as the offset in the block. The
// offset of a record of `size` bytes, when it lies wholly inside the body.
inline std::optional<size_t> RecordAt(uint32_t position, size_t size, size_t blockSize, size_t bodyStart) {
  size_t offset = position & 0xFFFF;
  if (offset < bodyStart || offset > blockSize || size > blockSize - offset) return std::nullopt;
  return offset;
}

}  // namespace orna
