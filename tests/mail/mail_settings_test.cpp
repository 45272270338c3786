#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mail/mail_settings.h"
#include "res/strings.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::ScriptedMessages;

// Every value here passes CheckMailSettings, with the scan time on its lower limit: 30 is taken,
// 29 refused. The events keep their defaults and are disabled, so a test that needs one must
// enable it.
MailSettingsForm ValidForm() {
  MailSettingsForm f;
  f.useEmail = true;
  f.userName = "Ann";
  f.mailAddress = "ann@example.org";
  f.pop3Server = "192.168.0.1";
  f.smtpServer = "10.0.0.2";
  f.userId = "ann";
  f.password = "secret";
  f.readInterval = "10";
  f.eventScanTime = "30";
  return f;
}

// One field of a valid form changed, and what OK must then say.
struct SettingsCase {
  const char* what;
  void (*change)(MailSettingsForm&);
  int control;  // 0: accepted
  int textId;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SettingsCase. Without it a failing case would be printed as raw bytes instead of its label.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.what; }

class SettingsCheck : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsCheck, ReportsTheFieldOnceAndNamesItsControl) {
  const SettingsCase& c = GetParam();
  MailSettingsForm form = ValidForm();
  c.change(form);
  ScriptedMessages messages;
  int window = 0;  // stands for the dialog: the logic only passes it on
  const Owner owner = reinterpret_cast<Owner>(&window);
  EXPECT_EQ(CheckMailSettings(form, messages, owner), c.control);
  if (c.control == 0) {
    EXPECT_TRUE(messages.shown.empty());
    return;
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  const MessageBoxRequest& box = messages.shown[0];
  EXPECT_EQ(testing::ScriptedMessages::FirstLine(box.text), LoadString(c.textId));
  EXPECT_EQ(box.caption, "Orna Editor");
  EXPECT_EQ(box.captionId, str::kOrnaEditor);
  EXPECT_EQ(box.style, BoxStyle::ERROR_OK);
  EXPECT_EQ(box.owner, owner);
}

#define CASE(what, body, control, text)                    \
  SettingsCase {                                           \
    what, [](MailSettingsForm& f) { body; }, control, text \
  }

INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsCheck,
    ::testing::Values(
        CASE("valid", (void)f, 0, 0),
        CASE("user name empty", f.userName = "", mail_ctl::kUserName, str::kInvalidUserName),
        CASE("user name 64", f.userName = std::string(64, 'u'), 0, 0),
        CASE("user name 65", f.userName = std::string(65, 'u'), mail_ctl::kUserName, str::kInvalidUserName),
        CASE("mail address empty", f.mailAddress = "", mail_ctl::kMailAddress, str::kInvalidMailAddress),
        CASE("mail address 65", f.mailAddress = std::string(65, 'm'), mail_ctl::kMailAddress, str::kInvalidMailAddress),
        CASE("pop3 three parts", f.pop3Server = "1.2.3", mail_ctl::kPop3Server, str::kInvalidPop3Server),
        CASE("pop3 part above 255", f.pop3Server = "256.1.1.1", mail_ctl::kPop3Server, str::kInvalidPop3Server),
        CASE("smtp letters", f.smtpServer = "mail.host", mail_ctl::kSmtpServer, str::kInvalidSmtpServer),
        CASE("user id empty", f.userId = "", mail_ctl::kUserId, str::kInvalidUserId),
        CASE("user id 65", f.userId = std::string(65, 'i'), mail_ctl::kUserId, str::kInvalidUserId),
        CASE("password empty", f.password = "", 0, 0), CASE("password 32", f.password = std::string(32, 'p'), 0, 0),
        CASE("password 33", f.password = std::string(33, 'p'), mail_ctl::kPassword, str::kInvalidPassword),
        CASE("read interval 0", f.readInterval = "0", 0, 0),
        CASE("read interval blank-led", f.readInterval = "  7", 0, 0),
        CASE("read interval empty", f.readInterval = "", mail_ctl::kReadInterval, str::kInvalidReadInterval),
        CASE("read interval 65536", f.readInterval = "65536", mail_ctl::kReadInterval, str::kInvalidReadInterval),
        CASE("read interval signed", f.readInterval = "+5", mail_ctl::kReadInterval, str::kInvalidReadInterval),
        CASE("read interval trailing letter", f.readInterval = "5m", mail_ctl::kReadInterval,
             str::kInvalidReadInterval),
        CASE("scan time 29", f.eventScanTime = "29", mail_ctl::kEventScanTime, str::kInvalidScanTime),
        CASE("scan time 65535", f.eventScanTime = "65535", 0, 0),
        CASE("scan time 65536", f.eventScanTime = "65536", mail_ctl::kEventScanTime, str::kInvalidScanTime),
        CASE("run=>stop address", (f.events[0] = {true, "x", "1"}), mail_ctl::kRunToStopAddress,
             str::kInvalidRunToStopAddress),
        CASE("run=>stop message", (f.events[0] = {true, "1", ""}), mail_ctl::kRunToStopMessage,
             str::kInvalidRunToStopMessage),
        CASE("stop=>run address", (f.events[1] = {true, "-1", "1"}), mail_ctl::kStopToRunAddress,
             str::kInvalidStopToRunAddress),
        CASE("stop=>run message", (f.events[1] = {true, "1", "1.5"}), mail_ctl::kStopToRunMessage,
             str::kInvalidStopToRunMessage),
        CASE("error address", (f.events[2] = {true, "", "1"}), mail_ctl::kErrorAddress, str::kInvalidErrorEventAddress),
        CASE("error message", (f.events[2] = {true, "1", "4294967296"}), mail_ctl::kErrorMessage,
             str::kInvalidErrorEventMessage),
        CASE("event number above 16 bits", (f.events[2] = {true, "4294967295", "65541"}), 0, 0),
        CASE("unchecked events with garbage", (f.events = {{{false, "?", "?"}, {false, "", ""}, {false, "x", "y"}}}), 0,
             0)));

