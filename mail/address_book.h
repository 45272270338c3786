// The address book (dialog 1200), its user editor (1300) and group editor
// (1700) as logic: which editor a button opens, what each editor shows and
// stores, and the deletion of entries.
#pragma once

#include <string>
#include <vector>

#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

namespace mail_ctl {
inline constexpr int kAddressBookDialog = 1200;
inline constexpr int kAddressList = 1201;
inline constexpr int kAddressEdit = 1202;
inline constexpr int kAddressGroup = 1203;
inline constexpr int kAddressDelete = 1204;
inline constexpr int kUserDialog = 1300;
inline constexpr int kUserAddress = 1301;
inline constexpr int kUserNameEdit = 1302;
inline constexpr int kGroupDialog = 1700;
inline constexpr int kGroupName = 1701;
inline constexpr int kGroupUsers = 1702;
inline constexpr int kGroupSelect = 1703;
inline constexpr int kGroupRemove = 1704;
inline constexpr int kGroupMembers = 1705;
}  // namespace mail_ctl

enum class EntryEditor { NONE, USER, GROUP };

// "Edit" (or a double click): the group editor for a group, the user editor
// for anything else. NONE for a caret outside the list.
EntryEditor EditorForEdit(const ProjectModel& model, int caret);

// "Group": the group editor unless the entry is a user.
EntryEditor EditorForGroup(const ProjectModel& model, int caret);

// Empties the entry: kind 0, the address or member bytes and the word after them
// 0. The name and member count stay; groups that list the entry keep its number.
void DeleteAddressEntry(AddressEntry& entry);

// "Delete" of the address book: every listed entry in number order, then the
// project is marked modified (also for an empty selection).
void DeleteAddressEntries(ProjectModel& model, std::vector<int> entries);

struct UserForm {
  std::string name;     // without the quotation marks
  std::string address;  // without '<' and '>'
};

UserForm LoadUserForm(const ProjectModel& model, int entry);

// OK of the user editor: both fields (read as 61 characters) must be non-empty;
// otherwise nothing happens and the editor stays open (false).
bool StoreUser(const UserForm& form, ProjectModel& model, int entry);

struct GroupUserLine {
  int entry;
  std::string text;
};

// The users of the address book in number order, as list 1702 shows them.
std::vector<GroupUserLine> GroupUserLines(const ProjectModel& model);

struct UserGroupForm {
  std::string name;
  std::vector<int> members;  // entry numbers, one per line of list 1705
};

// The caret entry's name and members when it is a group, else an empty form.
UserGroupForm LoadUserGroupForm(const ProjectModel& model, int entry);

// "Select ->": appends the selected users in list order while the member list
// holds fewer than 64 lines. The same user may appear more than once.
void SelectMembers(std::vector<int>& members, const std::vector<int>& selectedUsers);

// "Delete" of the group editor: removes the member lines at the given rows.
void RemoveMembers(std::vector<int>& members, std::vector<int> rows);

// OK of the group editor: 0 after storing the group (project marked modified),
// or the control to focus after message str::kInvalidMailGroupName or str::kInvalidMailMember.
int StoreGroup(const UserGroupForm& form, ProjectModel& model, int entry, MessagePort& messages, Owner owner);

}  // namespace orna
