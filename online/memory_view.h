// The module memory as a hex viewer shows it: an address, sixteen bytes in hex
// and the same bytes as text on each line, and which bytes changed between two
// dumps. Plain functions; the dialog and the command line draw with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orna {

// Bytes read from the module, the first of them at `start`.
struct MemoryDump {
  uint32_t start = 0;
  std::vector<uint8_t> bytes;
  // 1 for a byte whose reply had a wrong check byte; fewer flags than bytes: 0 for the rest.
  std::vector<uint8_t> unsure = {};
};

// The mark at the end of a dump line with an unsure byte.
inline constexpr const char* kUnsureLineMark = "  ! check byte wrong";

inline constexpr size_t kViewBytesPerLine = 16;
// "1000  41 42 43 00 FF FF FF FF  FF FF FF FF FF FF FF FF  ABC............."
inline constexpr size_t kViewLineWidth = 4 + 2 + (16 * 3 - 1) + 1 + 2 + 16;

// The character column of byte `index` (0..15) of a line, in the hex and the text part.
size_t HexColumn(size_t index);
size_t TextColumn(size_t index);

// One line per 16 bytes, from the dump's start; a short last line keeps the text
// column in place, a line with an unsure byte ends with kUnsureLineMark. The
// module's memory ends at FFFF: bytes beyond it have no line.
std::vector<std::string> FormatHexView(const MemoryDump& dump);

// The shown pages as text to copy or save: the lines, each ending with `lineEnd`.
std::string HexViewText(const MemoryDump& dump, const std::string& lineEnd);

// The positions in `now.bytes` whose byte differs from the byte `before` held at
// the same address, in increasing order. Addresses `before` did not cover have
// nothing to differ from and are not marked.
std::vector<size_t> ChangedBytes(const MemoryDump& before, const MemoryDump& now);

// The lines of FormatHexView(now) that hold at least one changed byte, in order.
std::vector<size_t> ChangedLines(const MemoryDump& before, const MemoryDump& now);

}  // namespace orna