#undef CASE

TEST(SettingsCheck, ReportsTheFieldsInTheirFixedOrder) {
  MailSettingsForm form;  // every field empty or wrong
  form.pop3Server = "x";
  form.smtpServer = "x";
  form.password = std::string(40, 'p');
  for (auto& e : form.events) e = {true, "x", "x"};
  struct Fix {
    int control;
    void (*apply)(MailSettingsForm&);
  };
  const Fix order[] = {
      {mail_ctl::kUserName, [](MailSettingsForm& f) { f.userName = "a"; }},
      {mail_ctl::kMailAddress, [](MailSettingsForm& f) { f.mailAddress = "a"; }},
      {mail_ctl::kPop3Server, [](MailSettingsForm& f) { f.pop3Server = "1.1.1.1"; }},
      {mail_ctl::kSmtpServer, [](MailSettingsForm& f) { f.smtpServer = "1.1.1.1"; }},
      {mail_ctl::kUserId, [](MailSettingsForm& f) { f.userId = "a"; }},
      {mail_ctl::kPassword, [](MailSettingsForm& f) { f.password = ""; }},
      {mail_ctl::kReadInterval, [](MailSettingsForm& f) { f.readInterval = "1"; }},
      {mail_ctl::kEventScanTime, [](MailSettingsForm& f) { f.eventScanTime = "30"; }},
      {mail_ctl::kRunToStopAddress, [](MailSettingsForm& f) { f.events[0].address = "1"; }},
      {mail_ctl::kRunToStopMessage, [](MailSettingsForm& f) { f.events[0].message = "1"; }},
      {mail_ctl::kStopToRunAddress, [](MailSettingsForm& f) { f.events[1].address = "1"; }},
      {mail_ctl::kStopToRunMessage, [](MailSettingsForm& f) { f.events[1].message = "1"; }},
      {mail_ctl::kErrorAddress, [](MailSettingsForm& f) { f.events[2].address = "1"; }},
      {mail_ctl::kErrorMessage, [](MailSettingsForm& f) { f.events[2].message = "1"; }},
  };
  ScriptedMessages messages;
  for (const Fix& fix : order) {
    messages.Clear();
    EXPECT_EQ(CheckMailSettings(form, messages, nullptr), fix.control);
    EXPECT_EQ(messages.shown.size(), 1u);
    fix.apply(form);
  }
  EXPECT_EQ(CheckMailSettings(form, messages, nullptr), 0);
}

