// The two blocks of a small project against bytes laid out by hand from the
// image format, offset by offset, so that a field written and read back in the
// same wrong way still shows. Every 16-bit value below has two different bytes
// and every position its own value, so a swap left out or a base forgotten
// changes the bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "common/text_field.h"
#include "model/image.h"
#include "model/record_codec.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ScriptedMessages;

// Writes bytes, or a text without its NUL, into a zero-filled expected block.
void Lay(std::vector<uint8_t>& b, size_t at, std::initializer_list<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
}
void Lay(std::vector<uint8_t>& b, size_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), b.begin() + std::ptrdiff_t(at));
}
// The 8-bit sum of bytes 34.. into offset 32: low byte first for ORNA, second for VORNA.
void LaySum(std::vector<uint8_t>& b, bool vorna) {
  uint8_t sum = 0;
  for (size_t i = 34; i < b.size(); ++i) sum = uint8_t(sum + b[i]);
  Lay(b, 32, vorna ? std::initializer_list<uint8_t>{0, sum} : std::initializer_list<uint8_t>{sum, 0});
}

BasicParams Parameters() {
  BasicParams p;
  const uint8_t ip[4] = {192, 168, 0, 10}, mask[4] = {255, 255, 255, 0}, gw[4] = {10, 0, 0, 1}, dns[4] = {8, 8, 4, 4};
  std::memcpy(p.ipAddress, ip, 4);
  std::memcpy(p.subnetMask, mask, 4);
  std::memcpy(p.gateway, gw, 4);
  std::memcpy(p.dnsServer, dns, 4);
  p.stationNo = 0x0A0B;
  p.ttl = 0x0C0D;
  p.retryLimit = 0x0E0F;
  p.connectWaitTimeout = 0x1011;
  p.disconnectWaitTimeout = 0x1213;
  p.rxWaitTimeout = 0x1415;
  p.connectionNo = 0x1617;
  p.media = 0x1819;
  p.hsLinkMode = 1;
  p.plcType = 3;
  p.reserved[0] = 0xAB;
  p.reserved[1] = 0xCD;
  return p;
}

// The 72-byte parameter block of Parameters().
std::vector<uint8_t> ExpectedParaBlock(bool vorna) {
  std::vector<uint8_t> b(72, 0);
  Lay(b, 0, vorna ? "KVTR ORNA PARA 32" : "KVTR ORNA PARA");
  Lay(b, 20, {2, 0});        // version 2.0
  Lay(b, 30, {0xFF, 0xFF});  //
  Lay(b, 34, vorna ? std::initializer_list<uint8_t>{0, 72} : std::initializer_list<uint8_t>{72, 0});
  Lay(b, 36, {192, 168, 0, 10});          // record 0: IP address
  Lay(b, 42, {255, 255, 255, 0});         // record 6: subnet mask
  Lay(b, 60, {10, 0, 0, 1, 8, 8, 4, 4});  // record 24, 28: gateway, DNS
  Lay(b, 68, {1, 3, 0xAB, 0xCD});         // record 32..35: link mode, PLC type, reserved (bytes)
  // record 4 station; 10 ttl, 12 retry, 14/16/18 time-outs, 20 connection, 22 media
  if (vorna) {
    Lay(b, 40, {0x0A, 0x0B});
    Lay(b, 46, {0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19});
  } else {
    Lay(b, 40, {0x0B, 0x0A});
    Lay(b, 46, {0x0D, 0x0C, 0x0F, 0x0E, 0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x17, 0x16, 0x19, 0x18});
  }
  LaySum(b, vorna);
  return b;
}

Segment MakeSegment(uint16_t kind, uint16_t length, std::initializer_list<uint8_t> data = {}) {
  Segment s;
  s.dataFormat = HEX;
  s.kind = kind;
  s.length = length;
  std::copy(data.begin(), data.end(), s.data);
  return s;
}

