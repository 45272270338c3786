// Builders of projects for the tests: segments, frames and groups, and the
// sample projects that the tests of several subsystems share.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_field.h"
#include "model/project.h"

namespace orna::testing {

// A CONST segment holding `bytes`.
inline Segment ConstSegment(std::initializer_list<uint8_t> bytes, DataFormat format = HEX) {
  Segment s;
  s.kind = CONST;
  s.dataFormat = format;
  s.length = uint16_t(bytes.size());
  std::copy(bytes.begin(), bytes.end(), s.data);
  return s;
}

// An ARRAY or SKIP segment of `length` bytes (kLengthToEnd: to the end of the frame).
inline Segment LengthSegment(SegmentKind kind, uint16_t length) {
  Segment s;
  s.kind = kind;
  s.dataFormat = HEX;
  s.length = length;
  return s;
}

// Segments go into slots 0, 1, ...; a default Segment leaves its slot NONE. The
// segment count stays 0, as a build of the image sets it.
inline FrameDef MakeFrame(std::string_view name, FrameDirection direction,
                          std::initializer_list<Segment> segments = {}) {
  FrameDef f;
  SetText(f.name, name);
  f.direction = direction;
  int j = 0;
  for (const Segment& s : segments) f.segments[j++] = s;
  return f;
}

// A frame of one CONST byte: a receive frame may name the send frame that answers
// it, a send frame may be marked (1) as an immediate response.
inline FrameDef LinkedFrame(std::string_view name, FrameDirection direction, int immediate = 0,
                            std::string_view response = "", uint8_t byte = 0x00) {
  FrameDef f = MakeFrame(name, direction, {ConstSegment({byte})});
  f.immediateResponse = uint16_t(immediate);
  SetText(f.responseFrameName, response);
  return f;
}

// Frames go into slots 0, 1, ...; the frame count stays 0, as a build of the image sets it.
inline FrameGroup MakeGroup(std::string_view name, uint16_t asciiConversion, std::vector<FrameDef> frames = {}) {
  FrameGroup g;
  SetText(g.name, name);
  g.asciiConversion = asciiConversion;
  for (size_t k = 0; k < frames.size(); ++k) g.frames[k] = frames[k];
  return g;
}

// Empty groups with these names (ASCII conversion none), in this order.
inline ProjectModel WithGroups(const std::vector<std::string>& names) {
  ProjectModel m;
  for (const std::string& n : names) m.groups.push_back(MakeGroup(n, 1));
  return m;
}

inline std::vector<std::string> GroupNames(const ProjectModel& m) {
  std::vector<std::string> names;
  for (const FrameGroup& g : m.groups) names.push_back(GetText(g.name));
  return names;
}

inline void SetIp(uint8_t (&field)[4], uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  field[0] = a, field[1] = b, field[2] = c, field[3] = d;
}

// One group holding one send frame with one CONST segment.
inline ProjectModel OneSendFrameProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  m.groups.push_back(MakeGroup("G", 1, {MakeFrame("S", SEND, {ConstSegment({0x01, 0x02})})}));
  return m;
}

