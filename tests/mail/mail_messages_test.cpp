#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mail/mail_messages.h"
#include "mail/mail_settings.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ScriptedMessages;

// The length is taken from the whole argument while the copy is limited to the text array, so the
// two agree only for texts that fit.
MailItem StringItem(const char* text) {
  MailItem i;
  i.type = ITEM_STRING;
  std::snprintf(i.text, sizeof i.text, "%s", text);
  i.length = uint16_t(std::string(text).size());
  return i;
}

// Length and data are strings because the form holds them as typed; StoreItem does the checking
// and converting.
ItemForm Form(int type, std::string length, std::string data, bool lineFeed = false) {
  ItemForm f;
  f.type = type;
  f.length = std::move(length);
  f.data = std::move(data);
  f.lineFeed = lineFeed;
  return f;
}

// Fills the slot directly, without the store functions, so the modified flag is still clear when a
// test starts.
ProjectModel WithMessage(int slot, const char* title, std::vector<MailItem> items) {
  ProjectModel m;
  MailMessage& msg = m.mailMessages[slot].emplace();
  std::snprintf(msg.title, sizeof msg.title, "%s", title);
  msg.items = std::move(items);
  return m;
}

ItemStoreResult Add(ProjectModel& m, MessageEditor& e, const ItemForm& f, ScriptedMessages& messages) {
  return StoreItem(f, m, e, ADD_MAIL_ITEM, -1, messages, nullptr);
}

// --- StoreItem rules ----------------------------------------------------------

struct ItemCase {
  const char* what;
  ItemForm form;
  int textId;  // 0: stored
  // Expected stored length: the character count for a string, 1 for ITEM_MX, the number typed for
  // ITEM_MB. Refused cases don't use it.
  uint16_t length;
  const char* text;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.what; }

class ItemRules : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemRules, StoreOrRefuse) {
  const ItemCase& c = GetParam();
  ProjectModel m;
  MessageEditor e;
  ScriptedMessages messages;
  ItemStoreResult r = Add(m, e, c.form, messages);
  if (c.textId != 0) {
    EXPECT_EQ(r.row, -1);
    EXPECT_EQ(r.focusControl, c.textId == str::kInvalidItemData ? mail_ctl::kItemData : mail_ctl::kItemLength);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, c.textId);
    EXPECT_EQ(messages.shown[0].captionId, str::kOrnaEditor);
    EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
    EXPECT_TRUE(e.lines.empty());
    EXPECT_FALSE(m.modified);
    return;
  }
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(r.row, 0);
  ASSERT_EQ(e.lines.size(), 1u);
  EXPECT_EQ(e.lines[0].type, c.form.type);
  EXPECT_EQ(e.lines[0].length, c.length);
  EXPECT_STREQ(e.lines[0].text, c.text);
  EXPECT_EQ(e.lines[0].lineFeed, c.form.lineFeed ? 1 : 0);
  EXPECT_TRUE(m.modified);
}

// These two stay at namespace scope because a case keeps only the pointer from k80.c_str(), which
// must remain valid while the tests run.
const std::string k100(100, 'd');
const std::string k80(80, 'd');

INSTANTIATE_TEST_SUITE_P(
    Items, ItemRules,
    ::testing::Values(ItemCase{"string", Form(ITEM_STRING, "", "Hello", true), 0, 5, "Hello"},
                      ItemCase{"string empty", Form(ITEM_STRING, "7", ""), str::kInvalidItemData, 0, ""},
                      ItemCase{"string cut to 80", Form(ITEM_STRING, "", k100), 0, 80, k80.c_str()},
                      ItemCase{"mx ignores both fields", Form(ITEM_MX, "12", "abc", true), 0, 1, ""},
                      ItemCase{"mb 1", Form(ITEM_MB, "1", "ignored"), 0, 1, "1"},
                      ItemCase{"mb 1499 blank-led", Form(ITEM_MB, "  1499", ""), 0, 1499, "  1499"},
                      ItemCase{"mb FFFF", Form(ITEM_MB, "FFFF", ""), 0, 0xFFFF, "FFFF"},
                      ItemCase{"mb ffff", Form(ITEM_MB, "ffff", ""), 0, 0xFFFF, "ffff"},
                      ItemCase{"mb 0", Form(ITEM_MB, "0", ""), str::kInvalidItemLength, 0, ""},
                      ItemCase{"mb 1500", Form(ITEM_MB, "1500", ""), str::kInvalidItemLength, 0, ""},
                      ItemCase{"mb digits and letter", Form(ITEM_MB, "12a", ""), str::kInvalidItemLength, 0, ""},
                      ItemCase{"mb empty", Form(ITEM_MB, "", ""), str::kInvalidItemLength, 0, ""},
                      ItemCase{"mb mixed case FFFF", Form(ITEM_MB, "FfFF", ""), str::kInvalidItemLength, 0, ""},
                      ItemCase{"mb hex", Form(ITEM_MB, "0x10", ""), str::kInvalidItemLength, 0, ""}));