// One group "G": receive frame "R" (%MB10, one ARRAY of 4, answered by "S") and
// send frame "S" (%MB20, sent as an immediate response, CONST 01 02). For VORNA
// the e-mail settings, one address group and one message with one MB item.
ProjectModel Project(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  m.basicParams = Parameters();
  FrameGroup g;
  SetText(g.name, "G");
  g.asciiConversion = 2;
  FrameDef r;
  r.direction = RECEIVE;
  SetText(r.name, "R");
  SetText(r.area, "%MB10");
  SetText(r.responseFrameName, "S");
  r.segments[0] = MakeSegment(ARRAY, 4);
  FrameDef s;
  s.direction = SEND;
  s.immediateResponse = 1;
  SetText(s.name, "S");
  SetText(s.area, "%MB20");
  s.segments[0] = MakeSegment(CONST, 2, {0x01, 0x02});
  g.frames[0] = r;
  g.frames[1] = s;
  m.groups.push_back(g);
  if (kind != VORNA) return m;

  EmailSettings& e = m.emailSettings;
  SetText(e.userName, "\"A\"");
  SetText(e.mailAddress, "<a@b>");
  const uint8_t pop3[4] = {1, 2, 3, 4}, smtp[4] = {5, 6, 7, 8};
  std::memcpy(e.pop3Server, pop3, 4);
  std::memcpy(e.smtpServer, smtp, 4);
  SetText(e.userId, "u");
  SetText(e.password, "pw");
  e.readInterval = 0x0102;
  e.useEmail = 1;
  e.eventScanTime = 0x031E;
  e.eventFlags = kEventRunToStop | kEventStopToRun | kEventError;
  e.eventAddress[0] = 0x1011;  // RUN=>STOP, STOP=>RUN, ERROR
  e.eventAddress[1] = 0x1213;
  e.eventAddress[2] = 0x1415;
  e.eventMessage[0] = 0x2021;
  e.eventMessage[1] = 0x2223;
  e.eventMessage[2] = 0x2425;
  AddressEntry& team = m.addressBook[0];
  team.entryNumber = 0x0100;
  team.kind = ADDRESS_GROUP;
  team.memberCount = 0x0003;
  SetText(team.name, "team");
  team.addressOrMembers[0] = 1;
  team.addressOrMembers[1] = 2;
  team.addressOrMembers[2] = 3;
  MailMessage& message = m.mailMessages[0].emplace();
  SetText(message.title, "an older title");
  SetText(message.title, "Hi");  // "older title" stays after the NUL in the model
  MailItem item;
  item.type = ITEM_MB;
  item.length = 0x010A;
  SetText(item.text, "266");
  item.lineFeed = 1;
  message.items.push_back(item);
  return m;
}

// ORNA, built for a file (positions are plain offsets, little-endian).
// Body from 120: segment R 120, frame R 160, segment S 260, frame S 300, group 400; size 504.
std::vector<uint8_t> ExpectedOrnaFrameBlock() {
  std::vector<uint8_t> b(504, 0);
  Lay(b, 0, "KVTR ORNA FRAME");
  Lay(b, 20, {2, 0, 2, 0});  // version; frameArea 2
  Lay(b, 30, {0xFF, 0xFF});
  Lay(b, 34, {0xF8, 0x01, 1, 0});  // size 504; group count 1 at 36
  Lay(b, 40, {0x90, 0x01, 0, 0});  // group 0 at 400
  // segment R: format 1, index 0, ARRAY, length 4
  Lay(b, 120, {1, 0, 0, 0, 2, 0, 4, 0});
  // frame R: RECEIVE, no immediate response, 1 segment; names at 6, 24, 46
  Lay(b, 160, {2, 0, 0, 0, 1, 0});
  Lay(b, 166, "R");
  Lay(b, 184, "%MB10");
  Lay(b, 202, {4, 0, 4, 0});  // totalLength, arrayLength
  Lay(b, 206, "S");
  Lay(b, 224, {0x2C, 0x01, 0, 0});  // responseFrameOffset: frame S at 300
  Lay(b, 228, {120, 0, 0, 0});      // segmentOffsets[0]
  // segment S: format 1, index 0, CONST, length 2, data 01 02
  Lay(b, 260, {1, 0, 0, 0, 1, 0, 2, 0, 1, 2});
  // frame S: SEND, immediate response, 1 segment
  Lay(b, 300, {1, 0, 1, 0, 1, 0});
  Lay(b, 306, "S");
  Lay(b, 324, "%MB20");
  Lay(b, 342, {2, 0, 0, 0});
  Lay(b, 368, {0x04, 0x01, 0, 0});  // segmentOffsets[0]: 260
  // group: name, asciiConversion 2, frameCount 2, frames at 160 and 300
  Lay(b, 400, "G");
  Lay(b, 418, {2, 0, 2, 0});
  Lay(b, 424, {160, 0, 0, 0, 0x2C, 0x01, 0, 0});
  LaySum(b, false);
  return b;
}

