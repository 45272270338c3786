#include "edit/group_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_field.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::GroupNames;
using testing::ScriptedMessages;
using testing::WithGroups;
using Names = std::vector<std::string>;

// Names are compared without case first, and only a tie is settled by case, lower before upper. So
// "alphabet" follows all three spellings of "alpha", and "Zeta" comes last, where a plain byte
// comparison would put it before "alpha". "_x" before "A1" shows that letters are folded to lower
// case: '_' is 0x5F, below 'a' (0x61) but above 'A' (0x41).
TEST(GroupOrder, CaseInsensitiveFirstThenLowerCaseFirst) {
  // Each name sorts before the next one.
  const Names ordered = {"1", "_x", "A1", "alpha", "Alpha", "ALPHA", "alphabet", "beta", "Beta2", "gamma", "Zeta"};
  for (size_t i = 0; i < ordered.size(); ++i) {
    // Sorting needs a strict order: no name is less than itself, and of two different names
    // exactly one is less. The inner loop therefore tries each pair both ways.
    EXPECT_FALSE(GroupNameLess(ordered[i], ordered[i])) << ordered[i];
    for (size_t j = i + 1; j < ordered.size(); ++j) {
      EXPECT_TRUE(GroupNameLess(ordered[i], ordered[j])) << ordered[i] << " < " << ordered[j];
      EXPECT_FALSE(GroupNameLess(ordered[j], ordered[i])) << ordered[j] << " !< " << ordered[i];
    }
  }
}

