#include <QListWidget>

#include "mail/address_book.h"
#include "mail/address_book_dialog.h"
#include "mail/mail_dialogs.h"
#include "support/dialog_driver.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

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

class AddressBookDialogTest : public testing::DialogTest {
 protected:
  AddressBookDialogTest() {
    model.moduleKind = VORNA;
    StoreUser({"Ann", "ann@example.org"}, model, 1);
    StoreUser({"Bob", "bob@example.org"}, model, 2);
    StoreUser({"Cy", "cy@example.org"}, model, 4);
    StoreGroup({"team", {1, 3}}, model, 10, messages, nullptr);  // 3 is no user
    model.modified = false;
    dialog = std::make_unique<AddressBookDialog>(nullptr, model, messages);
    dialog->show();
  }
  QString Line(int entry) { return Lines(dialog.get(), mail_ctl::kAddressList).value(entry); }
  int Caret() { return Control<QListWidget>(dialog.get(), mail_ctl::kAddressList)->currentRow(); }

  ProjectModel model;
  ScriptedMessages messages;
  // Declared last so that it is destroyed first, while the model and messages it was built on
  // still exist.
  std::unique_ptr<AddressBookDialog> dialog;
};

TEST_F(AddressBookDialogTest, ListsAllEntriesWithTheirLineTexts) {
  QStringList lines = Lines(dialog.get(), mail_ctl::kAddressList);
  ASSERT_EQ(lines.size(), 128);
  EXPECT_EQ(lines[0], "000");
  EXPECT_EQ(lines[1], "001  USR  \"Ann\"  <ann@example.org>");
  EXPECT_EQ(lines[10], "010  GRP  team");
  EXPECT_EQ(lines[127], "127");
  EXPECT_EQ(dialog->windowTitle(), "Address Book");
  // The caret starts on the first line with nothing selected, so "Edit" works at once.
  EXPECT_EQ(Caret(), 0);
  EXPECT_TRUE(Control<QListWidget>(dialog.get(), mail_ctl::kAddressList)->selectedItems().isEmpty());
}

TEST_F(AddressBookDialogTest, EditMakesAnEmptyEntryAUserOnlyWhenBothFieldsAreFilled) {
  SelectRows(dialog.get(), mail_ctl::kAddressList, {7});
  bool stayedOpen = false;
  OnModal editor(mail_ctl::kUserDialog, [&](QDialog* d) {
    EXPECT_EQ(Text(d, mail_ctl::kUserNameEdit), "");
    EXPECT_EQ(Text(d, mail_ctl::kUserAddress), "");
    SetEditText(d, mail_ctl::kUserNameEdit, QString(70, 'n'));
    Click(d, kOkButtonId);  // no address yet: nothing happens
    stayedOpen = d->isVisible();
    SetEditText(d, mail_ctl::kUserAddress, "new@example.org");
    Click(d, kOkButtonId);
  });
  Click(dialog.get(), mail_ctl::kAddressEdit);
  ASSERT_TRUE(editor.ran());
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Line(7), "007  USR  \"" + QString(61, 'n') + "\"  <new@example.org>");
  EXPECT_EQ(Caret(), 7);
  EXPECT_TRUE(model.modified);
}

TEST_F(AddressBookDialogTest, EditOnAUserShowsItAndCancelKeepsIt) {
  SelectRows(dialog.get(), mail_ctl::kAddressList, {2});
  OnModal editor(mail_ctl::kUserDialog, [&](QDialog* d) {
    EXPECT_EQ(Text(d, mail_ctl::kUserNameEdit), "Bob");
    EXPECT_EQ(Text(d, mail_ctl::kUserAddress), "bob@example.org");
    SetEditText(d, mail_ctl::kUserNameEdit, "Robert");
    Click(d, kCancelButtonId);
  });
  Click(dialog.get(), mail_ctl::kAddressEdit);
  ASSERT_TRUE(editor.ran());
  EXPECT_STREQ(model.addressBook[2].name, "\"Bob\"");
  EXPECT_FALSE(model.modified);
}

TEST_F(AddressBookDialogTest, GroupOnAUserDoesNothing) {
  SelectRows(dialog.get(), mail_ctl::kAddressList, {1});
  OnModal editor(mail_ctl::kGroupDialog, [](QDialog* d) { Click(d, kCancelButtonId); });
  Click(dialog.get(), mail_ctl::kAddressGroup);
  EXPECT_FALSE(editor.ran());
  EXPECT_EQ(model.addressBook[1].kind, ADDRESS_USER);
}

TEST_F(AddressBookDialogTest, GroupEditorListsUsersAndLostMembers) {
  SelectRows(dialog.get(), mail_ctl::kAddressList, {10});
  OnModal editor(mail_ctl::kGroupDialog, [&](QDialog* d) {
    EXPECT_EQ(Text(d, mail_ctl::kGroupName), "team");
    EXPECT_EQ(Lines(d, mail_ctl::kGroupUsers), (QStringList{"001  \"Ann\"", "002  \"Bob\"", "004  \"Cy\""}));
    EXPECT_EQ(Lines(d, mail_ctl::kGroupMembers), (QStringList{"001  \"Ann\"", "003  ?????"}));
    SelectRows(d, mail_ctl::kGroupUsers, {1, 2});
    Click(d, mail_ctl::kGroupSelect);
    SelectRows(d, mail_ctl::kGroupMembers, {0});
    Click(d, mail_ctl::kGroupRemove);
    EXPECT_EQ(Lines(d, mail_ctl::kGroupMembers), (QStringList{"003  ?????", "002  \"Bob\"", "004  \"Cy\""}));
    Click(d, kOkButtonId);
  });
  Click(dialog.get(), mail_ctl::kAddressEdit);  // "Edit" on a group opens the group editor
  ASSERT_TRUE(editor.ran());
  const AddressEntry& a = model.addressBook[10];
  EXPECT_EQ(a.memberCount, 3);
  EXPECT_EQ(a.addressOrMembers[0], 3);  // the lost member keeps its number
  EXPECT_EQ(a.addressOrMembers[1], 2);
  EXPECT_EQ(a.addressOrMembers[2], 4);
  EXPECT_TRUE(model.modified);
}

