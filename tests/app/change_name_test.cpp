// The names of the undo steps, from the two states a step lies between.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/change_name.h"
#include "app/project_history.h"
#include "app/project_fixtures.h"
#include "common/text_field.h"

namespace orna {
namespace {

using testing::ShellFrame;
using testing::ShellGroup;

ProjectModel Before() {
  ProjectModel m;
  m.moduleKind = VORNA;
  m.groups.push_back(ShellGroup("Line", 1, 1));
  m.groups.push_back(ShellGroup("Pump", 2, 0));
  SetText(m.groups[1].frames[1]->name, "Ans&1");
  return m;
}

TEST(ChangeName, NamesWhatTheStepDid) {
  struct Case {
    const char* name;
    std::function<void(ProjectModel&)> change;
  };
  // No change gives an empty name. A renamed group goes by its new name, so "Pump" turned into
  // "Tank" is Edit Group 'Tank', while a deleted group or frame can take its name only from the
  // earlier state. A change inside a frame names the frame, not its group.
  const Case cases[] = {
      {"", [](ProjectModel&) {}},
      {"Add Group 'Tank'", [](ProjectModel& m) { m.groups.push_back(ShellGroup("Tank", 0, 0)); }},
      {"Delete Group 'Line'", [](ProjectModel& m) { m.groups.erase(m.groups.begin()); }},
      {"Edit Group 'Pump'", [](ProjectModel& m) { m.groups[1].asciiConversion = 2; }},
      {"Edit Group 'Tank'", [](ProjectModel& m) { SetText(m.groups[1].name, "Tank"); }},
      {"Add Frame 'New'", [](ProjectModel& m) { m.groups[0].frames[2] = ShellFrame("New", SEND); }},
      {"Delete Frame 'Ans&1'", [](ProjectModel& m) { m.groups[1].frames[1].reset(); }},
      {"Edit Frame 'S0'", [](ProjectModel& m) { m.groups[0].frames[1]->immediateResponse = 1; }},
      {"Basic Parameters", [](ProjectModel& m) { m.basicParams.ttl = 9; }},
      {"E-Mail Settings", [](ProjectModel& m) { m.emailSettings.useEmail = 1; }},
      {"Address Book", [](ProjectModel& m) { m.addressBook[5].kind = ADDRESS_USER; }},
      {"Messages", [](ProjectModel& m) { m.mailMessages[2].emplace(); }},
      {"Module Type", [](ProjectModel& m) { m.moduleKind = ORNA; }},
  };
  for (const Case& c : cases) {
    // Before() runs once per side, so a case's change reaches only `after`.
    const ProjectModel before = Before();
    ProjectModel after = Before();
    c.change(after);
    EXPECT_EQ(ChangeName(TakeContent(before), TakeContent(after)), c.name) << c.name;
  }
}

TEST(ChangeName, TheHistoryNamesTheStepsOfUndoAndRedo) {
  ProjectModel m = Before();
  EditorSelection shown;
  ProjectHistory history;
  history.Reset(m, shown);
  EXPECT_EQ(history.UndoName(), "");
  m.groups[1].frames[1].reset();
  history.Record(m, shown);
  m.basicParams.ttl = 9;
  history.Record(m, shown);
  EXPECT_EQ(history.UndoName(), "Basic Parameters");
  history.Undo(m, shown);
  EXPECT_EQ(history.UndoName(), "Delete Frame 'Ans&1'");
  EXPECT_EQ(history.RedoName(), "Basic Parameters");
  history.Undo(m, shown);
  EXPECT_EQ(history.UndoName(), "");
  EXPECT_EQ(history.RedoName(), "Delete Frame 'Ans&1'");
}

}  // namespace
}  // namespace orna
