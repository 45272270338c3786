#include "app/project_history.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/ids.h"
#include "app/project_fixtures.h"

namespace orna {
namespace {

using testing::ShellGroup;

ProjectModel TwoGroups() {
  ProjectModel m;
  m.groups.push_back(ShellGroup("a", 2, 1));
  m.groups.push_back(ShellGroup("b", 0, 1));
  m.mailMessages[4] = MailMessage{};
  m.mailMessages[4]->items.resize(2);
  return m;
}

struct Change {
  const char* what;
  std::function<void(ProjectModel&)> apply;
};

class ContentChanges : public ::testing::TestWithParam<Change> {};

// Each part a file holds counts, down to one byte deep inside it.
TEST_P(ContentChanges, AreSeenAsADifferentProject) {
  // The copy has to be deep: a frame shared by both models would change in both, and they would
  // compare equal.
  const ProjectModel before = TwoGroups();
  ProjectModel after = before;
  GetParam().apply(after);
  EXPECT_FALSE(SameContent(TakeContent(before), TakeContent(after)));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ContentChanges,
    ::testing::Values(Change{"kind", [](ProjectModel& m) { m.moduleKind = VORNA; }},
                      Change{"group removed", [](ProjectModel& m) { m.groups.pop_back(); }},
                      Change{"group name", [](ProjectModel& m) { m.groups[1].name[0] = 'c'; }},
                      Change{"last data byte of a frame",
                             [](ProjectModel& m) { m.groups[0].frames[1]->segments[7].data[kConstDataMax - 1] = 1; }},
                      Change{"frame taken out", [](ProjectModel& m) { m.groups[1].frames[0].reset(); }},
                      Change{"basic parameter", [](ProjectModel& m) { m.basicParams.ttl = 51; }},
                      Change{"e-mail setting", [](ProjectModel& m) { m.emailSettings.reserved260[15] = 1; }},
                      Change{"last address", [](ProjectModel& m) { m.addressBook[127].kind = ADDRESS_USER; }},
                      Change{"message item", [](ProjectModel& m) { m.mailMessages[4]->items[1].lineFeed = 1; }},
                      Change{"message added", [](ProjectModel& m) { m.mailMessages[0] = MailMessage{}; }}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "e-mail setting" becomes
      // e_mail_setting. Two labels that differ only in punctuation would clash.
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ProjectContent, TheFileIsNoPartOfIt) {
  const ProjectModel before = TwoGroups();
  ProjectModel after = before;
  after.fileName = "other.ent";
  after.filePath = "/elsewhere/other.ent";
  EXPECT_TRUE(SameContent(TakeContent(before), TakeContent(after)));
}

TEST(ProjectHistory, UndoAndRedoWalkTheStepsAndModifiedFollowsTheSavedOne) {
  ProjectModel m = TwoGroups();
  m.fileName = "plant.ent";
  EditorSelection shown;
  ProjectHistory history;
  history.Reset(m, shown);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Record(m, shown));  // nothing changed: no step

  m.basicParams.ttl = 60;
  EXPECT_TRUE(history.Record(m, shown));
  DeleteGroup(m, 0);
  EXPECT_TRUE(history.Record(m, shown));
  EXPECT_FALSE(history.AtSavedState());

  ASSERT_TRUE(history.Undo(m, shown));
  EXPECT_EQ(m.GroupCount(), 2);
  EXPECT_EQ(m.basicParams.ttl, 60);
  ASSERT_TRUE(history.Undo(m, shown));
  EXPECT_EQ(m.basicParams.ttl, 50);
  EXPECT_TRUE(history.AtSavedState());
  EXPECT_EQ(m.fileName, "plant.ent");  // undo does not unsave or rename
  EXPECT_FALSE(history.Undo(m, shown));

  ASSERT_TRUE(history.Redo(m, shown));
  history.MarkSaved();
  EXPECT_TRUE(history.AtSavedState());
  ASSERT_TRUE(history.Undo(m, shown));
  EXPECT_FALSE(history.AtSavedState());  // the saved state is now one step on

  // A new change drops the redo steps, the saved one among them.
  m.basicParams.retryLimit = 7;
  EXPECT_TRUE(history.Record(m, shown));
  EXPECT_FALSE(history.CanRedo());
  ASSERT_TRUE(history.Undo(m, shown));
  EXPECT_FALSE(history.AtSavedState());
}

// Parameters kept from before the open of a damaged file: the OK that took them is
// undone with them, and a write with them is refused again; taking them without a
// change of a byte is no step.
TEST(ProjectHistory, AnUndoPastTheOkThatTookTheParametersPutsTheirMarkBack) {
  ProjectModel m = TwoGroups();
  m.paramsNotFromFile = true;
  EditorSelection shown;
  ProjectHistory history;
  history.Reset(m, shown);
  m.basicParams.ttl = 60;
  m.paramsNotFromFile = false;
  ASSERT_TRUE(history.Record(m, shown));
  ASSERT_TRUE(history.Undo(m, shown));
  EXPECT_EQ(m.basicParams.ttl, 50);
  EXPECT_TRUE(m.paramsNotFromFile);
  ASSERT_TRUE(history.Redo(m, shown));
  EXPECT_FALSE(m.paramsNotFromFile);
  ASSERT_TRUE(history.Undo(m, shown));
  m.paramsNotFromFile = false;  // an OK that changes no byte
  EXPECT_FALSE(history.Record(m, shown));
  EXPECT_FALSE(m.paramsNotFromFile);
}

TEST(ProjectHistory, PutsBackAGroupThatStillExistsAndForgetsTheLineSelection) {
  ProjectModel m = TwoGroups();
  EditorSelection shown;
  shown.currentGroup = 1;
  ProjectHistory history;
  history.Reset(m, shown);
  DeleteGroup(m, 1);
  shown.currentGroup = 0;
  shown.selectedList = kSendList;
  shown.selectedItem = 1;
  history.Record(m, shown);
  history.Undo(m, shown);
  EXPECT_EQ(shown.currentGroup, 1);
  EXPECT_EQ(shown.selectedList, 0);
  EXPECT_EQ(shown.selectedItem, 0);
  shown.currentGroup = 1;
  history.Record(m, shown);
  history.Redo(m, shown);
  EXPECT_EQ(shown.currentGroup, 0);  // group 1 is gone again
}

// Choosing a group is no step, but each state comes back with the group last shown in it.
TEST(ProjectHistory, EachStateComesBackWithTheGroupLastShownInIt) {
  ProjectModel m = TwoGroups();
  EditorSelection shown;
  shown.currentGroup = 0;
  ProjectHistory history;
  history.Reset(m, shown);
  shown.currentGroup = 1;
  EXPECT_FALSE(history.Record(m, shown));
  EXPECT_FALSE(history.CanUndo());
  m.basicParams.ttl = 61;
  EXPECT_TRUE(history.Record(m, shown));
  shown.currentGroup = 0;
  EXPECT_FALSE(history.Record(m, shown));

  ASSERT_TRUE(history.Undo(m, shown));
  EXPECT_EQ(shown.currentGroup, 1);
  ASSERT_TRUE(history.Redo(m, shown));
  EXPECT_EQ(shown.currentGroup, 0);

  // A state with no group shown comes back showing its first group; one without groups, none.
  EditorSelection none;
  history.Reset(m, none);
  m.groups.clear();
  EXPECT_TRUE(history.Record(m, none));
  ASSERT_TRUE(history.Undo(m, none));
  EXPECT_EQ(none.currentGroup, 0);
  ASSERT_TRUE(history.Redo(m, none));
  EXPECT_EQ(none.currentGroup, -1);
}

TEST(ProjectHistory, KeepsTheNewestStepsUpToItsLimit) {
  ProjectModel m;
  EditorSelection shown;
  ProjectHistory history(3);
  history.Reset(m, shown);
  for (uint16_t ttl = 1; ttl <= 5; ++ttl) {
    m.basicParams.ttl = ttl;
    history.Record(m, shown);
  }
  int undone = 0;
  while (history.Undo(m, shown)) ++undone;
  EXPECT_EQ(undone, 2);
  EXPECT_EQ(m.basicParams.ttl, 3);
  EXPECT_FALSE(history.AtSavedState());  // the saved state fell off the end
}

}  // namespace
}  // namespace orna
