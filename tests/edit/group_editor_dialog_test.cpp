#include "edit/group_editor_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "common/text_field.h"
#include "support/dialog_driver.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::Click;
using testing::Control;
using testing::FocusedAndSelected;
using testing::GroupNames;
using testing::OnModal;
using testing::ScriptedMessages;
using testing::ShowActive;
using testing::Type;
using testing::WithGroups;
using Names = std::vector<std::string>;

class GroupEditorDialogTest : public testing::DialogTest {};

TEST_F(GroupEditorDialogTest, AddTripsTheNameRuleThenInsertsSorted) {
  ProjectModel model = WithGroups({"alpha", "gamma"});
  GroupEdit edit{ADD_GROUP, 1};
  ScriptedMessages messages;
  GroupEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle(), "Edit Group");
  EXPECT_EQ(Control<QLineEdit>(dialog, group_ctl::kName)->text(), "");
  EXPECT_FALSE(Control<QCheckBox>(dialog, group_ctl::kAsciiConversion)->isChecked());

  Type(dialog, group_ctl::kName, "gamma");
  Click(dialog, kOkButtonId);
  EXPECT_EQ(messages.Texts(), Names{"Editig Error : This Group Name is already exist!"});
  EXPECT_TRUE(FocusedAndSelected(dialog, group_ctl::kName));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(edit.group, 1);
  EXPECT_EQ(model.GroupCount(), 2);

  messages.Clear();
  Type(dialog, group_ctl::kName, "beta");
  Click(dialog, group_ctl::kAsciiConversion);
  Click(dialog, kOkButtonId);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(GroupNames(model), (Names{"alpha", "beta", "gamma"}));
  EXPECT_EQ(edit.group, 1);
  EXPECT_EQ(model.groups[1].asciiConversion, 2);
  EXPECT_TRUE(model.modified);
}

TEST_F(GroupEditorDialogTest, RunGroupCommandEditsThroughTheModalDialog) {
  ProjectModel model = WithGroups({"alpha", "beta"});
  GroupEdit edit{EDIT_GROUP, 0};
  model.groups[0].asciiConversion = 2;
  ScriptedMessages messages;
  OnModal rename([](QDialog* d) {
    EXPECT_EQ(Control<QLineEdit>(d, group_ctl::kName)->text(), "alpha");
    EXPECT_TRUE(Control<QCheckBox>(d, group_ctl::kAsciiConversion)->isChecked());
    Type(d, group_ctl::kName, "zeta");
    Click(d, kOkButtonId);
  });
  EXPECT_TRUE(RunGroupCommand(nullptr, model, edit, messages));
  EXPECT_TRUE(rename.ran());
  EXPECT_EQ(GroupNames(model), (Names{"beta", "zeta"}));
  EXPECT_EQ(edit.group, 1);
  EXPECT_TRUE(model.modified);

  model.modified = false;
  OnModal cancel([](QDialog* d) {
    Type(d, group_ctl::kName, "omega");
    Click(d, kCancelButtonId);
  });
  EXPECT_FALSE(RunGroupCommand(nullptr, model, edit, messages));
  EXPECT_TRUE(cancel.ran());
  EXPECT_EQ(GroupNames(model), (Names{"beta", "zeta"}));
  EXPECT_EQ(edit.group, 1);
  EXPECT_FALSE(model.modified);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GroupEditorDialogTest, RunGroupCommandWithoutTheDialog) {
  Names twenty;
  for (int i = 0; i < kMaxGroups; ++i) twenty.push_back("g" + std::to_string(10 + i));
  ProjectModel full = WithGroups(twenty);
  GroupEdit add{ADD_GROUP, 0};
  ScriptedMessages messages;
  // No dialog may open here: one that did would wait for ever.
  EXPECT_FALSE(RunGroupCommand(nullptr, full, add, messages));
  EXPECT_EQ(messages.Texts(), Names{"Editing Error : Can't add group!"});

  ProjectModel model = WithGroups({"alpha", "beta"});
  GroupEdit remove{DELETE_GROUP, 1};
  model.groups[1].frames[0] = FrameDef{};
  messages.Clear();
  messages.answers = {BUTTON_CANCEL, BUTTON_OK};
  EXPECT_FALSE(RunGroupCommand(nullptr, model, remove, messages));
  EXPECT_EQ(model.GroupCount(), 2);
  EXPECT_FALSE(model.modified);
  EXPECT_TRUE(RunGroupCommand(nullptr, model, remove, messages));
  EXPECT_EQ(GroupNames(model), Names{"alpha"});
  EXPECT_EQ(remove.group, 0);
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(messages.Texts(), (Names{"Delete selected group[beta]?", "Delete selected group[beta]?"}));
}

}  // namespace
}  // namespace orna