// VORNA, built for the module (base 0x00090000, big-endian).
// Body from 1148: segment R 1148 (0x047C), frame R 1188 (0x04A4), segment S 1288
// (0x0508), frame S 1328 (0x0530), group 1428 (0x0594), e-mail 1532 (0x05FC),
// address entry 0 1808 (0x0710), message 0 1948 (0x079C) with its item at 2032;
// size 2120 (0x0848).
std::vector<uint8_t> ExpectedVornaFrameBlock() {
  std::vector<uint8_t> b(2120, 0);
  Lay(b, 0, "KVTR ORNA FRAME 32");
  Lay(b, 20, {2, 0, 0, 2});  // version; frameArea 2
  Lay(b, 30, {0xFF, 0xFF});
  Lay(b, 34, {0x08, 0x48, 0, 0, 0, 1});    // size; 0 at 36; group count 1 at 38
  Lay(b, 40, {0x00, 0x09, 0x05, 0x94});    // group 0
  Lay(b, 120, {0x00, 0x09, 0x05, 0xFC});   // e-mail settings
  Lay(b, 124, {0x00, 0x09, 0x07, 0x10});   // address entry 0
  Lay(b, 636, {0x00, 0x09, 0x07, 0x9C});   // message 0
  Lay(b, 1148, {0, 1, 0, 0, 0, 2, 0, 4});  // segment R
  Lay(b, 1188, {0, 2, 0, 0, 0, 1});        // frame R
  Lay(b, 1194, "R");
  Lay(b, 1212, "%MB10");
  Lay(b, 1230, {0, 4, 0, 4});  // totalLength, arrayLength
  Lay(b, 1234, "S");
  Lay(b, 1252, {0x00, 0x09, 0x05, 0x30});        // responseFrameOffset: frame S, with the base
  Lay(b, 1256, {0x00, 0x09, 0x04, 0x7C});        // segmentOffsets[0]
  Lay(b, 1288, {0, 1, 0, 0, 0, 1, 0, 2, 1, 2});  // segment S
  Lay(b, 1328, {0, 1, 0, 1, 0, 1});              // frame S
  Lay(b, 1334, "S");
  Lay(b, 1352, "%MB20");
  Lay(b, 1370, {0, 2, 0, 0});
  Lay(b, 1396, {0x00, 0x09, 0x05, 0x08});  // segmentOffsets[0]
  Lay(b, 1428, "G");                       // group
  Lay(b, 1446, {0, 2, 0, 2});
  Lay(b, 1452, {0x00, 0x09, 0x04, 0xA4, 0x00, 0x09, 0x05, 0x30});
  Lay(b, 1532, "\"A\"");  // e-mail: user name 0, address 66, servers 132, 136
  Lay(b, 1598, "<a@b>");
  Lay(b, 1664, {1, 2, 3, 4, 5, 6, 7, 8});
  Lay(b, 1672, "u");  // user id 140, password 206
  Lay(b, 1738, "pw");
  Lay(b, 1772, {0x01, 0x02, 1, 0, 0x03, 0x1E, 7, 0});  // 240 interval, 242 use, 244 scan time, 246 flags
  Lay(b, 1780, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25});  // 248 events
  Lay(b, 1808, {0x01, 0x00, 0, 2, 0, 3});  // address entry: number, GROUP, member count
  Lay(b, 1816, "team");
  Lay(b, 1882, {1, 2, 3});           // members at 74
  Lay(b, 1948, "Hi");                // title: nothing after its NUL
  Lay(b, 2030, {0, 1});              // item count at 82
  Lay(b, 2032, {0, 2, 0x01, 0x0A});  // item: MB, length 266
  Lay(b, 2036, "266");
  Lay(b, 2118, {1});  // line feed at 86
  LaySum(b, true);
  return b;
}