// Every kind of record with values that differ from the defaults, immediate
// responses, and texts that hold older, longer texts after their NUL.
inline ProjectModel FullProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  BasicParams& p = m.basicParams;
  SetIp(p.ipAddress, 192, 168, 0, 10);
  SetIp(p.subnetMask, 255, 255, 0, 0);
  SetIp(p.gateway, 192, 168, 0, 1);
  SetIp(p.dnsServer, 8, 8, 4, 4);
  p.stationNo = 63;
  p.ttl = 255;
  p.retryLimit = 7;
  p.connectWaitTimeout = 320;
  p.disconnectWaitTimeout = 1;
  p.rxWaitTimeout = 0x0107;
  p.connectionNo = 16;
  p.media = kind == VORNA ? 4 : 128;
  p.hsLinkMode = 0;
  p.plcType = 3;

  FrameDef r0 =
      MakeFrame("R0", RECEIVE,
                {ConstSegment({0x02, 0x41, 0xFF}), Segment{}, LengthSegment(ARRAY, 10), LengthSegment(SKIP, 0xFFFF)});
  SetText(r0.area, "%MB100");
  SetText(r0.responseFrameName, "S0");
  FrameDef r1 = MakeFrame("R1", RECEIVE, {ConstSegment({'A', 'B'}, ASCII)});
  FrameDef s0 = MakeFrame("S0", SEND, {ConstSegment({0x10}), LengthSegment(ARRAY, 4)});
  s0.immediateResponse = 1;
  SetText(s0.area, "%MB200");
  FrameDef s1 = MakeFrame("LONG_OLD_NAME", SEND, {LengthSegment(ARRAY, 0xFFFF)});
  SetText(s1.name, "S1");
  m.groups.push_back(MakeGroup("ALPHA", 2, {r0, r1, s0, s1}));

  FrameDef all = MakeFrame("EIGHT", SEND);
  for (int j = 0; j < kSegments; ++j)
    all.segments[j] = j % 2 ? LengthSegment(ARRAY, uint16_t(100 + j)) : ConstSegment({uint8_t(j)});
  all.segments[7] = ConstSegment({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
  m.groups.push_back(MakeGroup("BETA", 1, {all}));
  m.groups.push_back(MakeGroup("GAMMA", 1));

  if (kind == VORNA) {
    EmailSettings& e = m.emailSettings;
    SetText(e.userName, "\"Ann\"");
    SetText(e.mailAddress, "<ann@example.com>");
    SetIp(e.pop3Server, 10, 0, 0, 1);
    SetIp(e.smtpServer, 10, 0, 0, 2);
    SetText(e.userId, "ann");
    SetText(e.password, "secret");
    e.readInterval = 0x1234;
    e.useEmail = 1;
    e.eventScanTime = 0x0130;
    e.eventFlags = kEventRunToStop | kEventError;
    e.eventAddress[0] = 3, e.eventAddress[1] = 0x0201, e.eventAddress[2] = 5;
    e.eventMessage[0] = 0, e.eventMessage[1] = 9, e.eventMessage[2] = 0x0102;
    for (int k = 0; k < kAddressEntries; ++k) m.addressBook[k].entryNumber = uint16_t(k);
    AddressEntry& bob = m.addressBook[0];
    bob.kind = ADDRESS_USER;
    SetText(bob.name, "\"Bob\"");
    std::string address = "<bob@example.org>";
    std::copy(address.begin(), address.end(), bob.addressOrMembers);
    AddressEntry& eve = m.addressBook[3];
    eve.kind = ADDRESS_USER;
    eve.memberCount = 2;  // left from when the entry was a group
    SetText(eve.name, "\"Eve\"");
    eve.addressOrMembers[0] = '<', eve.addressOrMembers[1] = 'e', eve.addressOrMembers[2] = '>';
    AddressEntry& team = m.addressBook[5];
    team.kind = ADDRESS_GROUP;
    team.memberCount = 2;
    SetText(team.name, "team");
    team.addressOrMembers[0] = 0, team.addressOrMembers[1] = 3;

    MailMessage stopped;
    SetText(stopped.title, "PLC stopped");
    MailItem text{ITEM_STRING, 7, {}, 1, 0};
    SetText(text.text, "Stopped");
    MailItem mb{ITEM_MB, 20, {}, 0, 0};
    SetText(mb.text, "20");
    MailItem mx{ITEM_MX, 1, {}, 1, 0};
    stopped.items = {text, mb, mx};
    m.mailMessages[0] = stopped;
    MailMessage empty;
    SetText(empty.title, "Nothing");
    m.mailMessages[127] = empty;
  }
  return m;
}

inline constexpr const char* kSamplePassword = "Pw-Secret-42";

// One group "Line1" (ASCII conversion set): receive frame "Req" (slot 0) that
// names send frame "Ans" (slot 1) as its immediate response; every text known.
inline ProjectModel SmallProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  m.fileName = "plant.ent";
  FrameDef req = MakeFrame("Req", RECEIVE, {ConstSegment({0x01, 0x02, 0xAB, 0xCD}), LengthSegment(ARRAY, 8)});
  SetText(req.responseFrameName, "Ans");
  SetText(req.area, "%MB100");
  FrameDef ans =
      MakeFrame("Ans", SEND, {ConstSegment({'O', 'K', 0x0D}, ASCII), Segment{}, LengthSegment(SKIP, kLengthToEnd)});
  ans.immediateResponse = 1;
  SetText(ans.area, "%MB200");
  m.groups.push_back(MakeGroup("Line1", 2, {req, ans}));

  BasicParams& p = m.basicParams;
  SetIp(p.ipAddress, 192, 168, 0, 1);
  p.plcType = TR_B;
  p.media = kind == VORNA ? 4 : 128;
  p.hsLinkMode = 0;
  SetIp(p.dnsServer, 8, 8, 4, 4);

  EmailSettings& e = m.emailSettings;
  SetText(e.userName, "\"Ann\"");
  SetText(e.mailAddress, "<ann@plant.example>");
  SetText(e.userId, "ann01");
  SetText(e.password, kSamplePassword);
  e.readInterval = 15;
  e.eventScanTime = 30;
  e.eventFlags = kEventStopToRun;
  e.eventAddress[1] = 7;
  e.eventMessage[1] = 5;

  AddressEntry& user = m.addressBook[3];
  user.kind = ADDRESS_USER;
  SetText(user.name, "\"Bob\"");
  const char* addr = "<bob@plant.example>";
  std::memcpy(user.addressOrMembers, addr, std::strlen(addr) + 1);
  AddressEntry& group = m.addressBook[9];
  group.kind = ADDRESS_GROUP;
  SetText(group.name, "Shift");
  group.memberCount = 2;
  group.addressOrMembers[0] = 3;
  group.addressOrMembers[1] = 17;

  MailMessage msg;
  SetText(msg.title, "Line stopped");
  MailItem text;
  text.type = ITEM_STRING;
  SetText(text.text, "Stop at");
  text.length = 7;
  text.lineFeed = 1;
  MailItem mb;
  mb.type = ITEM_MB;
  mb.length = 20;
  msg.items = {text, mb};
  m.mailMessages[5] = msg;
  return m;
}

// SmallProject with `groups` groups of 16 frames each (8 receive, 8 send), every
// frame with three segments: enough for several pages of a report.
inline ProjectModel LargeProject(ModuleKind kind, int groups) {
  ProjectModel m = SmallProject(kind);
  m.groups.clear();
  for (int gi = 0; gi < groups; ++gi) {
    FrameGroup g = MakeGroup("Group" + std::to_string(gi), gi % 2 ? 1 : 2);
    for (int slot = 0; slot < kMaxFrames; ++slot) {
      bool receive = slot < kMaxReceiveFrames;
      g.frames[slot] =
          MakeFrame("G" + std::to_string(gi) + (receive ? "Rx" : "Tx") + std::to_string(slot), receive ? RECEIVE : SEND,
                    {ConstSegment({uint8_t(gi), uint8_t(slot), 0xEE}), LengthSegment(ARRAY, uint16_t(2 + slot)),
                     ConstSegment({'E', 'N', 'D'}, ASCII)});
    }
    m.groups.push_back(g);
  }
  return m;
}

}  // namespace orna::testing
