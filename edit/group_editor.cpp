#include "edit/group_editor.h"

#include <algorithm>

#include "common/c_format.h"
#include "common/text_field.h"
#include "edit/name_rule.h"
#include "res/strings.h"

namespace orna {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// With duplicate names the lowest index wins; -1 when none matches.
int FindGroup(const ProjectModel& model, std::string_view name) {
  for (int i = 0; i < model.GroupCount(); ++i)
    if (TextEquals(model.groups[size_t(i)].name, name)) return i;
  return -1;
}

}  // namespace

// Works in three stages: folded letters, then length, then case. "alpha" and "Alpha" tie in the
// first two, and the lower-case 'a' at index 0 puts "alpha" first.
bool GroupNameLess(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(Lower(a[i]));
    unsigned char y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y;
  }
  // Length is settled before case, so "Ab" stands before "abc".
  if (a.size() != b.size()) return a.size() < b.size();
  // Equal but for case: the first difference decides, lower case first.
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return IsLower(a[i]);
  // Identical names are not less than each other, as a strict ordering requires.
  return false;
}

// Matches all groups to lines before moving any, so a failed match leaves the model untouched.
// Groups B, A with lines A, B give lineOf {1, 0}.
int ReorderGroups(ProjectModel& model, const std::vector<std::string>& lines) {
  // With equal counts and no line taken twice, a full match uses up every line.
  if (int(lines.size()) != model.GroupCount()) return -1;
  std::vector<int> lineOf(lines.size(), -1);
  std::vector<bool> taken(lines.size(), false);
  for (size_t g = 0; g < model.groups.size(); ++g) {
    // A file may bring two groups of one name: each takes the first line of that name still free.
    std::string name = GetText(model.groups[g].name);
    size_t line = 0;
    while (line < lines.size() && (taken[line] || lines[line] != name)) ++line;
    if (line == lines.size()) return -1;
    taken[line] = true;
    lineOf[g] = int(line);
  }
  std::vector<FrameGroup> scratch(model.groups.size());
  // Each target index occurs once in lineOf, so no moved group overwrites another.
  for (size_t g = 0; g < model.groups.size(); ++g) scratch[size_t(lineOf[g])] = std::move(model.groups[g]);
  model.groups = std::move(scratch);
  return 0;
}

int InsertGroupSorted(ProjectModel& model, std::string_view name) {
  int placed = FindGroup(model, name);
  if (placed < 0) return -1;
  // The list's lines without the group being placed, then the name in front of
  // the first line that sorts after it.
  std::vector<std::string> lines;
  for (int i = 0; i < model.GroupCount(); ++i)
    if (i != placed) lines.push_back(GetText(model.groups[size_t(i)].name));
  auto at =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return GroupNameLess(name, line); });
  int index = int(at - lines.begin());
  lines.insert(at, std::string(name));
  if (ReorderGroups(model, lines) != 0) return -1;
  return index;
}

GroupCommandStart BeginGroupCommand(ProjectModel& model, GroupEdit& edit, MessagePort& messages, Owner owner) {
  GroupCommandStart start;
  switch (edit.mode) {
    case ADD_GROUP:
      if (model.GroupCount() >= kMaxGroups) {
        ShowMessageById(messages, owner, str::kCantAddGroup, str::kOrnaEditor, BoxStyle::ERROR_OK);
        return start;
      }
      start.openEditor = true;
      return start;
    case EDIT_GROUP:
      start.openEditor = model.Group(edit.group) != nullptr;
      return start;
    case DELETE_GROUP: {
      const FrameGroup* group = model.Group(edit.group);
      if (!group) return start;
      std::string text = FormatC(LoadString(str::kAskDeleteSelectedGroup), {GetText(group->name)});
      if (ShowMessageText(messages, owner, text, str::kOrnaEditor, BoxStyle::QUESTION_OK_CANCEL) != BUTTON_OK)
        return start;
      DeleteGroup(model, edit.group);
      edit.group = std::min(edit.group, model.GroupCount() - 1);
      model.modified = true;
      start.changed = true;
      return start;
    }
    default:
      return start;
  }
}

GroupForm LoadGroupForm(const ProjectModel& model, const GroupEdit& edit) {
  GroupForm form;
  const FrameGroup* group = model.Group(edit.group);
  if (edit.mode == EDIT_GROUP && group) {
    form.name = GetText(group->name);
    form.asciiConversion = group->asciiConversion == 2;
  }
  return form;
}

int AcceptGroupForm(const GroupForm& form, ProjectModel& model, GroupEdit& edit, MessagePort& messages, Owner owner) {
  bool adding = edit.mode == ADD_GROUP;
  if (!adding && (edit.mode != EDIT_GROUP || !model.Group(edit.group))) return group_ctl::kName;
  if (adding && model.GroupCount() >= kMaxGroups) {
    ShowMessageById(messages, owner, str::kCantAddGroup, str::kOrnaEditor, BoxStyle::ERROR_OK);
    return group_ctl::kName;
  }
  // A group being added is no group yet: the rule excepts none.
  if (!ValidateGroupName(form.name, model, adding ? -1 : edit.group, messages, owner)) return group_ctl::kName;

  if (adding) {
    model.groups.emplace_back();
    SetText(model.groups.back().name, form.name);
  } else {
    SetText(model.groups[size_t(edit.group)].name, form.name);
  }
  int index = InsertGroupSorted(model, form.name);
  if (index < 0) index = adding ? model.GroupCount() - 1 : edit.group;
  model.groups[size_t(index)].asciiConversion = form.asciiConversion ? 2 : 1;
  edit.group = index;
  model.modified = true;
  return 0;
}

}  // namespace orna