TEST(GroupEditor, AddingPutsTheGroupInItsSortedPlace) {
  ProjectModel m = WithGroups({"alpha", "gamma"});
  m.groups[1].frames[0] = FrameDef{};
  SetText(m.groups[1].frames[0]->name, "F");
  GroupEdit edit{ADD_GROUP, 1};
  ScriptedMessages messages;
  GroupForm form = LoadGroupForm(m, edit);
  EXPECT_EQ(form.name, "");
  EXPECT_FALSE(form.asciiConversion);
  form.name = "beta";
  form.asciiConversion = true;
  ASSERT_EQ(AcceptGroupForm(form, m, edit, messages), 0);
  EXPECT_EQ(GroupNames(m), (Names{"alpha", "beta", "gamma"}));
  EXPECT_EQ(edit.group, 1);
  EXPECT_EQ(m.groups[1].asciiConversion, 2);
  ASSERT_TRUE(m.groups[2].frames[0]) << "gamma moved with its frames";
  EXPECT_EQ(GetText(m.groups[2].frames[0]->name), "F");
  EXPECT_TRUE(m.modified);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(GroupEditor, AddingToNoGroupsAndBesideANameInAnotherCase) {
  ProjectModel m;
  GroupEdit edit{ADD_GROUP, -1};
  ScriptedMessages messages;
  ASSERT_EQ(AcceptGroupForm({"alpha", false}, m, edit, messages), 0);
  EXPECT_EQ(edit.group, 0);
  EXPECT_EQ(m.groups[0].asciiConversion, 1);
  ASSERT_EQ(AcceptGroupForm({"Alpha", false}, m, edit, messages), 0);
  EXPECT_EQ(GroupNames(m), (Names{"alpha", "Alpha"}));
  EXPECT_EQ(edit.group, 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(GroupEditor, RenamingMovesTheGroupAndKeepsItSelected) {
  ProjectModel m = WithGroups({"alpha", "beta", "gamma"});
  GroupEdit edit{EDIT_GROUP, 0};
  m.groups[0].asciiConversion = 2;
  ScriptedMessages messages;
  GroupForm form = LoadGroupForm(m, edit);
  EXPECT_EQ(form.name, "alpha");
  EXPECT_TRUE(form.asciiConversion);
  form.name = "zeta";
  ASSERT_EQ(AcceptGroupForm(form, m, edit, messages), 0);
  EXPECT_EQ(GroupNames(m), (Names{"beta", "gamma", "zeta"}));
  EXPECT_EQ(edit.group, 2);
  EXPECT_EQ(m.groups[2].asciiConversion, 2);

  // Its own name passes the rule; unchecking the box is stored.
  ASSERT_EQ(AcceptGroupForm({"zeta", false}, m, edit, messages), 0);
  EXPECT_EQ(GroupNames(m), (Names{"beta", "gamma", "zeta"}));
  EXPECT_EQ(m.groups[2].asciiConversion, 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(GroupEditor, ABadNameKeepsTheDialogOpenAndTheModelUnchanged) {
  struct Case {
    int mode;
    const char* name;
    const char* message;
  } cases[] = {
      {ADD_GROUP, "", "Editig Error : Group Name is invalid!"},
      {ADD_GROUP, "ABCDEFGHIJKLMNOPQ", "Editig Error : Group Name is invalid!"},
      {ADD_GROUP, "gr\xFC", "Editig Error : Group Name is invalid!"},
      {ADD_GROUP, "gamma", "Editig Error : This Group Name is already exist!"},
      {ADD_GROUP, "alpha", "Editig Error : This Group Name is already exist!"},  // the selected one counts too
      {EDIT_GROUP, "gamma", "Editig Error : This Group Name is already exist!"},
  };
  for (const Case& c : cases) {
    ProjectModel m = WithGroups({"alpha", "gamma"});
    GroupEdit edit{c.mode, 0};
    ScriptedMessages messages;
    EXPECT_EQ(AcceptGroupForm({c.name, true}, m, edit, messages), group_ctl::kName) << c.name;
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(messages.shown[0].caption, "Orna Editor");
    EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
    EXPECT_EQ(GroupNames(m), (Names{"alpha", "gamma"})) << c.name;
    EXPECT_EQ(edit.group, 0) << c.name;
    EXPECT_EQ(m.groups[0].asciiConversion, 1) << c.name;
    EXPECT_FALSE(m.modified) << c.name;
  }
}

TEST(GroupCommand, TheTwentiethGroupIsTheLast) {
  Names names;
  for (int i = 0; i < kMaxGroups; ++i) names.push_back("g" + std::to_string(10 + i));
  ProjectModel m = WithGroups(names);
  ScriptedMessages messages;
  GroupEdit edit{ADD_GROUP, 4};
  GroupCommandStart add = BeginGroupCommand(m, edit, messages);
  EXPECT_FALSE(add.openEditor);
  EXPECT_FALSE(add.changed);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Editing Error : Can't add group!"});
  EXPECT_EQ(AcceptGroupForm({"new", false}, m, edit, messages), group_ctl::kName) << "nor can the form add it";
  EXPECT_EQ(m.GroupCount(), kMaxGroups);

  messages.Clear();
  edit.mode = EDIT_GROUP;
  EXPECT_TRUE(BeginGroupCommand(m, edit, messages).openEditor);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(GroupCommand, EditAndDeleteNeedASelectedGroup) {
  // No group at all, and a group index the project does not have (a stale line).
  for (int mode : {EDIT_GROUP, DELETE_GROUP}) {
    for (const Names& names : {Names{}, Names{"a"}}) {
      ProjectModel m = WithGroups(names);
      GroupEdit edit{mode, names.empty() ? -1 : 1};
      ScriptedMessages messages;
      GroupCommandStart start = BeginGroupCommand(m, edit, messages);
      EXPECT_FALSE(start.openEditor);
      EXPECT_FALSE(start.changed);
      EXPECT_TRUE(messages.shown.empty());
      EXPECT_EQ(m.GroupCount(), int(names.size()));
    }
  }
  ProjectModel m;
  GroupEdit edit{ADD_GROUP, -1};
  ScriptedMessages messages;
  EXPECT_TRUE(BeginGroupCommand(m, edit, messages).openEditor);
}

TEST(GroupCommand, DeleteAsksFirst) {
  struct Case {
    Names names;
    int current;
    int answer;
    Names after;
    int currentAfter;
  } cases[] = {
      {{"a", "b", "c"}, 2, BUTTON_OK, {"a", "b"}, 1},  // the last line goes: the new last line is selected
      {{"a", "b", "c"}, 0, BUTTON_OK, {"b", "c"}, 0},
      {{"a"}, 0, BUTTON_OK, {}, -1},
      {{"a", "b"}, 1, BUTTON_CANCEL, {"a", "b"}, 1},
  };
  for (const Case& c : cases) {
    ProjectModel m = WithGroups(c.names);
    GroupEdit edit{DELETE_GROUP, c.current};
    ScriptedMessages messages;
    messages.answers = {c.answer};
    GroupCommandStart start = BeginGroupCommand(m, edit, messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Delete selected group[" + c.names[size_t(c.current)] + "]?");
    EXPECT_EQ(messages.shown[0].style, BoxStyle::QUESTION_OK_CANCEL);
    EXPECT_EQ(start.changed, c.answer == BUTTON_OK);
    EXPECT_EQ(m.modified, c.answer == BUTTON_OK);
    EXPECT_FALSE(start.openEditor);
    EXPECT_EQ(GroupNames(m), c.after);
    EXPECT_EQ(edit.group, c.currentAfter);
  }
}

TEST(GroupOrder, ReorderFollowsTheLinesAndRefusesWhatIsNotAPermutation) {
  ProjectModel m = WithGroups({"a", "b", "c"});
  m.groups[2].asciiConversion = 2;
  ASSERT_EQ(ReorderGroups(m, {"c", "a", "b"}), 0);
  EXPECT_EQ(GroupNames(m), (Names{"c", "a", "b"}));
  EXPECT_EQ(m.groups[0].asciiConversion, 2);
  // The three lists are one too short, one with an unknown name and one with a repeat. The last
  // has the right length and only known names, so each group may be used just once. A refusal
  // leaves the previous order in place.
  for (const Names& bad : {Names{"a", "b"}, Names{"a", "b", "x"}, Names{"a", "a", "b"}}) {
    EXPECT_EQ(ReorderGroups(m, bad), -1);
    EXPECT_EQ(GroupNames(m), (Names{"c", "a", "b"}));
  }
  EXPECT_EQ(InsertGroupSorted(m, "nobody"), -1);
}

TEST(GroupEditor, RenamingBesideTwoGroupsOfOneNameFromAFile) {
  ProjectModel m = WithGroups({"x", "a", "a"});
  m.groups[2].asciiConversion = 2;
  GroupEdit edit{EDIT_GROUP, 0};
  ScriptedMessages messages;
  ASSERT_EQ(AcceptGroupForm({"b", false}, m, edit, messages), 0);
  EXPECT_EQ(GroupNames(m), (Names{"a", "a", "b"}));
  EXPECT_EQ(edit.group, 2);
  EXPECT_EQ(m.groups[1].asciiConversion, 2) << "both groups of the name are kept, in their order";
}

}  // namespace
}  // namespace orna