TEST(ItemEditor, EditChangesTheCaretItemInPlace) {
  ProjectModel m;
  MessageEditor e;
  e.lines = {StringItem("first"), StringItem("a longer second text"), StringItem("third")};
  ScriptedMessages messages;
  ItemStoreResult r = StoreItem(Form(ITEM_MB, "20", "", true), m, e, EDIT_MAIL_ITEM, 1, messages, nullptr);
  ASSERT_EQ(r.row, 1);
  ASSERT_EQ(e.lines.size(), 3u);
  EXPECT_EQ(e.lines[1].type, ITEM_MB);
  EXPECT_EQ(e.lines[1].length, 20);
  EXPECT_STREQ(e.lines[1].text, "20");
  EXPECT_EQ(e.lines[1].text[5], 0);  // nothing of the old text is left behind
  EXPECT_EQ(e.lines[1].lineFeed, 1);
  EXPECT_STREQ(e.lines[0].text, "first");
  EXPECT_STREQ(e.lines[2].text, "third");
}

TEST(ItemEditor, AddAppendsAtTheEnd) {
  ProjectModel m;
  MessageEditor e;
  e.lines = {StringItem("first")};
  ScriptedMessages messages;
  // The returned row is the index of the new item, here 1 behind the one already present.
  EXPECT_EQ(Add(m, e, Form(ITEM_MX, "", ""), messages).row, 1);
  EXPECT_EQ(e.lines[1].type, ITEM_MX);
}

