// Adding, renaming and deleting groups, and keeping model.groups in the sorted
// order of the main window's group list (whose lines its owner fills from
// model.groups, one line per group, in order).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

// Control ids of dialog 200.
namespace group_ctl {
inline constexpr int kName = 201;
inline constexpr int kAsciiConversion = 202;
}  // namespace group_ctl

// The order of the group list. Letters compare without regard to case first;
// names equal but for case put lower case first at the first place they differ
// ("alpha" < "Alpha" < "beta"), as common locale collations do. Other characters
// (names hold only characters below 0x80) compare by their code, so digits and
// most punctuation come before letters. Deterministic and independent of the
// process's locale; distinct names never compare equal.
bool GroupNameLess(std::string_view a, std::string_view b);

// What a group command acts on: its mode (ADD_GROUP, EDIT_GROUP, DELETE_GROUP)
// and the group the window shows. After an add or a rename `group` is the group
// added or renamed; after a delete, the one that took its line, else the last.
struct GroupEdit {
  int mode = EDIT_NONE;
  int group = -1;
};

// Puts every group at the index of the line that carries its name. -1, with the
// groups unchanged, when the lines are not a permutation of the groups' names.
int ReorderGroups(ProjectModel& model, const std::vector<std::string>& lines);

// The group named `name` (a new or renamed one) moves to its sorted place among
// the others, and its index is returned; -1 when no group has that name.
int InsertGroupSorted(ProjectModel& model, std::string_view name);

// The first part of RunGroupCommand for edit.mode: the checks before the
// dialog, and the whole of a delete.
struct GroupCommandStart {
  bool openEditor = false;  // ADD_GROUP or EDIT_GROUP: dialog 200 runs next
  bool changed = false;     // the groups changed (a confirmed delete)
};
GroupCommandStart BeginGroupCommand(ProjectModel& model, GroupEdit& edit, MessagePort& messages, Owner owner = nullptr);

// Dialog 200's values.
struct GroupForm {
  std::string name;
  bool asciiConversion = false;
};

// Empty for ADD_GROUP; the current group's values for EDIT_GROUP.
GroupForm LoadGroupForm(const ProjectModel& model, const GroupEdit& edit);

// OK: checks the name and, when it passes, adds or renames the group, keeps the
// order, sets asciiConversion and `modified`. 0, or the control to focus (201)
// with the model and `edit` unchanged.
int AcceptGroupForm(const GroupForm& form, ProjectModel& model, GroupEdit& edit, MessagePort& messages,
                    Owner owner = nullptr);

}  // namespace orna