TEST(SettingsStore, StoresTheRecordAsTheModuleReadsIt) {
  ProjectModel model;
  EmailSettings& s = model.emailSettings;
  // Old values for the event that the form disables. Storing must clear its flag but leave 77 and
  // 78 in place: the flags are rebuilt from the form, the numbers are not.
  s.eventAddress[1] = 77;
  s.eventMessage[1] = 78;
  s.eventFlags = kEventStopToRun;
  MailSettingsForm form = ValidForm();
  form.userName = std::string(61, 'n') + "xyz";  // 64 characters: passes, 61 are stored
  form.events[0] = {true, "70000", "65541"};
  form.events[1] = {false, "garbage", "garbage"};
  form.events[2] = {true, " 3", "4"};
  form.readInterval = "65535";
  ScriptedMessages messages;

  ASSERT_EQ(AcceptMailSettings(form, model, messages, nullptr), 0);

  EXPECT_TRUE(model.modified);
  EXPECT_EQ(s.useEmail, 1);
  // The cut falls inside the name, not on the closing mark: 61 characters and two quotation marks
  // make 63, and xyz is gone.
  EXPECT_EQ(std::string(s.userName), "\"" + std::string(61, 'n') + "\"");
  EXPECT_STREQ(s.mailAddress, "<ann@example.org>");
  EXPECT_EQ(std::memcmp(s.pop3Server, "\xC0\xA8\x00\x01", 4), 0);
  EXPECT_EQ(std::memcmp(s.smtpServer, "\x0A\x00\x00\x02", 4), 0);
  EXPECT_STREQ(s.userId, "ann");
  EXPECT_STREQ(s.password, "secret");
  EXPECT_EQ(s.readInterval, 65535);
  EXPECT_EQ(s.eventScanTime, 30);
  EXPECT_EQ(s.eventFlags, kEventRunToStop | kEventError);
  // The check lets 70000 pass and storing keeps the low 16 bits: 70000 - 65536 = 4464. In the same
  // way 65541 becomes 5.
  EXPECT_EQ(s.eventAddress[0], 70000 & 0xFFFF);
  EXPECT_EQ(s.eventMessage[0], 5);
  EXPECT_EQ(s.eventAddress[1], 77);  // a disabled event keeps its numbers
  EXPECT_EQ(s.eventMessage[1], 78);
  EXPECT_EQ(s.eventAddress[2], 3);
  EXPECT_EQ(s.eventMessage[2], 4);
}

TEST(SettingsStore, QuotesTheNameByteForByte) {
  EmailSettings s;
  // With the field full of z, the zero byte at index 5 has to come from the store and cannot be
  // left over from initialisation.
  std::memset(s.userName, 'z', sizeof s.userName);
  MailSettingsForm form = ValidForm();
  StoreMailSettings(form, s);
  EXPECT_EQ(std::memcmp(s.userName, "\x22\x41\x6E\x6E\x22\x00", 6), 0);
}

TEST(SettingsStore, RefusedFormStoresNothing) {
  ProjectModel model;
  model.emailSettings.userName[0] = 0;
  MailSettingsForm form = ValidForm();
  form.eventScanTime = "29";
  ScriptedMessages messages;
  EXPECT_EQ(AcceptMailSettings(form, model, messages, nullptr), mail_ctl::kEventScanTime);
  EmailSettings untouched;
  EXPECT_EQ(std::memcmp(&model.emailSettings, &untouched, sizeof untouched), 0);
  EXPECT_FALSE(model.modified);
}