TEST(ImageBytes, TheBuiltBlocksAreTheLaidOutBytes) {
  ProjectModel orna = Project(ORNA);
  EXPECT_EQ(BuildParaBlock(orna), ExpectedParaBlock(false));
  EXPECT_EQ(BuildFrameBlock(orna), ExpectedOrnaFrameBlock());

  ProjectModel vorna = Project(VORNA);
  EXPECT_EQ(BuildParaBlock(vorna), ExpectedParaBlock(true));
  EXPECT_EQ(BuildFrameBlock(vorna, ImageTarget::MODULE), ExpectedVornaFrameBlock());
}

TEST(ImageBytes, TheLaidOutBytesReadBackAsTheProject) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    ScriptedMessages messages;
    ProjectModel m;
    m.moduleKind = kind;
    ASSERT_EQ(ParseParaBlock(m, messages, nullptr, ExpectedParaBlock(kind == VORNA)), BlockTake::TAKEN);
    BasicParams expected = Parameters();
    EXPECT_EQ(std::memcmp(&m.basicParams, &expected, sizeof expected), 0);
    ASSERT_EQ(
        ParseFrameBlock(m, messages, nullptr, kind == VORNA ? ExpectedVornaFrameBlock() : ExpectedOrnaFrameBlock()), BlockTake::TAKEN);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(m.GroupCount(), 1);
    const FrameDef& r = *m.groups[0].frames[0];
    EXPECT_EQ(r.arrayLength, 4);
    EXPECT_EQ(r.totalLength, 4);
    EXPECT_EQ(r.responseFrameOffset, kind == VORNA ? 0x00090530u : 300u);
    EXPECT_EQ(m.groups[0].frames[1]->segments[0].data[1], 2);
    EXPECT_EQ(m.groups[0].frameCount, 2);
    if (kind != VORNA) continue;
    const EmailSettings& e = m.emailSettings;
    EXPECT_EQ(e.readInterval, 0x0102);
    EXPECT_EQ(e.eventScanTime, 0x031E);
    EXPECT_EQ(e.eventAddress[2], 0x1415);
    EXPECT_EQ(e.eventMessage[2], 0x2425);
    EXPECT_EQ(m.addressBook[0].entryNumber, 0x0100);
    EXPECT_EQ(m.addressBook[0].memberCount, 3);
    ASSERT_TRUE(m.mailMessages[0]);
    EXPECT_EQ(std::string(m.mailMessages[0]->title, sizeof m.mailMessages[0]->title),
              std::string("Hi") + std::string(80, '\0'));
    ASSERT_EQ(m.mailMessages[0]->items.size(), 1u);
    EXPECT_EQ(m.mailMessages[0]->items[0].length, 0x010A);
  }
}

// The checksum is a byte: a stored value with a high byte is a damaged block.
// The three reserved bytes of a frame record, each with a value of its own: each
// is read into its own field and written back in its own place.
TEST(ImageBytes, EachReservedByteOfAFrameRecordKeepsItsPlace) {
  uint8_t record[kFrameRecordSize] = {};
  record[23] = 0xA3;
  record[41] = 0xB4;
  record[63] = 0xC6;
  FrameDef frame;
  DecodeFrameRecord(record, frame);
  EXPECT_EQ(frame.reserved23, 0xA3);
  EXPECT_EQ(frame.reserved41, 0xB4);
  EXPECT_EQ(frame.reserved63, 0xC6);
  uint8_t written[kFrameRecordSize] = {};
  EncodeFrameRecord(frame, written);
  EXPECT_EQ(std::vector<uint8_t>(written, written + kFrameRecordSize),
            std::vector<uint8_t>(record, record + kFrameRecordSize));
}

TEST(ImageBytes, AParameterChecksumWithAHighByteIsRefused) {
  for (bool vorna : {false, true}) {
    std::vector<uint8_t> b = ExpectedParaBlock(vorna);
    b[vorna ? 32 : 33] = 0x01;
    ScriptedMessages messages;
    ProjectModel m;
    m.moduleKind = vorna ? VORNA : ORNA;
    BasicParams before = m.basicParams;
    EXPECT_EQ(ParseParaBlock(m, messages, nullptr, b), BlockTake::BAD_CHECKSUM);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, str::kParaChecksumError);
    EXPECT_EQ(std::memcmp(&m.basicParams, &before, sizeof before), 0);
  }
}

}  // namespace
}  // namespace orna
