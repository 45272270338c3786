#include "mail/mail_settings.h"

#include <optional>
#include <vector>

#include "common/c_format.h"
#include "common/c_number.h"
#include "common/text_field.h"
#include "fields/dotted_quad.h"
#include "mail/mail_fields.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr size_t kTextFieldMax = 64;
constexpr size_t kPasswordMax = 32;
constexpr uint32_t kScanTimeMin = 30;  // although the dialog's label says 20

bool HasLength(const std::string& text, size_t max) { return !text.empty() && text.size() <= max; }

// The parsed bytes are thrown away; what counts is whether the text parses.
bool IsDottedQuad(const std::string& text) {
  uint8_t scratch[4];
  return ParseDottedQuad(text, scratch);
}

// Both bounds are included: for the scan time "30" and "65535" pass, "29" and "65536" fail. Text
// that does not read as a number fails too.
bool InRange(const std::string& text, uint32_t min, uint32_t max) {
  std::optional<uint32_t> v = ReadDialogUnsigned(text);
  return v && *v >= min && *v <= max;
}

bool IsUnsigned(const std::string& text) { return ReadDialogUnsigned(text).has_value(); }

// Text that does not read as a number becomes 0, and a larger value keeps its low 16 bits, so
// 65537 becomes 1.
uint16_t Low16(const std::string& text) { return uint16_t(ReadDialogUnsigned(text).value_or(0)); }

// One row of the check table. The result is worked out while the row is built, so a table
// describes the form as it was at that moment.
struct SettingsCheck {
  int control;
  int textId;
  bool passed;
  std::string allowed;
  const char* characters = "";
};

// The lower bound just picks the wording: 0 takes the text for an optional field, another value
// the one for a required field, and the upper bound is the number filled in.
std::string Characters(size_t low, size_t high) {
  return FormatC(LoadString(low ? str::kAllowedCharacters : str::kAllowedUpToCharacters), {unsigned(high)});
}

std::string Numbers(uint32_t low, uint32_t high, int unitId) {
  return FormatC(LoadString(str::kAllowedNumbersUnit), {low, high, LoadString(unitId)});
}

// Every check of the dialog, in the order OK runs them.
std::vector<SettingsCheck> SettingsChecks(const MailSettingsForm& f) {
  const auto& ev = f.events;
  const std::string quad(LoadString(str::kAllowedDottedQuad));
  const std::string number(LoadString(str::kAllowedNumber));
  return {
      {mail_ctl::kUserName, str::kInvalidUserName, HasLength(f.userName, kTextFieldMax), Characters(1, kTextFieldMax)},
      {mail_ctl::kMailAddress, str::kInvalidMailAddress, HasLength(f.mailAddress, kTextFieldMax),
       Characters(1, kTextFieldMax)},
      {mail_ctl::kPop3Server, str::kInvalidPop3Server, IsDottedQuad(f.pop3Server), quad, kDottedQuadCharacters},
      {mail_ctl::kSmtpServer, str::kInvalidSmtpServer, IsDottedQuad(f.smtpServer), quad, kDottedQuadCharacters},
      {mail_ctl::kUserId, str::kInvalidUserId, HasLength(f.userId, kTextFieldMax), Characters(1, kTextFieldMax)},
      {mail_ctl::kPassword, str::kInvalidPassword, f.password.size() <= kPasswordMax, Characters(0, kPasswordMax)},
      {mail_ctl::kReadInterval, str::kInvalidReadInterval, InRange(f.readInterval, 0, 0xFFFF),
       Numbers(0, 0xFFFF, str::kUnitMinutes), kDigits},
      {mail_ctl::kEventScanTime, str::kInvalidScanTime, InRange(f.eventScanTime, kScanTimeMin, 0xFFFF),
       Numbers(kScanTimeMin, 0xFFFF, str::kUnitSeconds), kDigits},
      {kEventControls[0].address, str::kInvalidRunToStopAddress, !ev[0].enabled || IsUnsigned(ev[0].address), number,
       kDigits},
      {kEventControls[0].message, str::kInvalidRunToStopMessage, !ev[0].enabled || IsUnsigned(ev[0].message), number,
       kDigits},
      {kEventControls[1].address, str::kInvalidStopToRunAddress, !ev[1].enabled || IsUnsigned(ev[1].address), number,
       kDigits},
      {kEventControls[1].message, str::kInvalidStopToRunMessage, !ev[1].enabled || IsUnsigned(ev[1].message), number,
       kDigits},
      {kEventControls[2].address, str::kInvalidErrorEventAddress, !ev[2].enabled || IsUnsigned(ev[2].address), number,
       kDigits},
      {kEventControls[2].message, str::kInvalidErrorEventMessage, !ev[2].enabled || IsUnsigned(ev[2].message), number,
       kDigits},
  };
}

}  // namespace

std::vector<FieldCheck> MailSettingsChecks(const MailSettingsForm& form) {
  std::vector<FieldCheck> checks;
  for (const SettingsCheck& c : SettingsChecks(form)) checks.push_back({c.control, c.allowed, c.passed, c.characters});
  return checks;
}

