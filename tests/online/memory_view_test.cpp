#include "online/memory_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

namespace orna {
namespace {

MemoryDump Counting(uint32_t start, size_t count) {
  MemoryDump d{start, std::vector<uint8_t>(count)};
  std::iota(d.bytes.begin(), d.bytes.end(), uint8_t(0));
  return d;
}

TEST(HexView, LinesHoldAddressHexAndText) {
  MemoryDump d{0x1000, {0x41, 0x42, 0x43, 0x00}};
  d.bytes.resize(16, 0xFF);
  d.bytes.insert(d.bytes.end(), {0x7F, 0x80, 0x20, 0x5B});
  std::vector<std::string> lines = FormatHexView(d);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1000  41 42 43 00 FF FF FF FF  FF FF FF FF FF FF FF FF  ABC.............");
  EXPECT_EQ(lines[0].size(), kViewLineWidth);
  // A short last line keeps its text under the text column.
  EXPECT_EQ(lines[1], "1010  7F 80 20 5B" + std::string(kViewLineWidth - 16 - 17, ' ') + ".. [");
  EXPECT_EQ(HexViewText(MemoryDump{0x20, {0x31}}, "\r\n"), "0020  31" + std::string(TextColumn(0) - 8, ' ') + "1\r\n");
  EXPECT_TRUE(FormatHexView(MemoryDump{0x1000, {}}).empty());
}

TEST(HexView, ColumnsPointAtEachBytesCharacters) {
  MemoryDump d = Counting(0x0100, 16);
  std::string line = FormatHexView(d)[0];
  for (size_t i = 0; i < 16; ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", unsigned(i));
    EXPECT_EQ(line.substr(HexColumn(i), 2), hex) << i;
  }
  MemoryDump letters{0, std::vector<uint8_t>(16)};
  std::iota(letters.bytes.begin(), letters.bytes.end(), uint8_t('a'));
  std::string text = FormatHexView(letters)[0];
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(text[TextColumn(i)], char('a' + i)) << i;
}

TEST(HexView, StopsAtTheEndOfModuleMemory) {
  // A page from FF00 holds 384 bytes, but the module's memory ends after FFFF.
  std::vector<std::string> lines = FormatHexView(Counting(0xFF00, 384));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines.back().substr(0, 4), "FFF0");
  // A line that runs past FFFF is cut after the byte at FFFF.
  std::vector<std::string> odd = FormatHexView(Counting(0xFFF8, 48));
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].size(), TextColumn(8));
  EXPECT_TRUE(FormatHexView(Counting(0x10000, 48)).empty());
  EXPECT_TRUE(FormatHexView(Counting(0xFFFFFF80, 384)).empty());  // no wrap back to 0000
}

TEST(ChangeMarks, ComparesBytesAtTheSameAddress) {
  const MemoryDump page = Counting(0x1000, 48);
  MemoryDump three = page;
  three.bytes[1] ^= 1;
  three.bytes[15] = 0xEE;
  three.bytes[47] = 0;
  std::vector<size_t> overlap(32);
  std::iota(overlap.begin(), overlap.end(), size_t(16));
  struct Case {
    const char* what;
    MemoryDump before, now;
    std::vector<size_t> bytes, lines;
  } cases[] = {
      {"nothing changed", page, page, {}, {}},
      {"two bytes of one line and one of another", page, three, {1, 15, 47}, {0, 2}},
      // The next page overlaps nothing that was read: no marks at all.
      {"another page", page, Counting(0x1180, 48), {}, {}},
      // Paged back by 16: bytes 16..47 of the new dump stand where bytes 0..31
      // stood, which held other values; the first 16 have nothing to compare with.
      {"a page that overlaps", page, Counting(0x0FF0, 48), overlap, {1, 2}},
      {"a shorter dump", page, MemoryDump{0x1000, {0, 9}}, {1}, {0}},
      {"nothing read before", MemoryDump{0x1000, {}}, page, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangedBytes(c.before, c.now), c.bytes) << c.what;
    EXPECT_EQ(ChangedLines(c.before, c.now), c.lines) << c.what;
  }
}

TEST(ChangeMarks, NoLineIsMarkedPastTheEndOfModuleMemory) {
  MemoryDump before = Counting(0xFFE0, 64);
  MemoryDump now = before;
  now.bytes[0] = 0xAA;   // FFE0, line 0
  now.bytes[40] = 0xAA;  // 10008: the view has no line for it
  EXPECT_EQ(ChangedBytes(before, now), (std::vector<size_t>{0, 40}));
  EXPECT_EQ(ChangedLines(before, now), (std::vector<size_t>{0}));
}

}  // namespace
}  // namespace orna
