#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cstdio>
#include <cstring>

#include "mail/mail_dialogs.h"
#include "mail/mail_messages.h"
#include "mail/mail_settings.h"
#include "mail/message_dialog.h"
#include "mail/message_list_dialog.h"
#include "support/dialog_driver.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::Click;
using testing::Control;
using testing::Lines;
using testing::OnModal;
using testing::ScriptedMessages;
using testing::SelectRows;
using testing::SetEditText;
using testing::Text;

// The type is left at its default, which the editor shows as String. The length counts the
// characters without the terminator.
MailItem StringItem(const char* text, bool lineFeed = false) {
  MailItem i;
  std::snprintf(i.text, sizeof i.text, "%s", text);
  i.length = uint16_t(std::strlen(text));
  i.lineFeed = lineFeed ? 1 : 0;
  return i;
}

// In the item editor: choose the type, fill the fields, press OK.
void FillItem(QDialog* d, int type, const QString& length, const QString& data) {
  Control<QComboBox>(d, mail_ctl::kItemType)->setCurrentIndex(type);
  SetEditText(d, mail_ctl::kItemLength, length);
  SetEditText(d, mail_ctl::kItemData, data);
  Click(d, kOkButtonId);
}

class MessageDialogTest : public testing::DialogTest {
 protected:
  MessageDialogTest() {
    model.moduleKind = VORNA;
    MailMessage& m = model.mailMessages[3].emplace();
    std::snprintf(m.title, sizeof m.title, "%s", "Old");
    MailItem mb;
    mb.type = ITEM_MB;
    mb.length = 20;
    std::snprintf(mb.text, sizeof mb.text, "%s", "20");
    m.items = {StringItem("PLC stopped", true), mb};
  }
  ProjectModel model;
  ScriptedMessages messages;
};

TEST_F(MessageDialogTest, ListShowsTitlesAndEmptySlots) {
  MessageListDialog list(nullptr, model, messages);
  list.show();
  QStringList lines = Lines(&list, mail_ctl::kMessageList);
  ASSERT_EQ(lines.size(), 128);
  EXPECT_EQ(lines[0], "000");
  EXPECT_EQ(lines[3], "003  Old");
  EXPECT_EQ(list.windowTitle(), "E-Mail Message List");
}

TEST_F(MessageDialogTest, ANewItemStartsAsStringWithLineFeedAndTheTypeSwitchesTheFields) {
  MessageDialog editor(nullptr, model, messages, 3);
  editor.show();
  EXPECT_EQ(Lines(&editor, mail_ctl::kItemList), (QStringList{"PLC stopped \u21B5", "MB[20]"}));
  OnModal item(mail_ctl::kItemDialog, [&](QDialog* d) {
    auto* type = Control<QComboBox>(d, mail_ctl::kItemType);
    EXPECT_EQ(type->currentText(), "String");
    EXPECT_EQ(type->count(), 3);
    EXPECT_TRUE(Control<QCheckBox>(d, mail_ctl::kItemLineFeed)->isChecked());
    struct Enabled {
      int type;
      bool length, data;
    };
    for (Enabled e : {Enabled{0, false, true}, Enabled{1, false, false}, Enabled{2, true, false}}) {
      type->setCurrentIndex(e.type);
      EXPECT_EQ(Control(d, mail_ctl::kItemLength)->isEnabled(), e.length) << e.type;
      EXPECT_EQ(Control(d, mail_ctl::kItemData)->isEnabled(), e.data) << e.type;
    }
    Click(d, kCancelButtonId);
  });
  Click(&editor, mail_ctl::kItemAdd);
  EXPECT_TRUE(item.ran());
  EXPECT_EQ(Lines(&editor, mail_ctl::kItemList).size(), 2);
  EXPECT_FALSE(model.modified);
}