MailSettingsForm LoadMailSettings(const EmailSettings& s) {
  MailSettingsForm f;
  f.useEmail = s.useEmail != 0;
  f.userName = Unwrap(GetText(s.userName), '"', '"');
  f.mailAddress = Unwrap(GetText(s.mailAddress), '<', '>');
  f.pop3Server = FormatDottedQuad(s.pop3Server);
  f.smtpServer = FormatDottedQuad(s.smtpServer);
  f.userId = GetText(s.userId);
  f.password = GetText(s.password);
  f.readInterval = FormatC("%d", {unsigned(s.readInterval)});
  f.eventScanTime = FormatC("%d", {unsigned(s.eventScanTime)});
  for (int e = 0; e < kMailEvents; ++e) {
    MailEventForm& ev = f.events[e];
    // Bit e belongs to event e: flags of 5 switch on events 0 and 2 and leave event 1 off.
    ev.enabled = (s.eventFlags >> e) & 1;
    // An event that is off shows empty fields, even if numbers are still stored for it.
    if (!ev.enabled) continue;
    ev.address = FormatC("%d", {unsigned(s.eventAddress[e])});
    ev.message = FormatC("%d", {unsigned(s.eventMessage[e])});
  }
  return f;
}

// Stops at the first failed row, so the user gets one message at a time. The result is the control
// to focus, or 0 when the form may be stored.
int CheckMailSettings(const MailSettingsForm& f, MessagePort& messages, Owner owner) {
  const std::vector<SettingsCheck> checks = SettingsChecks(f);
  for (const SettingsCheck& c : checks) {
    if (c.passed) continue;
    // The table's text names the field; what it takes goes on a second line.
    ShowMessageText(messages, owner,
                    std::string(LoadString(c.textId)) + "\n" + FormatC(LoadString(str::kAllowedRange), {c.allowed}),
                    str::kOrnaEditor, BoxStyle::ERROR_OK);
    return c.control;
  }
  return 0;
}

// Expects a form that passed CheckMailSettings. The results of ParseDottedQuad are not looked at
// here, and Low16 would store unreadable numbers as 0.
void StoreMailSettings(const MailSettingsForm& f, EmailSettings& s) {
  s.useEmail = f.useEmail ? 1 : 0;
  SetText(s.userName, Wrap(f.userName, '"', '"'));
  SetText(s.mailAddress, Wrap(f.mailAddress, '<', '>'));
  ParseDottedQuad(f.pop3Server, s.pop3Server);
  ParseDottedQuad(f.smtpServer, s.smtpServer);
  SetText(s.userId, f.userId);
  SetText(s.password, f.password);
  s.readInterval = Low16(f.readInterval);
  s.eventScanTime = Low16(f.eventScanTime);
  // Rebuilt from zero, so an event the user switched off loses its bit.
  s.eventFlags = 0;
  for (int e = 0; e < kMailEvents; ++e) {
    // The numbers of an event that is off stay as they were in the settings; with its bit clear,
    // neither LoadMailSettings nor CheckEventMessages reads them.
    if (!f.events[e].enabled) continue;
    s.eventFlags = uint8_t(s.eventFlags | (1 << e));
    s.eventAddress[e] = Low16(f.events[e].address);
    s.eventMessage[e] = Low16(f.events[e].message);
  }
}

int AcceptMailSettings(const MailSettingsForm& form, ProjectModel& model, MessagePort& messages, Owner owner) {
  int failed = CheckMailSettings(form, messages, owner);
  if (failed != 0) return failed;
  StoreMailSettings(form, model.emailSettings);
  model.modified = true;
  return 0;
}

namespace {

// What is wrong with the message an event names, and where to put it right; empty
// when it is usable.
std::string EventMessageProblem(const ProjectModel& model, unsigned number) {
  // Must come before the lookup below, as the stored number is used directly as an index into the
  // slots.
  if (number >= unsigned(kMessageSlots))
    return FormatC(
        "The event names message %u, but the messages are numbered 0 to %d. Choose another one in "
        "E-Mail > Settings.",
        {number, kMessageSlots - 1});
  const std::optional<MailMessage>& message = model.mailMessages[number];
  if (!message)
    return FormatC(
        "The event names message %03u, which does not exist. Write it in E-Mail > Messages, or choose "
        "another one in E-Mail > Settings.",
        {number});
  // Reports the first item that is not a String, counted from 1 for the user: index 0 is named as
  // item 1. A message without items passes.
  for (size_t i = 0; i < message->items.size(); ++i) {
    const uint16_t type = message->items[i].type;
    if (type == ITEM_STRING) continue;
    const char* typeName = type == ITEM_MX ? "MX" : type == ITEM_MB ? "MB" : "unknown";
    return FormatC(
        "Item %d of message %03u is of type %s: the message of an event may hold String items only. "
        "Change the item in E-Mail > Messages, or choose another message in E-Mail > Settings.",
        {int(i + 1), number, typeName});
  }
  return {};
}

}  // namespace

// Returns true when no event stands in the way. Otherwise it shows one message, for the first
// enabled event with a problem, and returns false; later events are not looked at until the next
// call.
bool CheckEventMessages(const ProjectModel& model, MessagePort& messages) {
  // Only the fast module's image carries e-mail data, and the module sends no mail
  // while "Use E-Mail" is off: what such a project holds of events cannot stop a write.
  if (model.moduleKind != VORNA) return true;
  const EmailSettings& s = model.emailSettings;
  if (!s.useEmail) return true;
  for (int e = 0; e < kMailEvents; ++e) {
    if (!((s.eventFlags >> e) & 1)) continue;
    const std::string problem = EventMessageProblem(model, s.eventMessage[e]);
    if (problem.empty()) continue;
    ShowMessageText(messages, nullptr,
                    FormatC(InvalidEventMessageFormat(), {kEventControls[e].name}) + "\n\n" + problem, str::kOrnaEditor,
                    BoxStyle::ERROR_OK);
    return false;
  }
  return true;
}

}  // namespace orna
