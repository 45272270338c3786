#include "online/memory.h"

#include <gtest/gtest.h>

#include "online/online_fakes.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::Bytes;
using testing::OnlineRig;

// Builds ACK, 'z', the status, four zeros, the data, the check byte and EOT. Data follow for
// status 0: 48 bytes as 96 hex digits, counting up from first and wrapping after FF.
std::string MemoryReply(uint8_t status, uint8_t first = 0) {
  std::string s(1, char(ACK));
  s += 'z';
  AppendHexByte(s, status);
  s += "0000";
  if (status == 0)
    for (int i = 0; i < 48; ++i) AppendHexByte(s, uint8_t(first + i));
  // The check byte covers what comes after ACK, so it has to be added before EOT.
  AppendHexByte(s, BCC(std::string_view(s).substr(1)));
  s += char(EOT);
  return s;
}

TEST(MemoryDump, LinesShowAddressHexAndText) {
  uint8_t bytes[32] = {0x41, 0x42, 0x43, 0x00};
  for (int i = 4; i < 16; ++i) bytes[i] = 0xFF;
  bytes[16] = 0x7F;
  bytes[17] = 0x80;
  bytes[18] = 0x20;
  std::string dump = FormatDump(0x1000, 32, bytes);
  EXPECT_EQ(dump,
            "0x00001000  |  41 42 43 00 FF FF FF FF FF FF FF FF FF FF FF FF  |  ABC.............\r\n"
            "0x00001010  |  7F 80 20 00 00 00 00 00 00 00 00 00 00 00 00 00  |  .. .............\r\n");
  // Fewer than 16 bytes do not fill a line, and FormatDump then gives nothing.
  EXPECT_EQ(FormatDump(0, 15, bytes), "");
}

TEST(MemoryAddress, ButtonsFollowTheEntryRules) {
  // An odd address is rounded down to an even one. NEXT and PREVIOUS move by a page, 0x180, and
  // rewrite the text: 0x11 becomes 0x10 and then 0x190. READ leaves the text as typed. Without a
  // valid address or slot the text is not touched either.
  struct Case {
    MemoryButton button;
    int slot;
    const char* text;
    std::optional<uint32_t> address;
    const char* textAfter;
  } cases[] = {
      {MemoryButton::READ, 0, "1001", 0x1000, "1001"},
      {MemoryButton::NEXT, 0, "1000", 0x1180, "1180"},
      {MemoryButton::PREVIOUS, 0, "1000", 0xE80, "E80"},
      {MemoryButton::PREVIOUS, 0, "0", 0xFFFFFE80, "FFFFFE80"},
      {MemoryButton::NEXT, 0, "0x11", 0x190, "190"},
      {MemoryButton::READ, 0, " 2a", 0x2A, " 2a"},
      {MemoryButton::READ, 0, "12G", std::nullopt, "12G"},
      {MemoryButton::NEXT, 0, "", std::nullopt, ""},
      {MemoryButton::READ, 0, "  ", std::nullopt, "  "},
      {MemoryButton::READ, -1, "1000", std::nullopt, "1000"},
      {MemoryButton::READ, 0, "123456789", 0x12345678, "123456789"},  // eight characters are taken
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(MemoryButtonAddress(c.button, c.slot, text), c.address) << c.text;
    EXPECT_EQ(text, c.textAfter);
  }
}

TEST(MemoryPage, EightRequestsOf48Bytes) {
  OnlineRig rig;
  for (int i = 0; i < 8; ++i) rig.line.Answer(MemoryReply(0, uint8_t(48 * i)));
  std::string address = "1001", dump = "old";
  ASSERT_EQ(ReadMemoryPageText(MemoryButton::READ, 2, address, rig.ctx, dump), OperationResult::DONE);
  std::vector<std::string> expected;
  for (const char* a : {"1000", "1030", "1060", "1090", "10C0", "10F0", "1120", "1150"})
    expected.push_back(std::string("40277") + a);
  EXPECT_EQ(rig.Bodies(), expected);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 24);
  EXPECT_EQ(dump.substr(0, 16), "0x00001000  |  0");
}

TEST(MemoryPage, StatusEndsThePageWithWhatCame) {
  struct Case {
    int dataReplies;
    size_t lines;
  } cases[] = {{0, 0}, {2, 6}};
  for (const auto& c : cases) {
    OnlineRig rig;
    for (int i = 0; i < c.dataReplies; ++i) rig.line.Answer(MemoryReply(0));
    rig.line.Answer(MemoryReply(1));
    std::string address = "0", dump = "old";
    ASSERT_EQ(ReadMemoryPageText(MemoryButton::READ, 0, address, rig.ctx, dump), OperationResult::DONE);
    EXPECT_EQ(size_t(std::count(dump.begin(), dump.end(), '\n')), c.lines);
    EXPECT_EQ(rig.line.writes.size(), size_t(c.dataReplies + 1));
    EXPECT_TRUE(rig.messages.shown.empty());
  }
}

