#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mail/address_book.h"
#include "mail/mail_text.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ScriptedMessages;

// A failed ASSERT returns from this helper only; the calling test runs on with the entry not
// stored.
void MakeUser(ProjectModel& m, int k, const char* name, const char* address) {
  ASSERT_TRUE(StoreUser({name, address}, m, k));
}

// Passes a null owner because a valid group shows no message; 0 is the success result, while a
// refusal returns a control id.
void MakeGroup(ProjectModel& m, int k, const char* name, std::vector<int> members) {
  ScriptedMessages messages;
  ASSERT_EQ(StoreGroup({name, members}, m, k, messages, nullptr), 0);
}

struct EditorCase {
  AddressKind kind;
  EntryEditor onEdit;
  EntryEditor onGroup;
};

class WhichEditor : public ::testing::TestWithParam<EditorCase> {};

TEST_P(WhichEditor, FollowsTheEntryKind) {
  ProjectModel m;
  m.addressBook[9].kind = GetParam().kind;
  EXPECT_EQ(EditorForEdit(m, 9), GetParam().onEdit);
  EXPECT_EQ(EditorForGroup(m, 9), GetParam().onGroup);
}

// An empty entry can still become either kind, so each command opens its own editor. A user can't
// be opened as a group, but a group opens the group editor from both commands.
INSTANTIATE_TEST_SUITE_P(Kinds, WhichEditor,
                         ::testing::Values(EditorCase{ADDRESS_EMPTY, EntryEditor::USER, EntryEditor::GROUP},
                                           EditorCase{ADDRESS_USER, EntryEditor::USER, EntryEditor::NONE},
                                           EditorCase{ADDRESS_GROUP, EntryEditor::GROUP, EntryEditor::GROUP}));

TEST(WhichEditor, NoneOutsideTheList) {
  ProjectModel m;
  // Neither number names an entry, so the caret has to be checked before it is used as an index.
  for (int caret : {-1, 128}) {
    EXPECT_EQ(EditorForEdit(m, caret), EntryEditor::NONE);
    EXPECT_EQ(EditorForGroup(m, caret), EntryEditor::NONE);
  }
}

TEST(UserEditor, StoresQuotedFieldsCutTo61) {
  ProjectModel m;
  // Planted so that a count left alone can be told from one written as zero.
  m.addressBook[7].memberCount = 9;
  // The 70 characters are cut to 61 before the quotes go on, which gives 63 stored characters.
  ASSERT_TRUE(StoreUser({std::string(70, 'n'), "ann@example.org"}, m, 7));
  const AddressEntry& a = m.addressBook[7];
  EXPECT_EQ(a.kind, ADDRESS_USER);
  EXPECT_EQ(std::string(a.name), "\"" + std::string(61, 'n') + "\"");
  EXPECT_STREQ(reinterpret_cast<const char*>(a.addressOrMembers), "<ann@example.org>");
  EXPECT_EQ(a.memberCount, 9);  // a user leaves the word as it was
  EXPECT_TRUE(m.modified);

  // Loading strips the quotes and angle brackets again, but the cut is permanent: 61 characters
  // come back, not 70.
  UserForm shown = LoadUserForm(m, 7);
  EXPECT_EQ(shown.name, std::string(61, 'n'));
  EXPECT_EQ(shown.address, "ann@example.org");
}

TEST(UserEditor, AShorterAddressEndsAtItsOwnNul) {
  ProjectModel m;
  MakeUser(m, 4, "Ann", "ann@example.org");
  MakeUser(m, 4, "Ann", "a@b");
  // '<', the address, '>', NUL; the bytes after the NUL are the old ones, as stored before.
  const std::string expected = std::string("<a@b>\0xample.org>", 17) + std::string(66 - 17, '\0');
  // The explicit length of 66 carries the comparison past the first NUL, where a plain C string
  // would stop.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.addressBook[4].addressOrMembers), 66), expected);
  EXPECT_EQ(LoadUserForm(m, 4).address, "a@b");
}

