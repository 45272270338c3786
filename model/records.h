// The records of the project whose bytes travel in the module image. Their
// layout is binding: every offset below is an offset of the image format, and
// the static_asserts keep the structs honest. They are read from and written to
// image bytes only by model/record_codec, field by field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orna {

enum ModuleKind : int16_t { ORNA = 0, VORNA = 1 };
enum FrameDirection : uint16_t { SEND = 1, RECEIVE = 2 };
enum SegmentKind : uint16_t { SEGMENT_NONE = 0, CONST = 1, ARRAY = 2, SKIP = 3 };
enum DataFormat : uint16_t { HEX = 1, ASCII = 2 };
enum EditMode : int16_t {
  EDIT_NONE = 0,
  ADD_GROUP = 1,
  DELETE_GROUP = 2,
  EDIT_GROUP = 3,
  ADD_RECEIVE = 4,
  EDIT_RECEIVE = 5,
  INSERT_RECEIVE = 6,
  ADD_SEND = 7,
  EDIT_SEND = 8,
  ADD_MAIL_ITEM = 11,
  EDIT_MAIL_ITEM = 13,
};
enum PlcType : uint8_t { WQ_G = 0, WQ_F = 1, WQ_E = 2, TR_B = 3, TR_A = 4 };

inline constexpr int kMaxGroups = 20;
inline constexpr int kFrameSlots = 20;  // slots in the record and the image
inline constexpr int kMaxFrames = 16;   // slots 0..15 are used
inline constexpr int kMaxReceiveFrames = 8;
inline constexpr int kSegments = 8;
inline constexpr int kConstDataMax = 32;
inline constexpr int kNameMax = 16;  // group, frame, area, response name
inline constexpr int kFilePathMax = 259;
inline constexpr int kFileNameMax = 299;
inline constexpr int kAddressEntries = 128;
inline constexpr int kMessageSlots = 128;
inline constexpr int kMaxItems = 128;
inline constexpr uint16_t kLengthToEnd = 0xFFFF;  // "FFFF": runs to the end of the frame

struct Segment {
  uint16_t dataFormat = 0;
  uint16_t index = 0;
  uint16_t kind = SEGMENT_NONE;
  uint16_t length = 0;
  uint8_t data[kConstDataMax] = {};
};
static_assert(sizeof(Segment) == 40);
static_assert(offsetof(Segment, kind) == 4 && offsetof(Segment, length) == 6 && offsetof(Segment, data) == 8);

// A frame: bytes 0..99 are the image frame record, the segments follow.
struct FrameDef {
  uint16_t direction = 0;
  uint16_t immediateResponse = 0;
  uint16_t segmentCount = 0;
  char name[17] = {};
  uint8_t reserved23 = 0;
  char area[17] = {};
  uint8_t reserved41 = 0;
  uint16_t totalLength = 0;
  uint16_t arrayLength = 0;
  char responseFrameName[17] = {};
  uint8_t reserved63 = 0;
  uint32_t responseFrameOffset = 0;
  uint32_t segmentOffsets[kSegments] = {};
  Segment segments[kSegments] = {};
};
inline constexpr size_t kFrameRecordSize = 100;
static_assert(offsetof(FrameDef, name) == 6 && offsetof(FrameDef, area) == 24);
static_assert(offsetof(FrameDef, totalLength) == 42 && offsetof(FrameDef, arrayLength) == 44);
static_assert(offsetof(FrameDef, responseFrameName) == 46 && offsetof(FrameDef, responseFrameOffset) == 64);
static_assert(offsetof(FrameDef, segmentOffsets) == 68 && offsetof(FrameDef, segments) == kFrameRecordSize);
static_assert(sizeof(FrameDef) == 420);

// The image part of a group (bytes 0..103); the model adds the frame slots.
struct GroupRecord {
  char name[17] = {};
  uint8_t reserved17 = 0;
  uint16_t asciiConversion = 0;  // 1 none, 2 set
  uint16_t frameCount = 0;
  uint8_t reserved22[2] = {};
  uint32_t frameOffsets[kFrameSlots] = {};
};
inline constexpr size_t kGroupRecordSize = 104;
static_assert(offsetof(GroupRecord, asciiConversion) == 18 && offsetof(GroupRecord, frameCount) == 20);
static_assert(offsetof(GroupRecord, frameOffsets) == 24 && sizeof(GroupRecord) == kGroupRecordSize);