TEST(ItemEditor, A129thItemIsRefusedWithItsOwnMessage) {
  ProjectModel m;
  MessageEditor e;
  e.lines.assign(kMaxItems, StringItem("x"));
  ScriptedMessages messages;
  int window = 0;  // stands for the dialog: the logic only passes it on
  const Owner owner = reinterpret_cast<Owner>(&window);
  EXPECT_FALSE(CanAddItem(e, messages, owner));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, LoadString(str::kMessageItemsFull));
  EXPECT_EQ(messages.shown[0].caption, "Orna Editor");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
  EXPECT_EQ(messages.shown[0].owner, owner);

  messages.Clear();
  EXPECT_EQ(Add(m, e, Form(ITEM_MX, "", ""), messages).row, -1);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(e.lines.size(), size_t(kMaxItems));

  e.lines.pop_back();
  messages.Clear();
  EXPECT_TRUE(CanAddItem(e, messages, nullptr));
  EXPECT_EQ(Add(m, e, Form(ITEM_MX, "", ""), messages).row, kMaxItems - 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(ItemEditor, OpensWithTheStoredValues) {
  // A new item starts as a string with the line feed on, while a loaded item shows its stored
  // flag.
  ItemForm fresh = NewItemForm();
  EXPECT_EQ(fresh.type, ITEM_STRING);
  EXPECT_TRUE(fresh.lineFeed);
  EXPECT_EQ(fresh.length, "");
  EXPECT_EQ(fresh.data, "");

  MailItem mb;
  mb.type = ITEM_MB;
  mb.length = 20;
  std::snprintf(mb.text, sizeof mb.text, "%s", "20");
  ItemForm f = LoadItemForm(mb);
  EXPECT_EQ(f.type, ITEM_MB);
  EXPECT_EQ(f.length, "20");
  EXPECT_EQ(f.data, "");  // Data shows text for String items only
  EXPECT_FALSE(f.lineFeed);

  mb.length = 0xFFFF;  // reopens as it was typed, so that OK accepts it again
  EXPECT_EQ(LoadItemForm(mb).length, "FFFF");

  MailItem s = StringItem("Hi");
  s.lineFeed = 1;
  f = LoadItemForm(s);
  EXPECT_EQ(f.type, ITEM_STRING);
  EXPECT_EQ(f.data, "Hi");
  // The length of a string is filled in for display, although the field is disabled for that type.
  EXPECT_EQ(f.length, "2");
  EXPECT_TRUE(f.lineFeed);
}

// Each type enables at most one field: data for a string, length for ITEM_MB, neither for ITEM_MX.
TEST(ItemEditor, EnablesTheFieldsOfTheType) {
  EXPECT_TRUE(EnabledItemFields(ITEM_STRING).data);
  EXPECT_FALSE(EnabledItemFields(ITEM_STRING).length);
  EXPECT_FALSE(EnabledItemFields(ITEM_MX).data);
  EXPECT_FALSE(EnabledItemFields(ITEM_MX).length);
  EXPECT_FALSE(EnabledItemFields(ITEM_MB).data);
  EXPECT_TRUE(EnabledItemFields(ITEM_MB).length);
}

// --- StoreMessage -------------------------------------------------------------

TEST(MessageEditor, CancelKeepsItemChangesAndDropsTheTitle) {
  ProjectModel m = WithMessage(4, "Old", {StringItem("one")});
  MessageEditor e = OpenMessageEditor(m, 4);
  EXPECT_EQ(e.title, "Old");
  ScriptedMessages messages;
  ASSERT_EQ(Add(m, e, Form(ITEM_STRING, "", "two"), messages).row, 1);
  ASSERT_EQ(Add(m, e, Form(ITEM_MX, "", ""), messages).row, 2);
  ASSERT_EQ(StoreItem(Form(ITEM_STRING, "", "ONE"), m, e, EDIT_MAIL_ITEM, 0, messages, nullptr).row, 0);
  e.title = "New";

  ASSERT_EQ(StoreMessage(m, e, false), 0);

  const MailMessage& msg = *m.mailMessages[4];
  EXPECT_STREQ(msg.title, "Old");
  ASSERT_EQ(msg.items.size(), 3u);
  EXPECT_STREQ(msg.items[0].text, "ONE");
  EXPECT_STREQ(msg.items[1].text, "two");
  EXPECT_EQ(msg.items[2].type, ITEM_MX);
}

TEST(MessageEditor, OkStoresTitleAndItems) {
  ProjectModel m = WithMessage(4, "Old", {StringItem("one"), StringItem("two")});
  MessageEditor e = OpenMessageEditor(m, 4);
  // The title is cut to 79 of its 100 characters when stored.
  e.title = std::string(100, 't');
  // The stored items are replaced by the editor's lines, so a line removed here disappears from
  // the message too.
  e.lines.erase(e.lines.begin());
  ASSERT_EQ(AcceptMessage(m, e), 0);
  EXPECT_TRUE(m.modified);
  const MailMessage& msg = *m.mailMessages[4];
  EXPECT_EQ(std::string(msg.title), std::string(79, 't'));
  ASSERT_EQ(msg.items.size(), 1u);
  EXPECT_STREQ(msg.items[0].text, "two");
}

struct EmptySlotCase {
  const char* what;
  // True stands for leaving with OK, false for Cancel.
  bool withTitle;
  const char* title;
  int lines;
  int result;
  bool occupied;  // whether the slot holds a message afterwards
};

void PrintTo(const EmptySlotCase& c, std::ostream* os) { *os << c.what; }

class EmptySlot : public ::testing::TestWithParam<EmptySlotCase> {};

// Slot 9 of a fresh model is empty, so these cases show when a store may create a message.
TEST_P(EmptySlot, StoreMessage) {
  const EmptySlotCase& c = GetParam();
  ProjectModel m;
  MessageEditor e = OpenMessageEditor(m, 9);
  e.title = c.title;
  e.lines.assign(size_t(c.lines), StringItem("x"));
  EXPECT_EQ(StoreMessage(m, e, c.withTitle), c.result);
  // Has to be an ASSERT: the lines below dereference the slot, which is only valid if it holds a
  // message.
  ASSERT_EQ(m.mailMessages[9].has_value(), c.occupied);
  if (c.occupied) {
    EXPECT_STREQ(m.mailMessages[9]->title, c.title);
    EXPECT_EQ(m.mailMessages[9]->items.size(), size_t(c.lines));
  }
}

// OK needs a title but no items, and returns -1 without one. Cancel returns 0 and never fills an
// empty slot, so its two lines are lost, unlike Cancel on an existing message.
INSTANTIATE_TEST_SUITE_P(Cases, EmptySlot,
                         ::testing::Values(EmptySlotCase{"ok with title and items", true, "T", 2, 0, true},
                                           EmptySlotCase{"ok with title, no items", true, "T", 0, 0, true},
                                           EmptySlotCase{"ok without title", true, "", 2, -1, false},
                                           EmptySlotCase{"cancel with items", false, "T", 2, 0, false},
                                           EmptySlotCase{"cancel without items", false, "", 0, 0, false}));

TEST(MessageEditor, AnEmptyTitleKeepsAnExistingMessageAsItWas) {
  ProjectModel m = WithMessage(4, "Old", {StringItem("one")});
  MessageEditor e = OpenMessageEditor(m, 4);
  // Title and lines are both emptied, so a store that wrote the items before checking the title
  // would lose "one".
  e.title = "";
  e.lines.clear();
  EXPECT_EQ(AcceptMessage(m, e), -1);
  EXPECT_FALSE(m.modified);
  EXPECT_STREQ(m.mailMessages[4]->title, "Old");
  EXPECT_EQ(m.mailMessages[4]->items.size(), 1u);
}

TEST(MessageEditor, ItemsBeyond128FromAForeignFileAreNotCut) {
  // 130 is above the limit for adding; opening and storing must pass the items through uncut.
  ProjectModel m = WithMessage(4, "Big", std::vector<MailItem>(130, StringItem("x")));
  ASSERT_EQ(StoreMessage(m, OpenMessageEditor(m, 4), false), 0);
  EXPECT_EQ(m.mailMessages[4]->items.size(), 130u);
}

TEST(MessageEditor, DeleteItemsMarksModifiedAndRemovesTheRows) {
  ProjectModel m;
  MessageEditor e;
  e.lines = {StringItem("a"), StringItem("b"), StringItem("c"), StringItem("d")};
  // Both rows count from the list before the call: 3 is "d" and 1 is "b".
  DeleteItems(m, e, {3, 1});
  EXPECT_TRUE(m.modified);
  ASSERT_EQ(e.lines.size(), 2u);
  EXPECT_STREQ(e.lines[0].text, "a");
  EXPECT_STREQ(e.lines[1].text, "c");

  m.modified = false;
  // An empty selection removes nothing but still marks the project as modified.
  DeleteItems(m, e, {});
  EXPECT_TRUE(m.modified);
  EXPECT_EQ(e.lines.size(), 2u);
}

TEST(MessageList, DeleteEmptiesTheSlotsAndAnEventNamingOneFails) {
  ProjectModel m = WithMessage(5, "Alarm", {StringItem("PLC stopped")});
  m.moduleKind = VORNA;
  // A message with neither title nor items still occupies its slot, and the delete must empty that
  // one as well.
  m.mailMessages[6].emplace();
  m.emailSettings.useEmail = 1;
  m.emailSettings.eventFlags = kEventRunToStop;
  m.emailSettings.eventMessage[0] = 5;
  ScriptedMessages messages;
  // Has to pass first, so that the failure further down can only come from the deleted message.
  ASSERT_TRUE(CheckEventMessages(m, messages));

  // A message is deleted even while an event names it; the gap comes to light in
  // CheckEventMessages.
  DeleteMessages(m, {6, 5});
  EXPECT_TRUE(m.modified);
  EXPECT_FALSE(m.mailMessages[5].has_value());
  EXPECT_FALSE(m.mailMessages[6].has_value());
  EXPECT_FALSE(CheckEventMessages(m, messages));

  m.modified = false;
  DeleteMessages(m, {});
  EXPECT_TRUE(m.modified);
}

}  // namespace
}  // namespace orna