TEST(UserEditor, AnEmptyFieldStoresNothing) {
  // Either field being empty is enough to refuse the form, and the refusal comes before any byte
  // of the entry or the modified flag changes.
  for (UserForm form : {UserForm{"Ann", ""}, UserForm{"", "a@b"}}) {
    ProjectModel m;
    EXPECT_FALSE(StoreUser(form, m, 3));
    EXPECT_EQ(m.addressBook[3].kind, ADDRESS_EMPTY);
    EXPECT_EQ(m.addressBook[3].name[0], 0);
    EXPECT_FALSE(m.modified);
  }
}

TEST(UserEditor, OpensEmptyForAnythingButAUser) {
  ProjectModel m;
  MakeGroup(m, 2, "team", {1});
  // Entry 0 was never filled and entry 2 is a group; both must open as a blank user.
  for (int k : {0, 2}) {
    UserForm f = LoadUserForm(m, k);
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.address, "");
  }
}

TEST(AddressDelete, EmptiesTheEntryButKeepsNameAndCount) {
  ProjectModel m;
  MakeUser(m, 3, "Ann", "a@b");
  MakeGroup(m, 10, "team", {3, 17});
  // StoreGroup doesn't touch these two bytes, so they are set by hand to prove that a delete
  // clears all 66 and not just the 64 member bytes.
  m.addressBook[10].addressOrMembers[64] = 0x55;  // bytes 138..139
  m.addressBook[10].addressOrMembers[65] = 0x66;
  // Storing the entries has already set the flag; cleared here, it can only come from the delete.
  m.modified = false;

  // Entries are emptied in place and nothing moves up, so the order of the numbers doesn't matter.
  DeleteAddressEntries(m, {10, 3});

  EXPECT_TRUE(m.modified);
  for (int k : {3, 10}) {
    const AddressEntry& a = m.addressBook[k];
    EXPECT_EQ(a.kind, ADDRESS_EMPTY);
    for (uint8_t b : a.addressOrMembers) EXPECT_EQ(b, 0) << "entry " << k;
  }
  EXPECT_STREQ(m.addressBook[10].name, "team");
  EXPECT_EQ(m.addressBook[10].memberCount, 2);
}

TEST(AddressDelete, NothingSelectedStillMarksModified) {
  ProjectModel m;
  MakeUser(m, 3, "Ann", "a@b");
  m.modified = false;
  DeleteAddressEntries(m, {});
  EXPECT_TRUE(m.modified);
  EXPECT_EQ(m.addressBook[3].kind, ADDRESS_USER);
}

TEST(GroupEditor, StoresKindCountNameAndMemberBytes) {
  ProjectModel m;
  AddressEntry& a = m.addressBook[20];
  // With a non-zero fill, the zeros expected in bytes 2 to 63 must have been written by
  // StoreGroup.
  std::memset(a.addressOrMembers, 0xEE, sizeof a.addressOrMembers);
  MakeGroup(m, 20, "team", {3, 17});
  EXPECT_EQ(a.kind, ADDRESS_GROUP);
  EXPECT_EQ(a.memberCount, 2);
  EXPECT_STREQ(a.name, "team");
  EXPECT_EQ(a.addressOrMembers[0], 3);
  EXPECT_EQ(a.addressOrMembers[1], 17);
  for (int i = 2; i < 64; ++i) EXPECT_EQ(a.addressOrMembers[i], 0) << "member byte " << i;
  EXPECT_EQ(a.addressOrMembers[64], 0xEE);  // bytes 138, 139 are not the group's
  EXPECT_EQ(a.addressOrMembers[65], 0xEE);
  EXPECT_TRUE(m.modified);
}

TEST(GroupEditor, ReadsTheNameAs64Characters) {
  ProjectModel m;
  // One character too many: 64 of the 65 are kept. A group name is stored without the quotes a
  // user name gets.
  MakeGroup(m, 20, std::string(65, 'g').c_str(), {1});
  EXPECT_EQ(std::string(m.addressBook[20].name), std::string(64, 'g'));
}

