// Projects for the report tests: a small one whose every text is known, and a
// large one that runs over several pages.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text_field.h"
#include "model/project.h"

namespace orna::testing {

// The number of bytes becomes the segment's length, so the two cannot disagree. The list has to
// fit in the segment's data; the callers here pass three or four bytes.
inline Segment ConstSegment(DataFormat format, std::initializer_list<uint8_t> bytes) {
  Segment s;
  s.kind = CONST;
  s.dataFormat = format;
  s.length = uint16_t(bytes.size());
  std::copy(bytes.begin(), bytes.end(), s.data);
  return s;
}

// For kinds that are described by a length alone, such as ARRAY and SKIP; no constant bytes are
// filled in. The length may also be kLengthToEnd.
inline Segment LengthSegment(SegmentKind kind, uint16_t length) {
  Segment s;
  s.kind = kind;
  s.dataFormat = HEX;
  s.length = length;
  return s;
}

// Sets only the name and direction. Without segments the report gives such a frame a length of
// "0byte", which the test of frames out of order relies on.
inline FrameDef MakeFrame(const std::string& name, FrameDirection direction) {
  FrameDef f;
  SetText(f.name, name);
  f.direction = direction;
  return f;
}

inline FrameGroup MakeGroup(const std::string& name, uint16_t asciiConversion) {
  FrameGroup g;
  SetText(g.name, name);
  g.asciiConversion = asciiConversion;
  return g;
}

// Kept as one constant so that the report test can search each printed line for exactly the text
// stored in the model.
inline constexpr const char* kSamplePassword = "Pw-Secret-42";

// One group "Line1" (ASCII conversion set): receive frame "Req" (slot 0) that
// names send frame "Ans" (slot 1) as its immediate response.
inline ProjectModel SmallProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  m.fileName = "plant.ent";
  FrameGroup g = MakeGroup("Line1", 2);
  FrameDef req = MakeFrame("Req", RECEIVE);
  // The response is linked by name, not by slot, so this text has to match the name given to the
  // send frame below.
  SetText(req.responseFrameName, "Ans");
  SetText(req.area, "%MB100");
  req.segments[0] = ConstSegment(HEX, {0x01, 0x02, 0xAB, 0xCD});
  req.segments[1] = LengthSegment(ARRAY, 8);
  g.frames[0] = req;
  FrameDef ans = MakeFrame("Ans", SEND);
  ans.immediateResponse = 1;
  SetText(ans.area, "%MB200");
  ans.segments[0] = ConstSegment(ASCII, {'O', 'K', 0x0D});
  // The gap before this segment makes the report step over an empty slot instead of stopping at
  // it.
  ans.segments[2] = LengthSegment(SKIP, kLengthToEnd);  // slot 1 stays NONE
  g.frames[1] = ans;
  m.groups.push_back(g);
  m.currentGroup = 0;

  BasicParams& p = m.basicParams;
  const uint8_t ip[4] = {192, 168, 0, 1};
  std::memcpy(p.ipAddress, ip, 4);
  p.plcType = TR_B;
  // The number depends on the module kind: the report prints 4 as "100M/FULL" for VORNA and 128 as
  // "10B-T" for ORNA.
  p.media = kind == VORNA ? 4 : 128;
  p.hsLinkMode = 0;
  const uint8_t dns[4] = {8, 8, 4, 4};
  std::memcpy(p.dnsServer, dns, 4);

  EmailSettings& e = m.emailSettings;
  SetText(e.userName, "\"Ann\"");
  SetText(e.mailAddress, "<ann@plant.example>");
  SetText(e.userId, "ann01");
  SetText(e.password, kSamplePassword);
  e.readInterval = 15;
  e.eventScanTime = 30;
  e.eventFlags = kEventStopToRun;
  // Index 1 belongs to the STOP=>RUN event enabled above; the report prints "Address 7  Message 5"
  // for it.
  e.eventAddress[1] = 7;
  e.eventMessage[1] = 5;

  AddressEntry& user = m.addressBook[3];
  user.kind = ADDRESS_USER;
  SetText(user.name, "\"Bob\"");
  const char* addr = "<bob@plant.example>";
  // The added 1 copies the terminating zero along with the address.
  std::memcpy(user.addressOrMembers, addr, std::strlen(addr) + 1);
  AddressEntry& group = m.addressBook[9];
  group.kind = ADDRESS_GROUP;
  SetText(group.name, "Shift");
  group.memberCount = 2;
  // For a group the same field holds entry numbers, and memberCount tells how many. Entry 17 is
  // not filled in here, yet the report still lists it as 017.
  group.addressOrMembers[0] = 3;
  group.addressOrMembers[1] = 17;

  MailMessage msg;
  SetText(msg.title, "Line stopped");
  MailItem text;
  text.type = ITEM_STRING;
  SetText(text.text, "Stop at");
  // The length is that of "Stop at", so it has to change with the text.
  text.length = 7;
  text.lineFeed = 1;
  MailItem mb;
  mb.type = ITEM_MB;
  mb.length = 20;
  msg.items = {text, mb};
  m.mailMessages[5] = msg;
  return m;
}

// `groups` groups of 16 frames each (8 receive, 8 send), every frame with
// three segments: enough for several pages.
inline ProjectModel LargeProject(ModuleKind kind, int groups) {
  // Keeps the settings and mail data of the small project and replaces only its groups.
  ProjectModel m = SmallProject(kind);
  m.groups.clear();
  for (int gi = 0; gi < groups; ++gi) {
    FrameGroup g = MakeGroup("Group" + std::to_string(gi), gi % 2 ? 1 : 2);
    for (int slot = 0; slot < kMaxFrames; ++slot) {
      bool receive = slot < kMaxReceiveFrames;
      FrameDef f = MakeFrame("G" + std::to_string(gi) + (receive ? "Rx" : "Tx") + std::to_string(slot),
                             receive ? RECEIVE : SEND);
      f.segments[0] = ConstSegment(HEX, {uint8_t(gi), uint8_t(slot), 0xEE});
      // Lengths grow with the slot, from 2 in slot 0 to 17 in slot 15, so the frames of a group
      // differ in size.
      f.segments[1] = LengthSegment(ARRAY, uint16_t(2 + slot));
      f.segments[2] = ConstSegment(ASCII, {'E', 'N', 'D'});
      g.frames[slot] = f;
    }
    m.groups.push_back(g);
  }
  // Without groups there is nothing to select, which is marked by -1.
  m.currentGroup = groups > 0 ? 0 : -1;
  return m;
}

}  // namespace orna::testing