// Stores and loads with no check in between. The marks added around the name and the mail address
// are taken off again, but the 64-character name returns with 61, because the cut made on storing
// cannot be undone.
TEST(SettingsLoad, ShowsWhatWasStored) {
  EmailSettings s;
  MailSettingsForm stored = ValidForm();
  stored.userName = std::string(64, 'n');
  stored.events[1] = {true, "12", "127"};
  StoreMailSettings(stored, s);

  MailSettingsForm f = LoadMailSettings(s);
  EXPECT_TRUE(f.useEmail);
  EXPECT_EQ(f.userName, std::string(61, 'n'));
  EXPECT_EQ(f.mailAddress, "ann@example.org");
  EXPECT_EQ(f.pop3Server, "192.168.0.1");
  EXPECT_EQ(f.smtpServer, "10.0.0.2");
  EXPECT_EQ(f.userId, "ann");
  EXPECT_EQ(f.password, "secret");
  EXPECT_EQ(f.readInterval, "10");
  EXPECT_EQ(f.eventScanTime, "30");
  EXPECT_FALSE(f.events[0].enabled);
  EXPECT_EQ(f.events[0].address, "");  // a disabled event shows empty edits
  EXPECT_EQ(f.events[0].message, "");
  EXPECT_TRUE(f.events[1].enabled);
  EXPECT_EQ(f.events[1].address, "12");
  EXPECT_EQ(f.events[1].message, "127");
}

TEST(SettingsLoad, EmptyAndForeignFieldsLoseNothing) {
  EmailSettings s;  // all zero, as after ClearMailData
  MailSettingsForm f = LoadMailSettings(s);
  EXPECT_EQ(f.userName, "");
  EXPECT_EQ(f.mailAddress, "");
  EXPECT_EQ(f.pop3Server, "0.0.0.0");
  EXPECT_EQ(f.readInterval, "0");
  // A name without its quotation marks can only come from a foreign file.
  std::strcpy(s.userName, "Bob");
  // A load that dropped the first and last character without looking would turn Bob into o and
  // have nothing left of this single letter.
  std::strcpy(s.mailAddress, "b");
  f = LoadMailSettings(s);
  EXPECT_EQ(f.userName, "Bob");
  EXPECT_EQ(f.mailAddress, "b");
}

// --- CheckEventMessages -----------------------------------------------------

MailItem Item(MailItemType type) {
  MailItem i;
  i.type = type;
  i.length = 1;
  return i;
}

struct EventCase {
  const char* what;
  // One bit per event, in the order of messageNumbers: 1 for RUN=>STOP, 2 for STOP=>RUN, 4 for
  // ERROR. The number of an event whose bit is clear is ignored.
  uint8_t flags;
  uint16_t messageNumbers[3];
  bool passes;
  const char* text;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.what; }

class EventMessages : public ::testing::TestWithParam<EventCase> {
 protected:
  // Slot 1: String items only; slot 2: holds an MX item; slot 3: no items; slot 5 empty.
  EventMessages() {
    // This kind and the e-mail switch are both needed, or CheckEventMessages passes without
    // looking at an event.
    model.moduleKind = VORNA;
    model.emailSettings.useEmail = 1;
    model.mailMessages[1].emplace().items = {Item(ITEM_STRING), Item(ITEM_STRING)};
    model.mailMessages[2].emplace().items = {Item(ITEM_STRING), Item(ITEM_MX)};
    // A message without items exists and is usable, unlike slot 5, which holds no message at all.
    model.mailMessages[3].emplace();
    model.mailMessages[127].emplace().items = {Item(ITEM_STRING)};
  }
  ProjectModel model;
};

