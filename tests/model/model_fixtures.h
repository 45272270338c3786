// Small projects for the model tests: a builder for frames and segments, the
// worked example of one send frame, and a full project of either kind.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/text_field.h"
#include "model/image.h"
#include "model/project.h"
#include "ports/file_dialogs.h"

namespace orna::testing {

// The length follows from the list, which must not be longer than Segment's data array; 32 bytes
// is the longest list used here.
inline Segment Const(std::initializer_list<uint8_t> bytes, DataFormat format = HEX) {
  Segment s;
  s.kind = CONST;
  s.dataFormat = format;
  s.length = uint16_t(bytes.size());
  size_t i = 0;
  for (uint8_t b : bytes) s.data[i++] = b;
  return s;
}

// For segments described by a length alone. The data keeps its defaults, and the length is not
// limited by the data array, so 0xFFFF is possible.
inline Segment Sized(SegmentKind kind, uint16_t length) {
  Segment s;
  s.kind = kind;
  s.dataFormat = HEX;
  s.length = length;
  return s;
}

// Segments go into slots 0, 1, ...; a default Segment leaves its slot NONE.
inline FrameDef Frame(const char* name, FrameDirection direction, std::initializer_list<Segment> segments) {
  // The list may hold at most kSegments entries. In R0 of FullProject the empty second entry
  // leaves slot 1 NONE, so the ARRAY stays in slot 2 and the SKIP in slot 3.
  FrameDef f;
  SetText(f.name, name);
  f.direction = direction;
  int j = 0;
  for (const Segment& s : segments) f.segments[j++] = s;
  return f;
}

// Frames take slots in list order and the remaining slots stay empty, so the list must not
// outnumber the group's frame slots. An empty list gives a group with a name but no frames.
inline FrameGroup Group(const char* name, uint16_t asciiConversion, std::vector<FrameDef> frames) {
  FrameGroup g;
  SetText(g.name, name);
  g.asciiConversion = asciiConversion;
  for (size_t k = 0; k < frames.size(); ++k) g.frames[k] = frames[k];
  return g;
}

// One group holding one send frame with one CONST segment.
inline ProjectModel OneSendFrameProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  m.groups.push_back(Group("G", 1, {Frame("S", SEND, {Const({0x01, 0x02})})}));
  m.currentGroup = 0;
  return m;
}