TEST(GroupEditor, RefusesAnEmptyNameOrNoMembers) {
  struct Case {
    UserGroupForm form;
    int textId;
    int control;
  };
  for (const Case& c : {Case{{"", {1}}, str::kInvalidMailGroupName, mail_ctl::kGroupName},
                        Case{{"team", {}}, str::kInvalidMailMember, mail_ctl::kGroupMembers},
                        Case{{"", {}}, str::kInvalidMailGroupName, mail_ctl::kGroupName}}) {
    ProjectModel m;
    ScriptedMessages messages;
    int window = 0;  // stands for the dialog: the logic only passes it on
    const Owner owner = reinterpret_cast<Owner>(&window);
    EXPECT_EQ(StoreGroup(c.form, m, 4, messages, owner), c.control);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, c.textId);
    EXPECT_EQ(messages.shown[0].captionId, str::kOrnaEditor);
    EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
    EXPECT_EQ(messages.shown[0].owner, owner);
    EXPECT_EQ(m.addressBook[4].kind, ADDRESS_EMPTY);
    EXPECT_FALSE(m.modified);
  }
}

TEST(GroupEditor, LoadsAGroupAndOpensEmptyOtherwise) {
  ProjectModel m;
  // Member 9 appears twice on purpose: order and duplicates must survive storing and loading.
  MakeGroup(m, 5, "team", {9, 3, 9});
  UserGroupForm f = LoadUserGroupForm(m, 5);
  EXPECT_EQ(f.name, "team");
  EXPECT_EQ(f.members, (std::vector<int>{9, 3, 9}));

  // A deleted group still holds its name, but the editor starts afresh.
  DeleteAddressEntries(m, {5});
  f = LoadUserGroupForm(m, 5);
  EXPECT_EQ(f.name, "");
  EXPECT_TRUE(f.members.empty());
}

TEST(GroupEditor, ACountBeyondTheMemberBytesIsCut) {
  ProjectModel m;
  // The fields are set directly because a count of 500 can't be reached through the editor.
  // Loading must stop at the 64 member bytes whatever the count says.
  AddressEntry& a = m.addressBook[5];
  a.kind = ADDRESS_GROUP;
  a.memberCount = 500;  // only a foreign file holds this
  EXPECT_EQ(LoadUserGroupForm(m, 5).members.size(), 64u);
}

TEST(GroupEditor, SelectAppendsWhileFewerThan64) {
  // 60 members leave room for four, so 10 to 13 go in and 14 to 19 are dropped. The second call
  // finds the list full and changes nothing.
  std::vector<int> members(60, 1);
  std::vector<int> selected = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  SelectMembers(members, selected);
  ASSERT_EQ(members.size(), 64u);
  EXPECT_EQ(std::vector<int>(members.begin() + 60, members.end()), (std::vector<int>{10, 11, 12, 13}));
  SelectMembers(members, selected);
  EXPECT_EQ(members.size(), 64u);

  // A member may be selected again; no duplicate check is made.
  std::vector<int> twice;
  SelectMembers(twice, {4});
  SelectMembers(twice, {4});
  EXPECT_EQ(twice, (std::vector<int>{4, 4}));
}

TEST(GroupEditor, RemoveTakesTheSelectedRows) {
  std::vector<int> members = {1, 2, 3, 4, 5};
  // These are row indexes from 0, not member numbers, and all refer to the list before the call.
  // Rows 3 and 0 hold 4 and 1; row 9 doesn't exist and is ignored.
  RemoveMembers(members, {3, 0, 9});
  EXPECT_EQ(members, (std::vector<int>{2, 3, 5}));
}

TEST(GroupEditor, ListsTheUsersInNumberOrder) {
  ProjectModel m;
  // Entry 40 is stored before entry 2, so the order expected below has to come from the entry
  // numbers. Group 3 must not be listed.
  MakeUser(m, 40, "Zed", "z@z");
  MakeUser(m, 2, "Ann", "a@a");
  MakeGroup(m, 3, "team", {2});
  std::vector<GroupUserLine> lines = GroupUserLines(m);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].entry, 2);
  // The entry number is padded to three digits, and the name appears with its stored quotes.
  EXPECT_EQ(lines[0].text, "002  \"Ann\"");
  EXPECT_EQ(lines[1].entry, 40);
  EXPECT_EQ(lines[1].text, "040  \"Zed\"");
}

}  // namespace
}  // namespace orna
