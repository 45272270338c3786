/*
 * Walks the project model once and appends blocks to a ReportDocument in reading order: title,
 * module kind, basic parameters, the frame groups and, for VORNA, the mail sections. The Add
 * functions build the texts and tables, and the small helpers Heading, Text and Table append them
 * at the end of the list. Order carries meaning, since the page layout looks at the block after a
 * heading and repeats a level 4 heading over a table that runs on. The strings stay bytes here;
 * ReportText decodes them later.
 */
#include "print/report.h"

#include <string_view>
#include <utility>

#include "common/c_format.h"
#include "common/text_field.h"
#include "edit/frame_text.h"
#include "fields/dotted_quad.h"
#include "fields/module_fields.h"
#include "mail/mail_fields.h"
#include "mail/mail_text.h"
#include "res/strings.h"

namespace orna {
namespace {

std::string Number(unsigned v) { return FormatC("%u", {v}); }

void Heading(ReportDocument& doc, int level, std::string text) {
  ReportBlock b;
  b.kind = ReportBlockKind::HEADING;
  b.level = level;
  b.text = std::move(text);
  doc.blocks.push_back(std::move(b));
}

void Text(ReportDocument& doc, std::string text) {
  ReportBlock b;
  b.kind = ReportBlockKind::TEXT;
  b.text = std::move(text);
  doc.blocks.push_back(std::move(b));
}

void Table(ReportDocument& doc, ReportTable table) {
  // A table without rows leaves no block, so callers may pass one unchecked, as AddFrame does for
  // a frame whose segments are all SEGMENT_NONE.
  if (table.rows.empty()) return;
  ReportBlock b;
  b.kind = ReportBlockKind::TABLE;
  b.table = std::move(table);
  doc.blocks.push_back(std::move(b));
}

// Label and value, as the parameter dialogs pair them.
ReportTable FieldTable() {
  ReportTable t;
  // Shares, not lengths: the label column gets 2/5 of the page width and the value column 3/5.
  t.widths = {2, 3};
  return t;
}

void AddBasicParams(ReportDocument& doc, const ProjectModel& model) {
  const BasicParams& p = model.basicParams;
  const bool vorna = model.moduleKind == VORNA;
  Heading(doc, 2, "Basic Parameters");
  ReportTable t = FieldTable();
  // The lambda writes into t by reference, so every row must be added before t is moved into the
  // document below.
  auto row = [&t](std::string label, std::string value) { t.rows.push_back({std::move(label), std::move(value)}); };
  row("PLC Type", PlcTypeText(p.plcType));
  row("IP Address", FormatDottedQuad(p.ipAddress));
  row("Subnet Mask", FormatDottedQuad(p.subnetMask));
  row("Gateway", FormatDottedQuad(p.gateway));
  // The DNS server and the link mode mean something to the fast module only.
  if (vorna) row("DNS Server", FormatDottedQuad(p.dnsServer));
  row("HS Station No", Number(p.stationNo));
  row("Retry Limit", Number(p.retryLimit));
  row("Connection No", Number(p.connectionNo));
  row("TTL", Number(p.ttl));
  row("Connection Waiting Time-Out", Number(p.connectWaitTimeout));
  row("Disconnection Waiting Time-Out", Number(p.disconnectWaitTimeout));
  row("Rx Waiting Time-Out", Number(p.rxWaitTimeout));
  row("Media", MediaText(model.moduleKind, p.media));
  if (vorna) row("HS Link Mode", HsLinkModeText(p.hsLinkMode));
  Table(doc, std::move(t));
}

// "%s\t: %s" split back into its label and value.
std::vector<std::string> SegmentRow(const Segment& segment) {
  std::string line = FormatSegmentLine(segment);
  constexpr std::string_view kSeparator = "\t: ";
  size_t at = line.find(kSeparator);
  // A line without the separator is kept whole in the value column, so no text is lost.
  if (at == std::string::npos) return {std::string(), line};
  // Cut at the first separator: "A\t: B\t: C" gives "A" and "B\t: C".
  return {line.substr(0, at), line.substr(at + kSeparator.size())};
}

void AddFrame(ReportDocument& doc, int slot, const FrameDef& frame) {
  Heading(doc, 4, FormatFrameListLine(slot, frame));
  Text(doc, FormatFrameSummary(frame));
  // Must follow Text directly, as back() is the summary block just added. The shape on it makes
  // the layout draw the strip and keep it on the page of the summary.
  doc.blocks.back().frameShape = DecodeFrameShape(frame);
  ReportTable t;
  t.widths = {1, 6};
  for (const Segment& s : frame.segments)
    if (s.kind != SEGMENT_NONE) t.rows.push_back(SegmentRow(s));
  Table(doc, std::move(t));
}

void AddGroup(ReportDocument& doc, const FrameGroup& group) {
  Heading(doc, 2, FormatC("%s : %s", {LoadString(str::kGroup), GetText(group.name)}));
  Text(doc, FormatAsciiLabel(&group));
  // Every occupied slot is printed, also one a damaged file left out of order,
  // so that the paper holds each frame the project holds.
  for (int list : {int(RECEIVE), int(SEND)}) {
    // Set by the first frame of this direction, so a group without such frames gets no empty
    // "Receive :" or "Send :" heading.
    bool headed = false;
    for (int slot = 0; slot < kFrameSlots; ++slot) {
      const auto& frame = group.frames[slot];
      // Both sides are compared as "is RECEIVE", so a frame with any other direction value falls
      // under "Send :" and each occupied slot is listed exactly once.
      if (!frame || (frame->direction == RECEIVE) != (list == RECEIVE)) continue;
      if (!headed) Heading(doc, 3, list == RECEIVE ? "Receive :" : "Send :");
      headed = true;
      AddFrame(doc, slot, *frame);
    }
  }
}

std::string EventText(const EmailSettings& s, int event, uint8_t flag) {
  // With the event off, its address and message numbers are not printed, even if they are still
  // set.
  if (!(s.eventFlags & flag)) return "OFF";
  return FormatC("ON  Address %u  Message %u", {unsigned(s.eventAddress[event]), unsigned(s.eventMessage[event])});
}

void AddEmailSettings(ReportDocument& doc, const EmailSettings& s) {
  Heading(doc, 2, "E-Mail");
  ReportTable t = FieldTable();
  auto row = [&t](std::string label, std::string value) { t.rows.push_back({std::move(label), std::move(value)}); };
  // The password stays off the paper.
  row("Use E-Mail", s.useEmail ? "ON" : "OFF");
  row("User Name", Unwrap(GetText(s.userName), '"', '"'));
  row("Mail Address", Unwrap(GetText(s.mailAddress), '<', '>'));
  row("POP3 Server", FormatDottedQuad(s.pop3Server));
  row("SMTP Server", FormatDottedQuad(s.smtpServer));
  row("User ID", GetText(s.userId));
  row("Read Interval", FormatC("%u min", {unsigned(s.readInterval)}));
  row("Event Scan Time", FormatC("%u sec", {unsigned(s.eventScanTime)}));
  row("RUN=>STOP", EventText(s, 0, kEventRunToStop));
  row("STOP=>RUN", EventText(s, 1, kEventStopToRun));
  row("ERROR", EventText(s, 2, kEventError));
  Table(doc, std::move(t));
}

std::string MemberText(const AddressEntry& entry) {
  constexpr unsigned kMaxMembers = 64;  // the member bytes of the record
  // The stored count may exceed the array: a count of 200 reads 64 members, not memory past the
  // record.
  unsigned count = entry.memberCount < kMaxMembers ? entry.memberCount : kMaxMembers;
  std::string text;
  for (unsigned i = 0; i < count; ++i) {
    if (i) text += ", ";
    // Three digits with leading zeros: members 1 and 12 print as "001, 012".
    text += FormatC("%03d", {unsigned(entry.addressOrMembers[i])});
  }
  return text;
}

void AddAddressBook(ReportDocument& doc, const ProjectModel& model) {
  Heading(doc, 2, "Address Book");
  ReportTable t;
  t.header = {"Entry", "Member"};
  t.widths = {3, 2};
  for (int k = 0; k < kAddressEntries; ++k) {
    const AddressEntry& e = model.addressBook[k];
    if (e.kind == ADDRESS_EMPTY) continue;
    // The member bytes are read as members for a group only; another kind of entry leaves the
    // second cell blank.
    t.rows.push_back({FormatAddressLine(k, e), e.kind == ADDRESS_GROUP ? MemberText(e) : std::string()});
  }
  // "none" stands in for the table here, and the Table call below then adds nothing.
  if (t.rows.empty()) Text(doc, "none");
  Table(doc, std::move(t));
}

// The item list marks a line end with the character 0x14, which paper cannot
// show; the pilcrow (0xB6 in the single-byte set) stands in for it.
std::string PrintableItemLine(const MailItem& item) {
  std::string line = FormatItemLine(item);
  for (char& c : line)
    if (c == '\x14') c = '\xB6';
  return line;
}

void AddMessages(ReportDocument& doc, const ProjectModel& model) {
  Heading(doc, 2, "E-Mail Message List");
  bool any = false;
  for (int k = 0; k < kMessageSlots; ++k) {
    const auto& message = model.mailMessages[k];
    if (!message) continue;
    any = true;
    // Level 4, as for a frame, so an item table that runs onto another page is headed again with
    // this message's line.
    Heading(doc, 4, FormatMessageLine(k, message));
    ReportTable t;
    t.widths = {1};
    for (const MailItem& item : message->items) t.rows.push_back({PrintableItemLine(item)});
    Table(doc, std::move(t));
  }
  if (!any) Text(doc, "none");
}

}  // namespace

ReportDocument BuildReport(const ProjectModel& model) {
  ReportDocument doc;
  // Set before the title, which quotes it; the page headers show the same name.
  doc.fileName = model.fileName.empty() ? "NONAME" : model.fileName;
  Heading(doc, 1, std::string(LoadString(str::kTitle)) + "[" + doc.fileName + "]");
  Text(doc, "LINK : " + ModuleKindText(model.moduleKind));
  AddBasicParams(doc, model);
  for (const FrameGroup& group : model.groups) AddGroup(doc, group);
  // Another kind of module gets no mail headings at all, whereas a VORNA project without entries
  // or messages gets the headings with "none".
  if (model.moduleKind == VORNA) {
    AddEmailSettings(doc, model.emailSettings);
    AddAddressBook(doc, model);
    AddMessages(doc, model);
  }
  return doc;
}

}  // namespace orna