TEST_F(MessageDialogTest, ARefusedLengthKeepsTheItemEditorOpen) {
  MessageDialog editor(nullptr, model, messages, 3);
  editor.show();
  OnModal item(mail_ctl::kItemDialog, [&](QDialog* d) {
    FillItem(d, ITEM_MB, "1500", "");
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.FirstLines()[0], "Editing Error : Invalid Length");
    EXPECT_EQ(messages.shown[0].owner, static_cast<void*>(d));
    EXPECT_EQ(d->focusWidget(), Control(d, mail_ctl::kItemLength));
    EXPECT_EQ(Control<QLineEdit>(d, mail_ctl::kItemLength)->selectedText(), "1500");
    FillItem(d, ITEM_MB, "1499", "");
  });
  Click(&editor, mail_ctl::kItemAdd);
  ASSERT_TRUE(item.ran());
  EXPECT_EQ(Lines(&editor, mail_ctl::kItemList).value(2), "MB[1499] \u21B5");  // a new item ends its line
  auto* list = Control<QListWidget>(&editor, mail_ctl::kItemList);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(list->selectedItems().size(), 1);
}

TEST_F(MessageDialogTest, EditReopensAnMbItemAndReplacesItsLine) {
  MessageDialog editor(nullptr, model, messages, 3);
  editor.show();
  SelectRows(&editor, mail_ctl::kItemList, {1});
  OnModal item(mail_ctl::kItemDialog, [&](QDialog* d) {
    EXPECT_EQ(Control<QComboBox>(d, mail_ctl::kItemType)->currentIndex(), ITEM_MB);
    EXPECT_EQ(Text(d, mail_ctl::kItemLength), "20");
    EXPECT_EQ(Text(d, mail_ctl::kItemData), "");
    EXPECT_FALSE(Control<QCheckBox>(d, mail_ctl::kItemLineFeed)->isChecked());
    FillItem(d, ITEM_MX, "", "");
  });
  Click(&editor, mail_ctl::kItemEdit);
  ASSERT_TRUE(item.ran());
  EXPECT_EQ(Lines(&editor, mail_ctl::kItemList), (QStringList{"PLC stopped \u21B5", "MX"}));
  EXPECT_TRUE(model.modified);
}

TEST_F(MessageDialogTest, CancelKeepsTheAddedItemsAndDropsTheNewTitle) {
  MessageListDialog list(nullptr, model, messages);
  list.show();
  SelectRows(&list, mail_ctl::kMessageList, {3});
  OnModal message(mail_ctl::kMessageDialog, [&](QDialog* d) {
    OnModal first(mail_ctl::kItemDialog, [](QDialog* item) { FillItem(item, ITEM_STRING, "", "Line two"); });
    Click(d, mail_ctl::kItemAdd);
    OnModal second(mail_ctl::kItemDialog, [](QDialog* item) { FillItem(item, ITEM_MX, "", ""); });
    Click(d, mail_ctl::kItemAdd);
    EXPECT_TRUE(first.ran() && second.ran());
    SetEditText(d, mail_ctl::kMessageTitle, "New title");
    Click(d, kCancelButtonId);
  });
  Click(&list, mail_ctl::kMessageEdit);
  ASSERT_TRUE(message.ran());
  const MailMessage& m = *model.mailMessages[3];
  EXPECT_STREQ(m.title, "Old");
  ASSERT_EQ(m.items.size(), 4u);
  EXPECT_STREQ(m.items[2].text, "Line two");
  EXPECT_EQ(m.items[3].type, ITEM_MX);
  EXPECT_EQ(Lines(&list, mail_ctl::kMessageList).value(3), "003  Old");
}

TEST_F(MessageDialogTest, OkNeedsATitleAndThenUpdatesTheListLine) {
  MessageListDialog list(nullptr, model, messages);
  list.show();
  SelectRows(&list, mail_ctl::kMessageList, {8});
  OnModal message(mail_ctl::kMessageDialog, [&](QDialog* d) {
    EXPECT_EQ(Text(d, mail_ctl::kMessageTitle), "");
    EXPECT_TRUE(Lines(d, mail_ctl::kItemList).isEmpty());
    OnModal item(mail_ctl::kItemDialog, [](QDialog* i) { FillItem(i, ITEM_STRING, "", "Hello"); });
    Click(d, mail_ctl::kItemAdd);
    Click(d, kOkButtonId);
    EXPECT_TRUE(d->isVisible());  // no title: no message, the editor stays
    EXPECT_TRUE(messages.shown.empty());
    SetEditText(d, mail_ctl::kMessageTitle, "Greeting");
    Click(d, kOkButtonId);
  });
  Click(&list, mail_ctl::kMessageEdit);
  ASSERT_TRUE(message.ran());
  EXPECT_EQ(Lines(&list, mail_ctl::kMessageList).value(8), "008  Greeting");
  EXPECT_EQ(Control<QListWidget>(&list, mail_ctl::kMessageList)->currentRow(), 8);
  ASSERT_TRUE(model.mailMessages[8].has_value());
  EXPECT_EQ(model.mailMessages[8]->items.size(), 1u);
}

