/*
 * Walks two project models side by side and gathers their differences as text. CompareProjects
 * picks the areas by scope; the function for each area formats both values the same way and hands
 * them to one Collector, which appends to the result vector. Ordinary fields are added only when
 * their texts differ, so what the text does not show is not reported. A group, frame, message or
 * mail item found on one side only becomes a single presence entry. The order of the calls is the
 * order of the result.
 */
#include "compare/project_compare.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/c_format.h"
#include "common/text_field.h"
#include "fields/dotted_quad.h"
#include "fields/module_fields.h"
#include "fields/segment_codec.h"

namespace orna {
namespace {

constexpr const char* kPresent = "present";
constexpr const char* kAbsent = "absent";
constexpr const char* kHiddenPassword = "(not shown)";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Number(unsigned value) { return std::to_string(value); }
std::string OnOff(bool on) { return on ? "on" : "off"; }

// Keeps a reference to the caller's vector, which must outlive it, and adds entries in the order
// of the calls.
class Collector {
 public:
  explicit Collector(std::vector<Difference>& out) : out_(out) {}
  // Compares the texts, not the raw values: two values that format alike count as equal.
  void Field(const std::string& where, const std::string& field, const std::string& first, const std::string& second) {
    if (first != second) out_.push_back({where, field, first, second});
  }
  // A difference whose values cannot tell it (a secret).
  void Always(const std::string& where, const std::string& field, const std::string& first, const std::string& second) {
    out_.push_back({where, field, first, second});
  }
  // Where a record exists in one project only.
  void Presence(const std::string& where, bool inFirst) {
    // The empty field marks a whole record; FormatDifference then leaves the field part out.
    out_.push_back({where, "", inFirst ? kPresent : kAbsent, inFirst ? kAbsent : kPresent});
  }

