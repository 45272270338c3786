#include "online/memory_view.h"

#include <algorithm>

#include "common/c_format.h"

namespace orna {
namespace {

constexpr uint64_t kMemoryEnd = 0x10000;  // the request has four hex digits for the address
constexpr size_t kAddressWidth = 4;
constexpr size_t kHexStart = kAddressWidth + 2;
constexpr size_t kTextStart = kHexStart + (16 * 3 - 1) + 1 + 2;  // the hex pairs, the middle gap, two blanks

// The sum is 64 bits wide so that a start near the top of 32 bits cannot wrap to a low address.
uint64_t AddressOf(const MemoryDump& dump, size_t position) { return uint64_t(dump.start) + position; }

// The bytes of the dump that lie inside the module's memory.
size_t ShownCount(const MemoryDump& dump) {
  if (dump.start >= kMemoryEnd) return 0;
  return size_t(std::min<uint64_t>(dump.bytes.size(), kMemoryEnd - dump.start));
}

char TextOf(uint8_t b) { return b >= 0x20 && b <= 0x7E ? char(b) : '.'; }

}  // namespace

// Byte 8 lands in column 31: 6 + 24, and one more for the middle gap.
size_t HexColumn(size_t index) { return kHexStart + 3 * index + (index >= 8 ? 1 : 0); }
size_t TextColumn(size_t index) { return kTextStart + index; }

std::vector<std::string> FormatHexView(const MemoryDump& dump) {
  std::vector<std::string> lines;
  const size_t shown = ShownCount(dump);
  for (size_t first = 0; first < shown; first += kViewBytesPerLine) {
    const size_t count = std::min(kViewBytesPerLine, shown - first);
    std::string line(kViewLineWidth, ' ');
    std::string address = FormatC("%04X", {unsigned(AddressOf(dump, first))});
    line.replace(0, kAddressWidth, address);
    for (size_t i = 0; i < count; ++i) {
      uint8_t b = dump.bytes[first + i];
      line.replace(HexColumn(i), 2, FormatC("%02X", {unsigned(b)}));
      line[TextColumn(i)] = TextOf(b);
    }
    line.resize(TextColumn(count));
    const size_t flagged = std::min(dump.unsure.size(), first + count);
    if (std::any_of(dump.unsure.begin() + std::ptrdiff_t(std::min(first, flagged)),
                    dump.unsure.begin() + std::ptrdiff_t(flagged), [](uint8_t f) { return f != 0; }))
      line += kUnsureLineMark;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string HexViewText(const MemoryDump& dump, const std::string& lineEnd) {
  std::string text;
  for (const std::string& line : FormatHexView(dump)) text += line + lineEnd;
  return text;
}

std::vector<size_t> ChangedBytes(const MemoryDump& before, const MemoryDump& now) {
  std::vector<size_t> changed;
  const uint64_t beforeStart = before.start;
  const uint64_t beforeEnd = beforeStart + before.bytes.size();
  for (size_t i = 0; i < now.bytes.size(); ++i) {
    uint64_t address = AddressOf(now, i);
    if (address < beforeStart || address >= beforeEnd) continue;
    if (before.bytes[size_t(address - beforeStart)] != now.bytes[i]) changed.push_back(i);
  }
  return changed;
}

std::vector<size_t> ChangedLines(const MemoryDump& before, const MemoryDump& now) {
  std::vector<size_t> lines;
  const size_t shown = ShownCount(now);
  for (size_t position : ChangedBytes(before, now)) {
    if (position >= shown) break;
    size_t line = position / kViewBytesPerLine;
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  return lines;
}

}  // namespace orna