TEST(MemoryPage, FailuresKeepTheDump) {
  struct Case {
    const char* name;
    std::string reply;
    int text;
    std::string shown;
  } cases[] = {
      {"nak with eot", Bytes({NAK, '0', '7', '0', '0', EOT}), 0, "Error Code[0x07] Received."},
      {"nak without", Bytes({NAK, '0', '7', EOT}), str::kDumpEotNoResponse, "EOT : no response !!"},
      {"neither", Bytes({'x', EOT}), str::kDumpUnknownResponse, "Unknown Response"},
      {"silence", "", str::kTimeOut, "Time out error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineRig rig;
    rig.line.Answer(MemoryReply(0));
    if (c.reply.empty())
      rig.line.Silence();
    else
      rig.line.Answer(c.reply);
    std::string address = "100", dump = "old";
    EXPECT_EQ(ReadMemoryPageText(MemoryButton::READ, 0, address, rig.ctx, dump), OperationResult::FAILED);
    EXPECT_EQ(dump, "old");
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].textId, c.text);
    EXPECT_EQ(rig.messages.shown[0].captionId, str::kDumpNoResponse);
    EXPECT_EQ(rig.messages.shown[0].text, c.shown);
  }
}

TEST(MemoryPage, AddressesBeyondFFFFAreNotSent) {
  OnlineRig rig;
  std::string address = "0", dump = "old";
  // Paging back from 0 wraps past FFFF: refused with a message, nothing sent.
  EXPECT_EQ(ReadMemoryPageText(MemoryButton::PREVIOUS, 0, address, rig.ctx, dump), OperationResult::FAILED);
  EXPECT_EQ(address, "FFFFFE80");
  EXPECT_EQ(dump, "old");
  EXPECT_TRUE(rig.line.writes.empty());
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_NE(rig.messages.shown[0].text.find("FFFFFE80"), std::string::npos);
}

// Near FFFF a page never asks across it (a module may refuse that) and never shows
// anything past it: the last request asks from FFD0 and keeps what is new.
TEST(MemoryPage, APageNearTheEndAsksOnlyForWhatIsLeftUpToFFFF) {
  // From FF80 two requests bring 96 bytes, up to FFDF. The third asks from FFD0, drops the 16
  // bytes already held and keeps 32, which makes 128. From FE80 the eight requests end exactly at
  // FFFF, so nothing overlaps.
  struct Case {
    uint32_t start;
    std::vector<std::string> asked;
    uint32_t length;        // the bytes the page holds
    uint8_t lastRequestAt;  // the first data byte of the last reply (the reply's pattern)
  } cases[] = {
      {0xFF80, {"40077FF80", "40077FFB0", "40077FFD0"}, 128, 0x60},
      {0xFFF0, {"40077FFD0"}, 16, 0x00},
      {0xFFD0, {"40077FFD0"}, 48, 0x00},
      {0xFE80,
       {"40077FE80", "40077FEB0", "40077FEE0", "40077FF10", "40077FF40", "40077FF70", "40077FFA0", "40077FFD0"},
       384,
       0xE0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    OnlineRig rig;
    // Each reply's data count on from where the page stands, as the module's would.
    for (size_t i = 0; i < c.asked.size(); ++i)
      rig.line.Answer(MemoryReply(0, i + 1 < c.asked.size() ? uint8_t(48 * i) : c.lastRequestAt));
    std::optional<MemoryPage> page = ReadMemoryPage(rig.ctx, 0, c.start);
    ASSERT_TRUE(page);
    EXPECT_EQ(rig.Bodies(), c.asked);
    EXPECT_EQ(page->bytes.size(), c.length);
    EXPECT_FALSE(page->stoppedEarly);
    // The last byte is the one at FFFF: the last of the last reply.
    EXPECT_EQ(page->bytes.back(), uint8_t(c.lastRequestAt + 47));
    EXPECT_EQ(c.start + page->bytes.size(), 0x10000u);
    EXPECT_TRUE(rig.messages.shown.empty());
  }
}

TEST(MemoryPage, AStatusMidPageIsToldAsAnEarlyStop) {
  OnlineRig rig;
  rig.line.Answer(MemoryReply(0));
  rig.line.Answer(MemoryReply(1));
  std::optional<MemoryPage> page = ReadMemoryPage(rig.ctx, 0, 0x200);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->bytes.size(), 48u);
  // The bytes that came are still returned; the flag is what tells this page from a complete one.
  EXPECT_TRUE(page->stoppedEarly);
}

TEST(MemoryDump, AShortLineKeepsItsTextColumnInPlace) {
  const uint8_t bytes[16] = {'A', 'B', 0x00};
  const std::string whole = DumpLine(0xFFF0, bytes, 16), part = DumpLine(0xFFF0, bytes, 3);
  // Each of the 13 missing bytes leaves three blanks in the hex column, so the second separator
  // stays put and the line is shorter by the 13 missing text characters alone.
  EXPECT_EQ(part.size(), whole.size() - 13);
  EXPECT_EQ(part.rfind("  |  "), whole.rfind("  |  "));
  EXPECT_EQ(part, "0x0000FFF0  |  41 42 00" + std::string(13 * 3, ' ') + "  |  AB.");
}

}  // namespace
}  // namespace orna