struct BasicParams {
  uint8_t ipAddress[4] = {0, 0, 0, 0};
  uint16_t stationNo = 0;
  uint8_t subnetMask[4] = {255, 255, 255, 0};
  uint16_t ttl = 50;
  uint16_t retryLimit = 2;
  uint16_t connectWaitTimeout = 20;
  uint16_t disconnectWaitTimeout = 10;
  uint16_t rxWaitTimeout = 9;
  uint16_t connectionNo = 12;
  uint16_t media = 0;
  uint8_t gateway[4] = {0, 0, 0, 0};
  uint8_t dnsServer[4] = {0, 0, 0, 0};
  uint8_t hsLinkMode = 1;
  uint8_t plcType = 0;
  uint8_t reserved[2] = {0, 0};
};
static_assert(offsetof(BasicParams, stationNo) == 4 && offsetof(BasicParams, subnetMask) == 6);
static_assert(offsetof(BasicParams, ttl) == 10 && offsetof(BasicParams, media) == 22);
static_assert(offsetof(BasicParams, gateway) == 24 && offsetof(BasicParams, dnsServer) == 28);
static_assert(offsetof(BasicParams, hsLinkMode) == 32 && offsetof(BasicParams, plcType) == 33);
static_assert(sizeof(BasicParams) == 36);

inline constexpr uint8_t kEventRunToStop = 1;  // event flag bits
inline constexpr uint8_t kEventStopToRun = 2;
inline constexpr uint8_t kEventError = 4;

struct EmailSettings {
  char userName[66] = {};     // '"' name '"'
  char mailAddress[66] = {};  // '<' address '>'
  uint8_t pop3Server[4] = {};
  uint8_t smtpServer[4] = {};
  char userId[66] = {};
  char password[34] = {};
  uint16_t readInterval = 0;
  uint8_t useEmail = 0;
  uint8_t reserved243 = 0;
  uint16_t eventScanTime = 0;
  uint8_t eventFlags = 0;
  uint8_t reserved247 = 0;
  uint16_t eventAddress[3] = {};  // RUN=>STOP, STOP=>RUN, ERROR
  uint16_t eventMessage[3] = {};
  uint8_t reserved260[16] = {};
};
static_assert(offsetof(EmailSettings, pop3Server) == 132 && offsetof(EmailSettings, userId) == 140);
static_assert(offsetof(EmailSettings, password) == 206 && offsetof(EmailSettings, readInterval) == 240);
static_assert(offsetof(EmailSettings, eventScanTime) == 244 && offsetof(EmailSettings, eventFlags) == 246);
static_assert(offsetof(EmailSettings, eventAddress) == 248 && offsetof(EmailSettings, eventMessage) == 254);
static_assert(sizeof(EmailSettings) == 276);

enum AddressKind : uint16_t { ADDRESS_EMPTY = 0, ADDRESS_USER = 1, ADDRESS_GROUP = 2 };

// A group lists at most this many members in the 66 bytes of its entry.
inline constexpr int kMaxGroupMembers = 64;

struct AddressEntry {
  uint16_t entryNumber = 0;
  uint16_t kind = ADDRESS_EMPTY;
  uint16_t memberCount = 0;
  uint16_t reserved6 = 0;
  char name[66] = {};
  // User: '<' address '>' NUL. Group: member entry numbers in bytes 0..63.
  uint8_t addressOrMembers[66] = {};
};
static_assert(offsetof(AddressEntry, name) == 8 && offsetof(AddressEntry, addressOrMembers) == 74);
static_assert(sizeof(AddressEntry) == 140);

enum MailItemType : uint16_t { ITEM_STRING = 0, ITEM_MX = 1, ITEM_MB = 2 };

struct MailItem {
  uint16_t type = ITEM_STRING;
  uint16_t length = 0;
  char text[82] = {};
  uint8_t lineFeed = 0;
  uint8_t reserved87 = 0;
};
static_assert(offsetof(MailItem, text) == 4 && offsetof(MailItem, lineFeed) == 86);
static_assert(sizeof(MailItem) == 88);

inline constexpr size_t kMessageHeaderSize = 84;  // title[82] + u16 item count
inline constexpr size_t kMessageTitleSize = 82;

}  // namespace orna
