#include "mail/mail_text.h"

#include <cstring>

#include "common/c_format.h"
#include "common/text_field.h"
#include "fields/dotted_quad.h"
#include "mail/mail_settings.h"

namespace orna {
namespace {

// The field is a fixed array that may be full to its last byte without a terminating zero, so the
// length search is bounded by the array size. The bytes are an address only for a user; for a
// group the same field holds entry numbers.
std::string StoredAddress(const AddressEntry& a) {
  const char* text = reinterpret_cast<const char*>(a.addressOrMembers);
  return std::string(text, strnlen(text, sizeof a.addressOrMembers));
}

void AppendSettings(std::string& out, const EmailSettings& s) {
  // Labels are padded to 16 characters, so the colons line up in one column; a longer label would
  // push its colon to the right.
  auto line = [&out](std::string_view label, const std::string& value) {
    out += FormatC("  %-16s: %s\n", {label, value});
  };
  out += "E-Mail settings\n";
  line("Use E-Mail", s.useEmail ? "ON" : "OFF");
  line("User Name", GetText(s.userName));
  line("Mail Address", GetText(s.mailAddress));
  line("POP3 Server", FormatDottedQuad(s.pop3Server));
  line("SMTP Server", FormatDottedQuad(s.smtpServer));
  line("User ID", GetText(s.userId));
  line("Read Interval", FormatC("%u min", {unsigned(s.readInterval)}));
  line("Event Scan Time", FormatC("%u sec", {unsigned(s.eventScanTime)}));
  for (int e = 0; e < kMailEvents; ++e) {
    // Bit e belongs to event e. With flags 5 (binary 101), RUN=>STOP and ERROR print as ON and
    // STOP=>RUN as OFF.
    bool on = (s.eventFlags >> e) & 1;
    line(kEventControls[e].name,
         on ? FormatC("ON  Address %u  Message %u", {unsigned(s.eventAddress[e]), unsigned(s.eventMessage[e])})
            : std::string("OFF"));
  }
}

}  // namespace

std::string FormatAddressLine(int entry, const AddressEntry& a) {
  switch (a.kind) {
    case ADDRESS_USER:
      return FormatC("%03d  USR  %s  %s", {entry, GetText(a.name), StoredAddress(a)});
    case ADDRESS_GROUP:
      return FormatC("%03d  GRP  %s", {entry, GetText(a.name)});
    // Any other kind shows just its number, which is how an empty entry appears.
    default:
      return FormatC("%03d", {entry});
  }
}

std::string FormatMemberLine(const ProjectModel& model, int entry) {
  bool user = entry >= 0 && entry < kAddressEntries && model.addressBook[entry].kind == ADDRESS_USER;
  return FormatC("%03d  %s", {entry, user ? GetText(model.addressBook[entry].name) : std::string("?????")});
}

std::string FormatMessageLine(int slot, const std::optional<MailMessage>& message) {
  if (!message) return FormatC("%03d", {slot});
  return FormatC("%03d  %s", {slot, GetText(message->title)});
}

std::string FormatItemLine(const MailItem& item) {
  std::string line;
  switch (item.type) {
    case ITEM_STRING:
      line = GetText(item.text);
      break;
    case ITEM_MX:
      line = "MX";
      break;
    case ITEM_MB:
      // kLengthToEnd is a marker, not a length, so it is printed as FFFF and not as a decimal
      // number.
      line = item.length == kLengthToEnd ? std::string("MB[FFFF]") : FormatC("MB[%u]", {unsigned(item.length)});
      break;
    default:
      line = FormatC("?[%u]", {unsigned(item.type)});
      break;
  }
  // The mark is a single control byte after a space. MessageDialog::FillItems() looks for this
  // byte to draw an arrow, so the two must change together.
  if (item.lineFeed) line += " \x14";
  return line;
}

std::string FormatMailInfo(const ProjectModel& model) {
  if (model.moduleKind != VORNA) return {};
  std::string out;
  AppendSettings(out, model.emailSettings);

  out += "Address book\n";
  for (int k = 0; k < kAddressEntries; ++k) {
    const AddressEntry& a = model.addressBook[k];
    if (a.kind == ADDRESS_EMPTY) continue;
    out += "  " + FormatAddressLine(k, a) + "\n";
    if (a.kind != ADDRESS_GROUP) continue;
    // The stored count is capped at the array's capacity, so a record with too large a count
    // cannot drive the loop past the members.
    int count = a.memberCount < kMaxGroupMembers ? a.memberCount : kMaxGroupMembers;
    for (int i = 0; i < count; ++i) out += "       " + FormatMemberLine(model, a.addressOrMembers[i]) + "\n";
  }

  out += "Messages\n";
  for (int k = 0; k < kMessageSlots; ++k) {
    // An empty slot is skipped before its items are touched, since the optional holds no message
    // to dereference.
    if (!model.mailMessages[k]) continue;
    out += "  " + FormatMessageLine(k, model.mailMessages[k]) + "\n";
    for (const MailItem& item : model.mailMessages[k]->items) out += "       " + FormatItemLine(item) + "\n";
  }
  return out;
}

}  // namespace orna
