/*
 * Checks the text lines for address entries, group members, messages and items, and the mail
 * report built from them. The tests fill a small model, largely through the storing functions, and
 * compare the formatted result. The report tests share a fixture with settings, address book
 * entries and one message, since the report draws on all three.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mail/address_book.h"
#include "mail/mail_settings.h"
#include "mail/mail_text.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

// Length and text are given separately because an MB item carries its number in both, while for a
// String item the length counts characters.
MailItem Item(MailItemType type, uint16_t length, const char* text, bool lineFeed) {
  MailItem i;
  i.type = type;
  i.length = length;
  std::snprintf(i.text, sizeof i.text, "%s", text);
  i.lineFeed = lineFeed ? 1 : 0;
  return i;
}

TEST(MailText, AddressLines) {
  ProjectModel m;
  ASSERT_TRUE(StoreUser({"Ann", "ann@example.org"}, m, 7));
  testing::ScriptedMessages messages;
  // There is no user 8, yet the group is accepted: a member need not be in the book.
  ASSERT_EQ(StoreGroup({"team", {7, 8}}, m, 12, messages, nullptr), 0);
  EXPECT_EQ(FormatAddressLine(0, m.addressBook[0]), "000");
  EXPECT_EQ(FormatAddressLine(7, m.addressBook[7]), "007  USR  \"Ann\"  <ann@example.org>");
  EXPECT_EQ(FormatAddressLine(12, m.addressBook[12]), "012  GRP  team");
  EXPECT_EQ(FormatAddressLine(127, m.addressBook[127]), "127");
}

TEST(MailText, MemberLinesShowLostUsersAsQuestionMarks) {
  ProjectModel m;
  ASSERT_TRUE(StoreUser({"Ann", "a@b"}, m, 7));
  EXPECT_EQ(FormatMemberLine(m, 7), "007  \"Ann\"");
  EXPECT_EQ(FormatMemberLine(m, 8), "008  ?????");
  EXPECT_EQ(FormatMemberLine(m, 200), "200  ?????");  // a member byte beyond the book
  DeleteAddressEntries(m, {7});
  EXPECT_EQ(FormatMemberLine(m, 7), "007  ?????");
}

TEST(MailText, MessageLines) {
  std::optional<MailMessage> message;
  EXPECT_EQ(FormatMessageLine(3, message), "003");
  std::snprintf(message.emplace().title, kMessageTitleSize, "%s", "PLC alarm");
  EXPECT_EQ(FormatMessageLine(3, message), "003  PLC alarm");
}

TEST(MailText, ItemLines) {
  struct Case {
    MailItem item;
    const char* line;
  };
  // A line feed adds a space and the byte 14 hex, also after an item without text. The FFFF case
  // expects capitals although its text is in lower case.
  const Case cases[] = {
      {Item(ITEM_STRING, 5, "Hello", false), "Hello"},
      {Item(ITEM_STRING, 5, "Hello", true), "Hello \x14"},
      {Item(ITEM_MX, 1, "", true), "MX \x14"},
      {Item(ITEM_MB, 20, "20", false), "MB[20]"},
      {Item(ITEM_MB, 0xFFFF, "ffff", false), "MB[FFFF]"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatItemLine(c.item), c.line);
}

class MailInfo : public ::testing::Test {
 protected:
  MailInfo() {
    model.moduleKind = VORNA;
    MailSettingsForm f;
    f.useEmail = true;
    f.userName = "Plant";
    f.mailAddress = "plant@example.org";
    f.pop3Server = "10.0.0.1";
    f.smtpServer = "10.0.0.2";
    f.userId = "plant";
    f.password = "TopSecret42";
    f.readInterval = "5";
    f.eventScanTime = "60";
    f.events[2] = {true, "12", "3"};
    StoreMailSettings(f, model.emailSettings);
    StoreUser({"Ann", "ann@example.org"}, model, 7);
    testing::ScriptedMessages messages;
    // Entry 9 holds no user, so the report must show this member as question marks.
    StoreGroup({"team", {7, 9}}, model, 12, messages, nullptr);
    MailMessage& msg = model.mailMessages[3].emplace();
    std::snprintf(msg.title, sizeof msg.title, "%s", "PLC error");
    msg.items = {Item(ITEM_STRING, 9, "Check PLC", true), Item(ITEM_MB, 20, "20", false)};
  }
  ProjectModel model;
};

TEST_F(MailInfo, ListsSettingsEntriesAndMessagesButNeverThePassword) {
  std::string info = FormatMailInfo(model);
  EXPECT_EQ(info.find("TopSecret42"), std::string::npos);
  for (const char* part : {"\"Plant\"", "<plant@example.org>", "10.0.0.1", "10.0.0.2", "plant", "5 min", "60 sec",
                           "007  USR  \"Ann\"  <ann@example.org>", "012  GRP  team", "007  \"Ann\"", "009  ?????",
                           "003  PLC error", "Check PLC \x14", "MB[20]", "Message 3"})
    EXPECT_NE(info.find(part), std::string::npos) << part << "\n" << info;
  // Only occupied entries and slots are listed.
  EXPECT_EQ(info.find("\n  000\n"), std::string::npos);
  // An indented number alone on its line would be an empty slot. The line breaks at both ends keep
  // a 004 inside other text from matching.
  EXPECT_EQ(info.find("\n  004\n"), std::string::npos);
}

TEST_F(MailInfo, AStandardModuleProjectHasNone) {
  // The fixture's data stays in the model, so the empty result comes from the module kind alone.
  model.moduleKind = ORNA;
  EXPECT_EQ(FormatMailInfo(model), "");
}

}  // namespace
}  // namespace orna
