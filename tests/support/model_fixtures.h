// What the model tests do with the bytes of an image: a file of both blocks,
// fields read and written in the kind's byte order, and a checksum put right.
#pragma once

#include <vector>

#include "common/bytes.h"
#include "model/image.h"
#include "model/project.h"

namespace orna::testing {

// The two blocks of a file, back to back, as a save writes them.
inline std::vector<uint8_t> FileBytes(ProjectModel model) {
  std::vector<uint8_t> file = BuildParaBlock(model);
  std::vector<uint8_t> frames = BuildFrameBlock(model);
  file.insert(file.end(), frames.begin(), frames.end());
  return file;
}

inline uint16_t Get16(const std::vector<uint8_t>& b, size_t off, ModuleKind kind) {
  return kind == VORNA ? LoadBe16(&b[off]) : LoadLe16(&b[off]);
}
inline uint32_t Get32(const std::vector<uint8_t>& b, size_t off, ModuleKind kind) {
  return kind == VORNA ? LoadBe32(&b[off]) : LoadLe32(&b[off]);
}
inline void Put16(std::vector<uint8_t>& b, size_t off, uint16_t v, ModuleKind kind) {
  kind == VORNA ? StoreBe16(&b[off], v) : StoreLe16(&b[off], v);
}
inline void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v, ModuleKind kind) {
  kind == VORNA ? StoreBe32(&b[off], v) : StoreLe32(&b[off], v);
}

// Puts the right checksum into a block starting at `start`, so that a damage
// further in is found by the check meant for it.
inline void FixChecksum(std::vector<uint8_t>& b, size_t start, ModuleKind kind) {
  size_t size = Get16(b, start + 34, kind);
  uint8_t sum = 0;
  for (size_t i = start + 34; i < start + size && i < b.size(); ++i) sum = uint8_t(sum + b[i]);
  Put16(b, start + 32, sum, kind);
}

}  // namespace orna::testing