TEST_P(EventMessages, StopsAtTheFirstUnusableEvent) {
  const EventCase& c = GetParam();
  model.emailSettings.eventFlags = c.flags;
  for (int e = 0; e < 3; ++e) model.emailSettings.eventMessage[e] = c.messageNumbers[e];
  ScriptedMessages messages;
  EXPECT_EQ(CheckEventMessages(model, messages), c.passes);
  if (c.passes) {
    EXPECT_TRUE(messages.shown.empty());
    return;
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, c.text);
  EXPECT_EQ(messages.shown[0].caption, "Orna Editor");
  EXPECT_EQ(messages.shown[0].owner, nullptr);
  EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
}

// The table's text comes first; below it what is wrong and where to put it right.
constexpr const char* kNoSuchMessage005 =
    "Invalid Event Message[RUN=>STOP]\n\nThe event names message 005, which does not exist. Write it in E-Mail > "
    "Messages, or choose another one in E-Mail > Settings.";
constexpr const char* kBeyond128 =
    "Invalid Event Message[STOP=>RUN]\n\nThe event names message 128, but the messages are numbered 0 to 127. "
    "Choose another one in E-Mail > Settings.";
constexpr const char* kBeyond65535 =
    "Invalid Event Message[STOP=>RUN]\n\nThe event names message 65535, but the messages are numbered 0 to 127. "
    "Choose another one in E-Mail > Settings.";
// Items are counted from 1 for the reader: item 2 is the MX item at index 1 of slot 2.
constexpr const char* kMxItem =
    "Invalid Event Message[ERROR]\n\nItem 2 of message 002 is of type MX: the message of an event may hold String "
    "items only. Change the item in E-Mail > Messages, or choose another message in E-Mail > Settings.";
constexpr const char* kMxItemStopToRun =
    "Invalid Event Message[STOP=>RUN]\n\nItem 2 of message 002 is of type MX: the message of an event may hold "
    "String items only. Change the item in E-Mail > Messages, or choose another message in E-Mail > Settings.";

// The row for the first failing event enables all three with messages 1, 2 and 5. Message 1 is
// usable, message 2 holds an MX item and stops the check, and the missing message 5 is not
// reported. In the last row events 0 and 2 have bad numbers, but only STOP=>RUN is enabled.
INSTANTIATE_TEST_SUITE_P(Events, EventMessages,
                         ::testing::Values(EventCase{"no event enabled", 0, {5, 5, 5}, true, ""},
                                           EventCase{"all usable", 7, {1, 3, 127}, true, ""},
                                           EventCase{
                                               "run=>stop names an empty slot", 1, {5, 0, 0}, false, kNoSuchMessage005},
                                           EventCase{"stop=>run beyond 127", 2, {0, 128, 0}, false, kBeyond128},
                                           EventCase{"stop=>run far beyond 127", 2, {0, 65535, 0}, false, kBeyond65535},
                                           EventCase{"error holds an MX item", 4, {0, 0, 2}, false, kMxItem},
                                           EventCase{"first failing event only", 7, {1, 2, 5}, false, kMxItemStopToRun},
                                           EventCase{"disabled events are not looked at", 2, {5, 1, 2}, true, ""}));

// The module sends no mail while e-mail is off: its events cannot stop a write.
TEST_F(EventMessages, NothingIsCheckedWhileEMailIsOff) {
  // All three events are enabled and name the empty slot 5, so only the switch can make the check
  // pass.
  model.emailSettings.useEmail = 0;
  model.emailSettings.eventFlags = 7;
  for (uint16_t& number : model.emailSettings.eventMessage) number = 5;
  ScriptedMessages messages;
  EXPECT_TRUE(CheckEventMessages(model, messages));
  EXPECT_TRUE(messages.shown.empty());
}

TEST(EventMessagesKind, StandardModuleCarriesNoMailSoNothingStopsItsWrite) {
  ProjectModel model;
  model.moduleKind = ORNA;
  model.emailSettings.useEmail = 1;
  model.emailSettings.eventFlags = kEventRunToStop;  // kept from an earlier fast-module file
  ScriptedMessages messages;
  EXPECT_TRUE(CheckEventMessages(model, messages));
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace orna