TEST_F(AddressBookDialogTest, SelectStopsAt64Members) {
  for (int k = 20; k < 30; ++k) StoreUser({"u", "u@x"}, model, k);
  StoreGroup({"big", std::vector<int>(60, 1)}, model, 11, messages, nullptr);
  dialog = std::make_unique<AddressBookDialog>(nullptr, model, messages);
  dialog->show();
  SelectRows(dialog.get(), mail_ctl::kAddressList, {11});
  OnModal editor(mail_ctl::kGroupDialog, [&](QDialog* d) {
    SelectRows(d, mail_ctl::kGroupUsers, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // entries 20..29
    Click(d, mail_ctl::kGroupSelect);
    QStringList members = Lines(d, mail_ctl::kGroupMembers);
    EXPECT_EQ(members.size(), 64);
    EXPECT_EQ(members.mid(60), (QStringList{"020  \"u\"", "021  \"u\"", "022  \"u\"", "023  \"u\""}));
    Click(d, mail_ctl::kGroupSelect);
    EXPECT_EQ(Lines(d, mail_ctl::kGroupMembers).size(), 64);
    Click(d, kCancelButtonId);
  });
  Click(dialog.get(), mail_ctl::kAddressGroup);
  EXPECT_TRUE(editor.ran());
}

TEST_F(AddressBookDialogTest, GroupEditorRefusesAnEmptyNameAndCancelStoresNothing) {
  SelectRows(dialog.get(), mail_ctl::kAddressList, {20});
  OnModal editor(mail_ctl::kGroupDialog, [&](QDialog* d) {
    EXPECT_EQ(Text(d, mail_ctl::kGroupName), "");
    EXPECT_TRUE(Lines(d, mail_ctl::kGroupMembers).isEmpty());
    SelectRows(d, mail_ctl::kGroupUsers, {0});
    Click(d, mail_ctl::kGroupSelect);
    Click(d, kOkButtonId);
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, str::kInvalidMailGroupName);
    EXPECT_EQ(messages.shown[0].owner, static_cast<void*>(d));
    EXPECT_EQ(d->focusWidget(), Control(d, mail_ctl::kGroupName));
    SetEditText(d, mail_ctl::kGroupName, "crew");
    Click(d, kCancelButtonId);
  });
  Click(dialog.get(), mail_ctl::kAddressGroup);
  ASSERT_TRUE(editor.ran());
  EXPECT_EQ(model.addressBook[20].kind, ADDRESS_EMPTY);
  EXPECT_EQ(Line(20), "020");
  EXPECT_FALSE(model.modified);
}

TEST_F(AddressBookDialogTest, DeleteEmptiesTheSelectedLinesAndAGroupReopensEmpty) {
  SelectRows(dialog.get(), mail_ctl::kAddressList, {10, 2});
  Click(dialog.get(), mail_ctl::kAddressDelete);
  EXPECT_EQ(Line(2), "002");
  EXPECT_EQ(Line(10), "010");
  EXPECT_EQ(Line(1), "001  USR  \"Ann\"  <ann@example.org>");
  EXPECT_TRUE(model.modified);
  EXPECT_STREQ(model.addressBook[10].name, "team");  // still stored

  SelectRows(dialog.get(), mail_ctl::kAddressList, {10});
  OnModal editor(mail_ctl::kGroupDialog, [&](QDialog* d) {
    EXPECT_EQ(Text(d, mail_ctl::kGroupName), "");
    EXPECT_TRUE(Lines(d, mail_ctl::kGroupMembers).isEmpty());
    Click(d, kCancelButtonId);
  });
  Click(dialog.get(), mail_ctl::kAddressGroup);
  EXPECT_TRUE(editor.ran());
}

TEST_F(AddressBookDialogTest, DeleteWithNothingSelectedStillMarksModified) {
  Control<QListWidget>(dialog.get(), mail_ctl::kAddressList)->clearSelection();
  Click(dialog.get(), mail_ctl::kAddressDelete);
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(model.addressBook[1].kind, ADDRESS_USER);
}

TEST_F(AddressBookDialogTest, EntryPointReportsAChange) {
  dialog.reset();
  OnModal book(mail_ctl::kAddressBookDialog, [](QDialog* d) { Click(d, kCancelButtonId); });
  EXPECT_FALSE(OpenAddressBook(nullptr, model, messages));
  EXPECT_TRUE(book.ran());

  OnModal again(mail_ctl::kAddressBookDialog, [](QDialog* d) {
    SelectRows(d, mail_ctl::kAddressList, {1});
    Click(d, mail_ctl::kAddressDelete);
    Click(d, kCancelButtonId);
  });
  EXPECT_TRUE(OpenAddressBook(nullptr, model, messages));
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(model.addressBook[1].kind, ADDRESS_EMPTY);
}

}  // namespace
}  // namespace orna