// Taking a reference to an array of four makes a field of another size a compile error.
inline void SetIp(uint8_t (&field)[4], uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  field[0] = a, field[1] = b, field[2] = c, field[3] = d;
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
  // The two bytes differ, so a swapped byte order would read back as 0x0701 and be noticed.
  p.rxWaitTimeout = 0x0107;
  p.connectionNo = 16;
  p.media = kind == VORNA ? 4 : 128;
  p.hsLinkMode = 0;
  p.plcType = 3;

  FrameDef r0 = Frame("R0", RECEIVE, {Const({0x02, 0x41, 0xFF}), Segment{}, Sized(ARRAY, 10), Sized(SKIP, 0xFFFF)});
  SetText(r0.area, "%MB100");
  // R0 names its answering frame by text, so this must match the name of the frame built below
  // with immediateResponse set.
  SetText(r0.responseFrameName, "S0");
  FrameDef r1 = Frame("R1", RECEIVE, {Const({'A', 'B'}, ASCII)});
  FrameDef s0 = Frame("S0", SEND, {Const({0x10}), Sized(ARRAY, 4)});
  s0.immediateResponse = 1;
  SetText(s0.area, "%MB200");
  FrameDef s1 = Frame("LONG_OLD_NAME", SEND, {Sized(ARRAY, 0xFFFF)});
  // The second, shorter text is what leaves old characters behind: if just "S1" and its NUL are
  // written, "G_OLD_NAME" remains after them.
  SetText(s1.name, "S1");
  m.groups.push_back(Group("ALPHA", 2, {r0, r1, s0, s1}));

  FrameDef all = Frame("EIGHT", SEND, {});
  // Even slots get a one-byte constant equal to the slot number, odd ones an ARRAY of 100 plus the
  // slot, such as 103 in slot 3. Slot 7 is then replaced by a constant of 32 bytes.
  for (int j = 0; j < kSegments; ++j) all.segments[j] = j % 2 ? Sized(ARRAY, uint16_t(100 + j)) : Const({uint8_t(j)});
  all.segments[7] = Const({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
  m.groups.push_back(Group("BETA", 1, {all}));
  m.groups.push_back(Group("GAMMA", 1, {}));
  m.currentGroup = 0;

  // An ORNA project keeps the default mail data, so tests that need other values there must set
  // them.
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
    // Every entry carries its own index, the empty ones too; the parse test expects entry 9 to
    // hold 9 after the reset.
    for (int k = 0; k < kAddressEntries; ++k) m.addressBook[k].entryNumber = uint16_t(k);
    AddressEntry& bob = m.addressBook[0];
    bob.kind = ADDRESS_USER;
    SetText(bob.name, "\"Bob\"");
    std::string address = "<bob@example.org>";
    // Copies the characters without a NUL. The field is shared: it holds address text for a user
    // and entry numbers for a group.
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
    // The members are the entries of Bob and Eve, both users, and their number agrees with
    // memberCount.
    team.addressOrMembers[0] = 0, team.addressOrMembers[1] = 3;

    MailMessage stopped;
    SetText(stopped.title, "PLC stopped");
    // The second value matches the text here: "Stopped" has 7 characters. The ITEM_MB below has 20
    // in both places.
    MailItem text{ITEM_STRING, 7, {}, 1, 0};
    SetText(text.text, "Stopped");
    MailItem mb{ITEM_MB, 20, {}, 0, 0};
    SetText(mb.text, "20");
    MailItem mx{ITEM_MX, 1, {}, 1, 0};
    stopped.items = {text, mb, mx};
    // Messages go into slot 0 and slot 127 with a gap between them, so a parser has to keep slots
    // rather than close up the list.
    m.mailMessages[0] = stopped;
    MailMessage empty;
    SetText(empty.title, "Nothing");
    m.mailMessages[127] = empty;
  }
  return m;
}

// The two blocks of a file, back to back, as a save writes them.
inline std::vector<uint8_t> FileBytes(ProjectModel model) {
  // Tests compare this result before and after a call as a fingerprint of the model. The copy
  // taken as argument keeps the builds from touching the caller's model.
  std::vector<uint8_t> file = BuildParaBlock(model);
  std::vector<uint8_t> frames = BuildFrameBlock(model);
  file.insert(file.end(), frames.begin(), frames.end());
  return file;
}

inline uint16_t Get16(const std::vector<uint8_t>& b, size_t off, ModuleKind kind) {
  // The kind selects the byte order: 0x1234 is stored as 12 34 for VORNA and 34 12 for ORNA. There
  // is no range check, so the whole value must lie inside the vector.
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
  // The size is read from the block, so any change to it must come first. Summing starts at 34,
  // which includes the size but leaves out the checksum at 32. The sum wraps at one byte: 0x1FE is
  // stored as 0xFE. The second loop bound stops at the data when the stored size is larger.
  size_t size = Get16(b, start + 34, kind);
  uint8_t sum = 0;
  for (size_t i = start + 34; i < start + size && i < b.size(); ++i) sum = uint8_t(sum + b[i]);
  Put16(b, start + 32, sum, kind);
}

// Stands in for the file dialogs by handing out paths prepared by the test. The counters also
// include cancelled requests, so a test can tell a dialog that was cancelled from one that never
// opened.
class ScriptedDialogs : public FileDialogs {
 public:
  std::vector<std::string> savePaths, openPaths;  // taken in order; none left means Cancel
  int saveAsked = 0, openAsked = 0;

  bool ChooseSaveFile(Owner, std::string& path, std::string& name) override {
    ++saveAsked;
    return Take(savePaths, path, name);
  }
  bool ChooseOpenFile(Owner, std::string& path, std::string& name) override {
    ++openAsked;
    return Take(openPaths, path, name);
  }

 private:
  static bool Take(std::vector<std::string>& paths, std::string& path, std::string& name) {
    // A cancel leaves path and name as the caller had them.
    if (paths.empty()) return false;
    path = paths.front();
    paths.erase(paths.begin());
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path becomes
    // the name. "/tmp/a.bin" gives "a.bin".
    name = path.substr(path.find_last_of('/') + 1);
    return true;
  }
};

}  // namespace orna::testing
