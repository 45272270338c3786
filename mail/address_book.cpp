#include "mail/address_book.h"

#include <algorithm>
#include <cstring>

#include "common/text_field.h"
#include "mail/mail_fields.h"
#include "mail/mail_text.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr size_t kGroupNameMax = 64;
constexpr size_t kMemberBytes = 64;  // bytes 74..137; the word at 138 is not the group's

bool ValidEntry(int entry) { return entry >= 0 && entry < kAddressEntries; }

void SortUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

// An empty entry counts as a user here, while EditorForGroup gives the group editor for it.
EntryEditor EditorForEdit(const ProjectModel& model, int caret) {
  if (!ValidEntry(caret)) return EntryEditor::NONE;
  return model.addressBook[caret].kind == ADDRESS_GROUP ? EntryEditor::GROUP : EntryEditor::USER;
}

EntryEditor EditorForGroup(const ProjectModel& model, int caret) {
  if (!ValidEntry(caret) || model.addressBook[caret].kind == ADDRESS_USER) return EntryEditor::NONE;
  return EntryEditor::GROUP;
}

// The name and memberCount are left as they were; the loaders go by kind.
void DeleteAddressEntry(AddressEntry& entry) {
  entry.kind = ADDRESS_EMPTY;
  std::memset(entry.addressOrMembers, 0, sizeof entry.addressOrMembers);
}

void DeleteAddressEntries(ProjectModel& model, std::vector<int> entries) {
  SortUnique(entries);
  for (int k : entries)
    if (ValidEntry(k)) DeleteAddressEntry(model.addressBook[k]);
  model.modified = true;
}

UserForm LoadUserForm(const ProjectModel& model, int entry) {
  UserForm f;
  if (!ValidEntry(entry)) return f;
  const AddressEntry& a = model.addressBook[entry];
  if (a.kind != ADDRESS_USER) return f;
  f.name = Unwrap(GetText(a.name), '"', '"');
  const char* address = reinterpret_cast<const char*>(a.addressOrMembers);
  // strnlen stops at the end of the array should no zero byte be there.
  f.address = Unwrap(std::string(address, strnlen(address, sizeof a.addressOrMembers)), '<', '>');
  return f;
}

bool StoreUser(const UserForm& form, ProjectModel& model, int entry) {
  if (!ValidEntry(entry)) return false;
  std::string_view name = ReadField(form.name, kWrappedTextMax);
  std::string_view address = ReadField(form.address, kWrappedTextMax);
  // Both fields are checked before the first write, so a refused form leaves the entry as it was.
  if (name.empty() || address.empty()) return false;
  AddressEntry& a = model.addressBook[entry];
  SetText(a.name, Wrap(name, '"', '"'));
  std::string stored = Wrap(address, '<', '>');
  std::memcpy(a.addressOrMembers, stored.data(), stored.size());
  // The wrapped text and this zero must fit the array: the longest address plus two brackets plus
  // one byte.
  a.addressOrMembers[stored.size()] = 0;
  a.kind = ADDRESS_USER;
  model.modified = true;
  return true;
}

std::vector<GroupUserLine> GroupUserLines(const ProjectModel& model) {
  std::vector<GroupUserLine> lines;
  for (int k = 0; k < kAddressEntries; ++k)
    if (model.addressBook[k].kind == ADDRESS_USER) lines.push_back({k, FormatMemberLine(model, k)});
  return lines;
}

UserGroupForm LoadUserGroupForm(const ProjectModel& model, int entry) {
  UserGroupForm f;
  if (!ValidEntry(entry)) return f;
  const AddressEntry& a = model.addressBook[entry];
  if (a.kind != ADDRESS_GROUP) return f;
  f.name = GetText(a.name);
  // A count from a foreign file may exceed the 64 member bytes.
  int count = std::min<int>(a.memberCount, kMaxGroupMembers);
  for (int i = 0; i < count; ++i) f.members.push_back(a.addressOrMembers[i]);
  return f;
}

void SelectMembers(std::vector<int>& members, const std::vector<int>& selectedUsers) {
  for (int user : selectedUsers) {
    // Numbers already in the list are added again; what passes the limit is dropped.
    if (int(members.size()) >= kMaxGroupMembers) return;
    members.push_back(user);
  }
}

void RemoveMembers(std::vector<int>& members, std::vector<int> rows) {
  SortUnique(rows);
  // Goes from the highest row down, since an erase shifts the rows after it. For rows 1 and 3,
  // erasing 1 first would move row 3 to 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 0 && *it < int(members.size())) members.erase(members.begin() + *it);
}

int StoreGroup(const UserGroupForm& form, ProjectModel& model, int entry, MessagePort& messages, Owner owner) {
  if (!ValidEntry(entry)) return mail_ctl::kGroupName;
  std::string_view name = ReadField(form.name, kGroupNameMax);
  if (name.empty()) {
    ShowMessageById(messages, owner, str::kInvalidMailGroupName, str::kOrnaEditor, BoxStyle::ERROR_OK);
    return mail_ctl::kGroupName;
  }
  if (form.members.empty()) {
    ShowMessageById(messages, owner, str::kInvalidMailMember, str::kOrnaEditor, BoxStyle::ERROR_OK);
    return mail_ctl::kGroupMembers;
  }
  AddressEntry& a = model.addressBook[entry];
  size_t count = std::min<size_t>(form.members.size(), kMaxGroupMembers);
  a.kind = ADDRESS_GROUP;
  a.memberCount = uint16_t(count);
  SetText(a.name, name);
  std::memset(a.addressOrMembers, 0, kMemberBytes);
  for (size_t i = 0; i < count; ++i) a.addressOrMembers[i] = uint8_t(form.members[i]);
  model.modified = true;
  return 0;
}

}  // namespace orna