TEST_F(MessageDialogTest, CancelOnAnEmptySlotLeavesItEmpty) {
  MessageListDialog list(nullptr, model, messages);
  list.show();
  for (bool addItem : {false, true}) {
    SelectRows(&list, mail_ctl::kMessageList, {9});
    OnModal message(mail_ctl::kMessageDialog, [&](QDialog* d) {
      OnModal item(mail_ctl::kItemDialog, [](QDialog* i) { FillItem(i, ITEM_STRING, "", "Hello"); });
      if (addItem) Click(d, mail_ctl::kItemAdd);
      Click(d, kCancelButtonId);
    });
    Click(&list, mail_ctl::kMessageEdit);
    ASSERT_TRUE(message.ran());
    EXPECT_FALSE(model.mailMessages[9].has_value()) << addItem;
    EXPECT_EQ(Lines(&list, mail_ctl::kMessageList).value(9), "009");
  }
}

TEST_F(MessageDialogTest, A129thItemIsRefusedBeforeTheItemEditorOpens) {
  model.mailMessages[3]->items.assign(kMaxItems, StringItem("x"));
  MessageDialog editor(nullptr, model, messages, 3);
  editor.show();
  OnModal item(mail_ctl::kItemDialog, [](QDialog* d) { Click(d, kCancelButtonId); });
  Click(&editor, mail_ctl::kItemAdd);
  EXPECT_FALSE(item.ran());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, LoadString(str::kMessageItemsFull));
  EXPECT_EQ(messages.shown[0].caption, "Orna Editor");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
}

TEST_F(MessageDialogTest, DeleteItemsThenCancelKeepsTheDeletion) {
  MessageDialog editor(nullptr, model, messages, 3);
  editor.show();
  SelectRows(&editor, mail_ctl::kItemList, {0});
  Click(&editor, mail_ctl::kItemDelete);
  EXPECT_EQ(Lines(&editor, mail_ctl::kItemList), (QStringList{"MB[20]"}));
  EXPECT_TRUE(model.modified);
  Click(&editor, kCancelButtonId);
  ASSERT_EQ(model.mailMessages[3]->items.size(), 1u);
  EXPECT_EQ(model.mailMessages[3]->items[0].type, ITEM_MB);
}

TEST_F(MessageDialogTest, DeletingAMessageEmptiesItsSlotAndItsEventThenFails) {
  model.emailSettings.useEmail = 1;
  model.emailSettings.eventFlags = kEventError;
  model.emailSettings.eventMessage[2] = 3;
  model.mailMessages[3]->items.pop_back();  // String items only
  ASSERT_TRUE(CheckEventMessages(model, messages));
  OnModal list(mail_ctl::kMessageListDialog, [](QDialog* d) {
    SelectRows(d, mail_ctl::kMessageList, {3});
    Click(d, mail_ctl::kMessageDelete);
    EXPECT_EQ(Lines(d, mail_ctl::kMessageList).value(3), "003");
    Click(d, kCancelButtonId);
  });
  EXPECT_TRUE(OpenMessageList(nullptr, model, messages));
  EXPECT_FALSE(model.mailMessages[3].has_value());
  EXPECT_FALSE(CheckEventMessages(model, messages));
  EXPECT_EQ(messages.shown.back().text.substr(0, 30), "Invalid Event Message[ERROR]\n\n");
}

}  // namespace
}  // namespace orna