 private:
  std::vector<Difference>& out_;
};

// ---- Basic parameters --------------------------------------------------------

std::string Media(const BasicParams& p, ModuleKind kind) {
  // For ORNA two values have names and any other shows as its number, so 5 reads "5". For VORNA
  // the name comes from the entry list.
  if (kind == ORNA) return p.media == 0 ? "10B-2/5" : p.media == 0x80 ? "10B-T" : Number(p.media);
  return ListEntry(MediaEntries(VORNA), p.media);
}

void CompareBasicParams(Collector& c, const ProjectModel& a, const ProjectModel& b) {
  const BasicParams& x = a.basicParams;
  const BasicParams& y = b.basicParams;
  const std::string where = "Basic Parameters";
  // Both sides go through the same formatter, each with its own project's module kind, because
  // Media names a value by kind. Two projects of different kinds can therefore differ here even
  // with the same stored value.
  auto field = [&](const char* label, const std::function<std::string(const BasicParams&, ModuleKind)>& show) {
    c.Field(where, label, show(x, a.moduleKind), show(y, b.moduleKind));
  };
  // The dialog's order, top to bottom.
  field("PLC Type", [](const BasicParams& p, ModuleKind) { return ListEntry(PlcTypeEntries(), p.plcType); });
  field("IP Address", [](const BasicParams& p, ModuleKind) { return FormatDottedQuad(p.ipAddress); });
  field("Subnet Mask", [](const BasicParams& p, ModuleKind) { return FormatDottedQuad(p.subnetMask); });
  field("Gateway", [](const BasicParams& p, ModuleKind) { return FormatDottedQuad(p.gateway); });
  field("DNS Server", [](const BasicParams& p, ModuleKind) { return FormatDottedQuad(p.dnsServer); });
  field("HS Station No", [](const BasicParams& p, ModuleKind) { return Number(p.stationNo); });
  field("Retry Limit", [](const BasicParams& p, ModuleKind) { return Number(p.retryLimit); });
  field("Connection No", [](const BasicParams& p, ModuleKind) { return Number(p.connectionNo); });
  field("TTL", [](const BasicParams& p, ModuleKind) { return Number(p.ttl); });
  field("Connection Waiting Time-Out", [](const BasicParams& p, ModuleKind) { return Number(p.connectWaitTimeout); });
  field("Disconnection Waiting Time-Out",
        [](const BasicParams& p, ModuleKind) { return Number(p.disconnectWaitTimeout); });
  field("Rx Waiting Time-Out", [](const BasicParams& p, ModuleKind) { return Number(p.rxWaitTimeout); });
  field("Media", Media);
  // The mode is kept for ORNA as well (a file or the module gave it), so it is named by the fast module's list.
  field("HS Link Mode",
        [](const BasicParams& p, ModuleKind) { return ListEntry(HsLinkModeEntries(VORNA), p.hsLinkMode); });
}

// ---- Groups, frames, segments ------------------------------------------------

const char* const kSegmentKinds[] = {"NONE", "CONST", "ARRAY", "SKIP"};

// The kind is the index into the table, so the table must keep the order of the codes. A kind of 4
// or more, as a damaged file may hold, shows as its number.
std::string SegmentKindText(uint16_t kind) { return kind < 4 ? kSegmentKinds[kind] : Number(kind); }

// The length that means "to the end" shows as the text the user types for it, not as a decimal
// number.
std::string SizeText(uint16_t length) { return length == kLengthToEnd ? "FFFF" : Number(length); }

// CONST data as the editor shows it: ASCII text when the segment is kept as ASCII
// and every byte has a form, hex pairs otherwise.
std::string ConstData(const Segment& s) {
  // A stored length above kConstDataMax is cut to it, which bounds the bytes read from a damaged
  // record.
  size_t length = std::min<size_t>(s.length, kConstDataMax);
  if (s.dataFormat == ASCII) {
    std::string text;
    if (FormatAsciiData(s.data, length, text) >= 0) return Quoted(text);
  }
  return FormatHexData(s.data, length);
}

// Hex whatever the segment's format, so that two segments kept in different formats can be
// compared by their bytes.
std::string ConstHex(const Segment& s) { return FormatHexData(s.data, std::min<size_t>(s.length, kConstDataMax)); }

// Stops where the remaining fields lose their meaning: segments of different kinds share nothing
// to compare, NONE has no size, and only CONST has a format and data.
void CompareSegment(Collector& c, const std::string& where, const Segment& x, const Segment& y) {
  c.Field(where, "Kind", SegmentKindText(x.kind), SegmentKindText(y.kind));
  if (x.kind != y.kind || x.kind == SEGMENT_NONE) return;
  c.Field(where, "Size", SizeText(x.length), SizeText(y.length));
  if (x.kind != CONST) return;
  c.Field(where, "ASCII", OnOff(x.dataFormat == ASCII), OnOff(y.dataFormat == ASCII));
  // Across a switch of the format the two texts always differ: the bytes tell
  // whether the data did too.
  bool sameFormat = (x.dataFormat == ASCII) == (y.dataFormat == ASCII);
  // Example: bytes 41 42 in both projects, ASCII in one and hex in the other, give the "ASCII"
  // difference alone, since the hex forms agree. With 41 43 on one side, "Data" is added.
  if (sameFormat || ConstHex(x) != ConstHex(y)) c.Field(where, "Data", ConstData(x), ConstData(y));
}

std::string DirectionText(uint16_t direction) {
  return direction == SEND ? "Send" : direction == RECEIVE ? "Receive" : Number(direction);
}

// Segments are matched by index. One inserted in front of others is not recognised as such: the
// segments after it are compared with their neighbours and can each show differences.
void CompareFrame(Collector& c, const std::string& where, const FrameDef& x, const FrameDef& y) {
  c.Field(where, "Name", Quoted(GetText(x.name)), Quoted(GetText(y.name)));
  c.Field(where, "Direction", DirectionText(x.direction), DirectionText(y.direction));
  c.Field(where, "Area", Quoted(GetText(x.area)), Quoted(GetText(y.area)));
  c.Field(where, "Immediate Res.", Quoted(GetText(x.responseFrameName)), Quoted(GetText(y.responseFrameName)));
  c.Field(where, "Immediate Res. Sending", OnOff(x.immediateResponse != 0), OnOff(y.immediateResponse != 0));
  for (int k = 0; k < kSegments; ++k)
    CompareSegment(c, where + " segment " + std::to_string(k + 1), x.segments[k], y.segments[k]);
}

std::string GroupWhere(const FrameGroup& g) { return "Group [" + GetText(g.name) + "]"; }

// The slot is shown as stored, from 0 and in two digits: slot 3 named Recv gives "frame 03
// [Recv]". Segments, mail items and group positions are numbered from 1.
std::string FrameWhere(const FrameGroup& g, int slot, const FrameDef& f) {
  return GroupWhere(g) + FormatC(" frame %02d [%s]", {slot, GetText(f.name)});
}

// Every value but 2 reads "none", so a change between two such values is no difference.
std::string AsciiConversion(uint16_t value) { return value == 2 ? "set" : "none"; }

// The `occurrence`-th group (from 0) of that name: a damaged file may repeat a
// name, and each of its groups is still matched with one group only.
const FrameGroup* FindGroup(const ProjectModel& model, const std::string& name, int occurrence, int& position) {
  // The count goes down only on a group whose name matches, since && stops before it otherwise.
  // With occurrence 1 the first match is passed over and the second returned. On a miss `position`
  // ends at GroupCount().
  for (position = 0; position < model.GroupCount(); ++position)
    if (GetText(model.groups[position].name) == name && occurrence-- == 0) return &model.groups[position];
  return nullptr;
}

// How many groups before `index` have the same name as it.
int Occurrence(const ProjectModel& model, int index) {
  int n = 0;
  // Each equal name adds 1: of three groups with one name, the last gets 2. FindGroup takes this
  // number, so the second of a name in one project meets the second in the other.
  for (int k = 0; k < index; ++k) n += GetText(model.groups[k].name) == GetText(model.groups[index].name);
  return n;
}

// The positions come from the caller, as they are indexes into the models. The entries are
// labelled with the first project's name, also when the group was renamed.
void CompareGroup(Collector& c, const FrameGroup& x, int xPos, const FrameGroup& y, int yPos) {
  const std::string where = GroupWhere(x);
  c.Field(where, "Name", Quoted(GetText(x.name)), Quoted(GetText(y.name)));
  c.Field(where, "Position", Number(unsigned(xPos + 1)), Number(unsigned(yPos + 1)));
  c.Field(where, "ASCII Conversion", AsciiConversion(x.asciiConversion), AsciiConversion(y.asciiConversion));
  for (int slot = 0; slot < kFrameSlots; ++slot) {
    const auto& fx = x.frames[slot];
    const auto& fy = y.frames[slot];
    // Frames are matched by slot, not by name: a frame moved to an empty slot shows as absent in
    // one place and present in the other. Two empty slots add nothing.
    if (fx && fy)
      CompareFrame(c, FrameWhere(x, slot, *fx), *fx, *fy);
    else if (fx || fy)
      c.Presence(FrameWhere(x, slot, fx ? *fx : *fy), bool(fx));
  }
}

// Groups are matched by name: the name is how the user knows a group, and a group
// that moved is one difference (its position), not a cascade. A group left over on
// each side at the same position is taken as renamed, so that what else changed in
// it still shows.
void CompareGroups(Collector& c, const ProjectModel& a, const ProjectModel& b) {
  // partner[i] is the index in `b` of the match for group i of `a`, or -1. taken[j] marks the
  // groups of `b` in use, so that none is matched twice.
  std::vector<int> partner(size_t(a.GroupCount()), -1);
  std::vector<bool> taken(size_t(b.GroupCount()), false);
  for (int i = 0; i < a.GroupCount(); ++i) {
    int j = 0;
    if (FindGroup(b, GetText(a.groups[i].name), Occurrence(a, i), j)) partner[i] = j, taken[j] = true;
  }
  // Runs only after all names are matched, or a renamed group could take a place that a later
  // group claims by name. Example: [A, B] against [B, C] pairs B with index 0; A then finds index
  // 0 taken and stays alone, and C is left over. [A, B] against [A, C] pairs B with C as a rename.
  for (int i = 0; i < a.GroupCount(); ++i)
    if (partner[i] < 0 && i < b.GroupCount() && !taken[i]) partner[i] = i, taken[i] = true;
  for (int i = 0; i < a.GroupCount(); ++i) {
    if (partner[i] >= 0)
      CompareGroup(c, a.groups[i], i, b.groups[partner[i]], partner[i]);
    else
      c.Presence(GroupWhere(a.groups[i]), true);
  }
  // What is left of `b` comes last, in its own order, since the loop above follows `a`.
  for (int j = 0; j < b.GroupCount(); ++j)
    if (!taken[j]) c.Presence(GroupWhere(b.groups[j]), false);
}

// ---- E-mail data -------------------------------------------------------------

void CompareMailSettings(Collector& c, const EmailSettings& x, const EmailSettings& y) {
  const std::string where = "E-Mail settings";
  c.Field(where, "Use E-Mail", OnOff(x.useEmail), OnOff(y.useEmail));
  c.Field(where, "User Name", Quoted(GetText(x.userName)), Quoted(GetText(y.userName)));
  c.Field(where, "Mail Address", Quoted(GetText(x.mailAddress)), Quoted(GetText(y.mailAddress)));
  c.Field(where, "POP3 Server", FormatDottedQuad(x.pop3Server), FormatDottedQuad(y.pop3Server));
  c.Field(where, "SMTP Server", FormatDottedQuad(x.smtpServer), FormatDottedQuad(y.smtpServer));
  c.Field(where, "User ID", Quoted(GetText(x.userId)), Quoted(GetText(y.userId)));
  // A secret: that it differs is all the comparison tells.
  if (GetText(x.password) != GetText(y.password)) c.Always(where, "Password", kHiddenPassword, kHiddenPassword);
  c.Field(where, "Read Interval", Number(x.readInterval), Number(y.readInterval));
  c.Field(where, "Event Scan Tiime", Number(x.eventScanTime), Number(y.eventScanTime));
  // Name, bit, address and message of an event share the index e, so these two arrays must keep
  // the order of eventAddress and eventMessage.
  const char* const events[3] = {"RUN=>STOP", "STOP=>RUN", "ERROR"};
  const uint8_t bits[3] = {kEventRunToStop, kEventStopToRun, kEventError};
  for (int e = 0; e < 3; ++e) {
    std::string event = events[e];
    c.Field(where, event, OnOff(x.eventFlags & bits[e]), OnOff(y.eventFlags & bits[e]));
    c.Field(where, event + " Address", Number(x.eventAddress[e]), Number(y.eventAddress[e]));
    c.Field(where, event + " Message", Number(x.eventMessage[e]), Number(y.eventMessage[e]));
  }
  // Bits the dialog has no box for still reach the module.
  const uint8_t known = kEventRunToStop | kEventStopToRun | kEventError;
  // Masking a byte with ~known leaves at most FF, so two hex digits hold the result; 00 on both
  // sides adds nothing.
  c.Field(where, "Other Event Bits", FormatC("%02X", {unsigned(x.eventFlags & ~known)}),
          FormatC("%02X", {unsigned(y.eventFlags & ~known)}));
}

std::string AddressKindText(uint16_t kind) {
  return kind == ADDRESS_EMPTY   ? "empty"
         : kind == ADDRESS_USER  ? "user"
         : kind == ADDRESS_GROUP ? "group"
                                 : Number(kind);
}

std::string Members(const AddressEntry& e) {
  std::string out;
  // A damaged memberCount is cut to 64, which stays inside the 66 bytes of the field. Members 5
  // and 12 read "005 012".
  unsigned count = std::min<unsigned>(e.memberCount, 64);
  for (unsigned m = 0; m < count; ++m) out += (m ? " " : "") + FormatC("%03d", {int(e.addressOrMembers[m])});
  return out.empty() ? "(none)" : out;
}

void CompareAddressEntry(Collector& c, int entry, const AddressEntry& x, const AddressEntry& y) {
  const std::string where = FormatC("Address %03d", {entry});
  c.Field(where, "Kind", AddressKindText(x.kind), AddressKindText(y.kind));
  // The same bytes hold an address or a list of members depending on the kind, so contents are
  // compared only within one kind. Empty entries and unknown kinds have nothing further to show.
  if (x.kind != y.kind) return;
  // A user's address: the bytes up to the first NUL.
  auto text = [](const uint8_t(&field)[66]) {
    // Without a NUL, find returns the end of the field and all 66 bytes count.
    const uint8_t* end = std::find(field, field + 66, uint8_t(0));
    return Quoted(std::string(field, end));
  };
  if (x.kind == ADDRESS_USER) {
    c.Field(where, "Name", Quoted(GetText(x.name)), Quoted(GetText(y.name)));
    c.Field(where, "Address", text(x.addressOrMembers), text(y.addressOrMembers));
  } else if (x.kind == ADDRESS_GROUP) {
    c.Field(where, "Group Name", Quoted(GetText(x.name)), Quoted(GetText(y.name)));
    c.Field(where, "Member", Members(x), Members(y));
  }
}

std::string ItemTypeText(uint16_t type) {
  return type == ITEM_STRING ? "String" : type == ITEM_MX ? "MX" : type == ITEM_MB ? "MB" : Number(type);
}

void CompareItem(Collector& c, const std::string& where, const MailItem& x, const MailItem& y) {
  c.Field(where, "Type", ItemTypeText(x.type), ItemTypeText(y.type));
  c.Field(where, "Length", SizeText(x.length), SizeText(y.length));
  c.Field(where, "Data", Quoted(GetText(x.text)), Quoted(GetText(y.text)));
  c.Field(where, "Line Feed", OnOff(x.lineFeed), OnOff(y.lineFeed));
}

void CompareMessage(Collector& c, int slot, const MailMessage& x, const MailMessage& y) {
  // Labelled with the first project's title, even when the titles differ.
  const std::string where = FormatC("Message %03d [%s]", {slot, GetText(x.title)});
  c.Field(where, "Title", Quoted(GetText(x.title)), Quoted(GetText(y.title)));
  // Items are matched by index up to the shorter list; beyond it only one side has the item. With
  // 2 items against 3, the third reads absent in the first project and present in the second.
  size_t both = std::min(x.items.size(), y.items.size());
  for (size_t k = 0; k < std::max(x.items.size(), y.items.size()); ++k) {
    std::string item = where + " item " + std::to_string(k + 1);
    if (k < both)
      CompareItem(c, item, x.items[k], y.items[k]);
    else
      c.Presence(item, k < x.items.size());
  }
}

void CompareMail(Collector& c, const ProjectModel& a, const ProjectModel& b) {
  CompareMailSettings(c, a.emailSettings, b.emailSettings);
  for (int k = 0; k < kAddressEntries; ++k) CompareAddressEntry(c, k, a.addressBook[k], b.addressBook[k]);
  for (int k = 0; k < kMessageSlots; ++k) {
    // A slot may be empty. Filled on both sides it is compared, filled on one it is a presence
    // entry titled from that side, and empty on both it adds nothing.
    const auto& x = a.mailMessages[k];
    const auto& y = b.mailMessages[k];
    if (x && y)
      CompareMessage(c, k, *x, *y);
    else if (x || y)
      c.Presence(FormatC("Message %03d [%s]", {k, GetText((x ? *x : *y).title)}), bool(x));
  }
}

std::string KindText(ModuleKind kind) { return kind == VORNA ? "VORNA" : "ORNA"; }

}  // namespace

std::vector<Difference> CompareProjects(const ProjectModel& first, const ProjectModel& second, CompareScope scope) {
  std::vector<Difference> out;
  Collector c(out);
  // Compared in every scope, because the kind decides how other values are named and whether
  // e-mail data is compared.
  c.Field("Project", "Module kind", KindText(first.moduleKind), KindText(second.moduleKind));
  // Each scope is tested by what it leaves out, so ALL passes both tests.
  if (scope != CompareScope::FRAMES) CompareBasicParams(c, first, second);
  if (scope != CompareScope::PARAMS) {
    CompareGroups(c, first, second);
    // Only the fast module's frame block carries e-mail data.
    if (first.moduleKind == VORNA && second.moduleKind == VORNA) CompareMail(c, first, second);
  }
  return out;
}

// A presence entry for a group gives, for example, "Group [Line1]: present -> absent".
std::string FormatDifference(const Difference& d) {
  std::string line = d.where + ": ";
  if (!d.field.empty()) line += d.field + ": ";
  return line + d.first + " -> " + d.second;
}

}  // namespace orna
