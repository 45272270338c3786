#include "app/commands.h"

#include <gtest/gtest.h>

#include "app/project_fixtures.h"
#include "app/shell_fixture.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::AddGroup;
using testing::ShellGroup;
using Log = std::vector<std::string>;

using ShellTest = testing::ShellFixture;

TEST(Title, NamesTheFileOrNoname) {
  ProjectModel model;
  EXPECT_EQ(FormatTitle(model), "Orna Editor[NONAME]");
  model.fileName = "plant.ent";
  EXPECT_EQ(FormatTitle(model), "Orna Editor[plant.ent]");
}

TEST(LinkLabel, NamesTheModuleKind) {
  EXPECT_EQ(FormatLinkLabel(ORNA), "LINK : ORNA");
  EXPECT_EQ(FormatLinkLabel(VORNA), "LINK : VORNA");
}

// The three flags are the expected states in the order the test asks for them: ORNA without a
// link, ORNA with a link, VORNA without a link.
struct MenuCase {
  int id;
  bool disconnectedOrna, connectedOrna, disconnectedVorna;
};

class MenuStates : public ::testing::TestWithParam<MenuCase> {};

// Each menu state is built from the link flag and the module kind alone, so the line counts as
// free here. Connect is the reverse of Disconnect, the e-mail items need a VORNA kind, and file
// items such as New and Save stay enabled in all three states.
TEST_P(MenuStates, GrayedByLinkAndKind) {
  const MenuCase& c = GetParam();
  EXPECT_EQ(CommandEnabled({false, ORNA}, c.id), c.disconnectedOrna);
  EXPECT_EQ(CommandEnabled({true, ORNA}, c.id), c.connectedOrna);
  EXPECT_EQ(CommandEnabled({false, VORNA}, c.id), c.disconnectedVorna);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuStates,
    ::testing::Values(MenuCase{CMD_CONNECT, true, false, true}, MenuCase{CMD_DISCONNECT, false, true, false},
                      MenuCase{CMD_READ, false, true, false}, MenuCase{CMD_WRITE, false, true, false},
                      MenuCase{CMD_WRITE_FRAME_AREA_1, false, true, false}, MenuCase{CMD_MEMORY, false, true, false},
                      MenuCase{CMD_SCAN, false, true, false}, MenuCase{CMD_MAIL_SETTINGS, false, false, true},
                      MenuCase{CMD_ADDRESS_BOOK, false, false, true}, MenuCase{CMD_MESSAGES, false, false, true},
                      MenuCase{CMD_NEW, true, true, true}, MenuCase{CMD_OPEN, true, true, true},
                      MenuCase{CMD_SAVE, true, true, true}, MenuCase{CMD_SAVE_AS, true, true, true},
                      MenuCase{CMD_SELECT_TYPE, true, true, true}, MenuCase{CMD_EXIT, true, true, true},
                      MenuCase{CMD_BASIC_PARAMS, true, true, true}, MenuCase{CMD_REMOTE, true, true, true},
                      MenuCase{CMD_PORT, true, false, true}, MenuCase{CMD_ABOUT, true, true, true},
                      MenuCase{CMD_PRINT, true, true, true}, MenuCase{CMD_PREVIEW, true, true, true}));

// The CPU text reaches the label unchanged, and the report of a lost link empties it, so no text
// of the last module stays in view.
TEST_F(ShellTest, ConnectReportSwitchesMenusAndCpuLabel) {
  shell.SetConnected(true, "CPU : Single");
  EXPECT_TRUE(host.menu.connected);
  EXPECT_EQ(host.cpuLabel, "CPU : Single");
  shell.SetConnected(false, "");
  EXPECT_FALSE(host.menu.connected);
  EXPECT_EQ(host.cpuLabel, "");
}

// `log` is the exact list of host calls in order; an empty list means that the command opens
// nothing.
struct PassThrough {
  int id;
  Log log;
};

class DispatchTable : public ShellTest, public ::testing::WithParamInterface<PassThrough> {};

// The whole log is compared, so a second window or a different order fails as well. Write shows
// why order counts: the event messages are checked before its window opens, while the write of
// frame area 1 goes straight to the window.
TEST_P(DispatchTable, CommandOpensItsWindow) {
  shell.Dispatch(GetParam().id);
  EXPECT_EQ(host.log, GetParam().log);
  EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DispatchTable,
    ::testing::Values(PassThrough{CMD_PRINT, {"Print"}}, PassThrough{CMD_EXIT, {"Close"}},
                      PassThrough{CMD_CONNECT, {"Connect"}}, PassThrough{CMD_DISCONNECT, {"Disconnect"}},
                      PassThrough{CMD_WRITE, {"CheckBeforeWrite", "Write"}},
                      PassThrough{CMD_WRITE_FRAME_AREA_1, {"CheckBeforeWrite", "Write"}}, PassThrough{CMD_BASIC_PARAMS, {"BasicParams"}},
                      PassThrough{CMD_PORT, {"Port"}}, PassThrough{CMD_ABOUT, {"About"}},
                      PassThrough{CMD_REMOTE, {"Remote"}}, PassThrough{CMD_MAIL_SETTINGS, {"MailSettings"}},
                      PassThrough{CMD_ADDRESS_BOOK, {"AddressBook"}}, PassThrough{CMD_MESSAGES, {"MessageList"}},
                      PassThrough{CMD_MEMORY, {"Memory"}}, PassThrough{CMD_PREVIEW, {"Preview"}},
                      // Enter, Esc, Insert and Delete with the focus on no list of the window.
                      PassThrough{ID_OK, {}}, PassThrough{ID_CANCEL, {}}, PassThrough{CMD_INSERT_KEY, {}},
                      PassThrough{CMD_DELETE_KEY, {}}));

// While a command that uses the line runs (its wait keeps the window's events
// going), every such command and Port are grayed and do not start; the rest of
// the window stays usable. Afterwards the items come back as the link stands.
TEST_F(ShellTest, WhileTheLineIsInUseNoOtherLineCommandStarts) {
  const std::vector<int> lineCommands = {CMD_CONNECT, CMD_DISCONNECT, CMD_READ,   CMD_VERIFY, CMD_WRITE,
                                         CMD_MEMORY,  CMD_SCAN,       CMD_REMOTE, CMD_PORT};
  for (int running : {CMD_CONNECT, CMD_DISCONNECT, CMD_MEMORY, CMD_REMOTE}) {
    SCOPED_TRACE(running);
    shell.SetConnected(running != CMD_CONNECT, "");
    host.log.clear();
    MenuState during;
    host.onEditor = [&](int id) {
      if (id != running) return false;
      during = host.menu;
      for (int other : lineCommands) shell.Dispatch(other);
      shell.Dispatch(CMD_BASIC_PARAMS);
      return false;
    };
    shell.Dispatch(running);
    EXPECT_TRUE(during.lineBusy);
    for (int id : lineCommands) EXPECT_FALSE(CommandEnabled(during, id)) << id;
    EXPECT_TRUE(CommandEnabled(during, CMD_EXIT));
    EXPECT_TRUE(CommandEnabled(during, CMD_SAVE));
    // Only the running window and the one that does not use the line were opened.
    ASSERT_EQ(host.log.size(), 2u) << ::testing::PrintToString(host.log);
    EXPECT_EQ(host.log[1], "BasicParams");
    EXPECT_FALSE(host.menu.lineBusy);
    EXPECT_EQ(CommandEnabled(host.menu, CMD_PORT), !host.menu.connected) << "Port only while disconnected";
  }
}

TEST_F(ShellTest, IdsWithoutAnEntryDoNothing) {
  AddGroup(model, selection, ShellGroup("g", 2, 1));
  host.focus = ID_RECEIVE_LIST;
  const ProjectModel before = model;
  for (int id : {0, 3, 100, 111, 118, 119, 120, 152, 400, 403, 408, 410, 415, 427, 449, 451, 800, 65535, -1}) {
    shell.Dispatch(id);
    shell.Dispatch(id, NOTIFY_SELCHANGE);
  }
  EXPECT_TRUE(host.log.empty());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(model.GroupCount(), before.GroupCount());
  EXPECT_EQ(model.modified, before.modified);
  EXPECT_EQ(model.frameArea, before.frameArea);
  EXPECT_EQ(selection.editMode, EDIT_NONE);
}

// Both writes, into either frame area, open nothing when the checks before a write
// refuse the project; the frame area comes back all the same.
TEST_F(ShellTest, WriteIsNotOpenedWhenTheChecksBeforeAWriteFail) {
  host.checkResult = false;
  for (int id : {CMD_WRITE, CMD_WRITE_FRAME_AREA_1}) {
    host.log.clear();
    shell.Dispatch(id);
    EXPECT_EQ(host.log, (Log{"CheckBeforeWrite"})) << id;
    EXPECT_EQ(model.frameArea, 2) << id;
  }
}

// The host notes the model's frame area at the moment the write window opens. The special command
// sets it to 1 for that call and puts 2 back, so the plain Write that follows is noted with 2,
// giving 1, 2.
TEST_F(ShellTest, WriteOfFrameAreaOneRestoresTheArea) {
  shell.Dispatch(CMD_WRITE_FRAME_AREA_1);
  EXPECT_EQ(host.writeFrameAreas, std::vector<int>{1});
  EXPECT_EQ(model.frameArea, 2);
  shell.Dispatch(CMD_WRITE);
  EXPECT_EQ(host.writeFrameAreas, (std::vector<int>{1, 2}));
}

// Each editor runs three times: left without OK, accepted without a change, and accepted with a
// raised ttl. Only the third marks the project, so an editor's answer of true is not enough; the
// content has to differ from the saved state.
TEST_F(ShellTest, EditorsThatChangedTheProjectMarkItModified) {
  for (int id : {CMD_BASIC_PARAMS, CMD_MAIL_SETTINGS, CMD_ADDRESS_BOOK, CMD_MESSAGES}) {
    model.modified = false;
    host.editorResult = false;
    shell.Dispatch(id);
    EXPECT_FALSE(model.modified) << id;
    host.editorResult = true;  // OK without a change leaves the project as saved
    shell.Dispatch(id);
    EXPECT_FALSE(model.modified) << id;
    host.onEditor = [&](int) {
      ++model.basicParams.ttl;
      return true;
    };
    shell.Dispatch(id);
    EXPECT_TRUE(model.modified) << id;
    EXPECT_EQ(host.title, "Orna Editor[NONAME]*") << id;
    // Without a callback the host falls back on `editorResult`, and the next editor in the loop
    // starts without a change of its own.
    host.onEditor = nullptr;
    shell.Dispatch(CMD_UNDO);  // back at the saved state
    EXPECT_FALSE(model.modified) << id;
  }
}

// `receive` and `send` are the frame counts of the group, `list` and `line` the selection in the
// window. `slot` is the expected place in the group, where the receive frames come first and the
// send frames follow.
struct EditorCase {
  const char* what;
  int receive, send;
  int list, line;
  int editMode;  // EDIT_NONE: the editor is not opened
  int slot;
};

class FrameEditorOpening : public ShellTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(FrameEditorOpening, ModeAndSlotFollowTheSelectedLine) {
  const EditorCase& c = GetParam();
  AddGroup(model, selection, ShellGroup("g", c.receive, c.send));
  selection.selectedList = c.list;
  selection.selectedItem = c.line;
  shell.Dispatch(ID_RECEIVE_LIST, NOTIFY_DBLCLK);
  if (c.editMode == EDIT_NONE) {
    EXPECT_TRUE(host.log.empty());
    return;
  }
  ASSERT_EQ(host.editorCalls.size(), 1u);
  EXPECT_EQ(host.editorCalls[0], std::make_pair(c.editMode, c.slot));
  EXPECT_EQ(selection.editMode, EDIT_NONE);
}

INSTANTIATE_TEST_SUITE_P(Lines, FrameEditorOpening,
                         ::testing::Values(EditorCase{"AddReceive", 2, 0, kReceiveList, 2, ADD_RECEIVE, 2},
                                           EditorCase{"InsertReceive", 2, 1, kReceiveList, 2, INSERT_RECEIVE, 2},
                                           EditorCase{"EditReceive", 2, 1, kReceiveList, 1, EDIT_RECEIVE, 1},
                                           EditorCase{"EditSend", 2, 1, kSendList, 0, EDIT_SEND, 2},
                                           EditorCase{"AddSend", 2, 1, kSendList, 1, ADD_SEND, 3},
                                           EditorCase{"LineGone", 2, 1, kReceiveList, 3, EDIT_NONE, 0},
                                           EditorCase{"NoSelectionYet", 2, 1, 0, 0, EDIT_NONE, 0},
                                           EditorCase{"FullGroupHasNoAddLine", 8, 8, kReceiveList, 8, EDIT_NONE, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShellTest, FrameEditorWithoutGroupDoesNothing) {
  selection.selectedList = kReceiveList;
  host.focus = ID_RECEIVE_LIST;
  for (int id : {int(ID_OK), int(CMD_INSERT_KEY)}) shell.Dispatch(id);
  shell.Dispatch(ID_SEND_LIST, NOTIFY_DBLCLK);
  EXPECT_TRUE(host.log.empty());
}

TEST_F(ShellTest, ChangedFrameRefillsTheListsAndAlwaysRefreshesThePanel) {
  AddGroup(model, selection, ShellGroup("g", 0, 0));
  selection.selectedList = kReceiveList;
  selection.selectedItem = 0;
  host.onFrameEditor = [&] {
    model.groups[0].frames[0] = testing::ShellFrame("NEW", RECEIVE);
    return true;
  };
  shell.Dispatch(ID_RECEIVE_LIST, NOTIFY_DBLCLK);
  EXPECT_EQ(host.lists.receive.lines.front(), "00 NEW");
  EXPECT_EQ(host.info.caption, "Frame information[00:NEW]");
  EXPECT_TRUE(model.modified);
}

// `log` holds the windows expected to open and `boxes` the number of message boxes, which tells a
// Delete that asked from one that did nothing.
struct KeyCase {
  const char* what;
  int command;
  int focus;
  Log log;
  int boxes;
};

class KeyFocusRules : public ShellTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFocusRules, OnlyTheFocusAtHandlingTimeDecides) {
  const KeyCase& c = GetParam();
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  selection.selectedList = kReceiveList;
  selection.selectedItem = 0;
  host.focus = c.focus;
  host.caret[ID_RECEIVE_LIST] = 0;
  host.caret[ID_SEND_LIST] = 0;
  messages.answers = {BUTTON_CANCEL};
  shell.Dispatch(c.command);
  EXPECT_EQ(host.log, c.log);
  EXPECT_EQ(int(messages.shown.size()), c.boxes);
  if (c.log == Log{"GroupCommand"}) {
    ASSERT_EQ(host.editorCalls.size(), 1u);
    EXPECT_EQ(host.editorCalls[0].first, ADD_GROUP);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFocusRules,
    ::testing::Values(KeyCase{"InsertOnGroupList", CMD_INSERT_KEY, ID_GROUP_LIST, {"GroupCommand"}, 0},
                      KeyCase{"InsertOnReceiveList", CMD_INSERT_KEY, ID_RECEIVE_LIST, {"FrameEditor"}, 0},
                      KeyCase{"InsertOnSendList", CMD_INSERT_KEY, ID_SEND_LIST, {"FrameEditor"}, 0},
                      KeyCase{"InsertOnAButton", CMD_INSERT_KEY, ID_ADD_GROUP, {}, 0},
                      KeyCase{"InsertInAnotherDialog", CMD_INSERT_KEY, 0, {}, 0},
                      KeyCase{"DeleteOnReceiveList", CMD_DELETE_KEY, ID_RECEIVE_LIST, {}, 1},
                      KeyCase{"DeleteOnSendList", CMD_DELETE_KEY, ID_SEND_LIST, {}, 1},
                      KeyCase{"DeleteOnGroupList", CMD_DELETE_KEY, ID_GROUP_LIST, {}, 0},
                      KeyCase{"DeleteInAnotherDialog", CMD_DELETE_KEY, 0, {}, 0},
                      KeyCase{"EnterOnReceiveList", ID_OK, ID_RECEIVE_LIST, {"FrameEditor"}, 0},
                      KeyCase{"EnterOnGroupList", ID_OK, ID_GROUP_LIST, {}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShellTest, DeleteKeyDeletesTheCaretFrameOfTheFocusedList) {
  AddGroup(model, selection, ShellGroup("g", 2, 2));
  selection.selectedList = kSendList;
  selection.selectedItem = 1;
  host.focus = ID_SEND_LIST;
  host.caret[ID_SEND_LIST] = 1;
  shell.Dispatch(CMD_DELETE_KEY);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Delete selected group[S1]?");
  EXPECT_EQ(host.lists.send.lines, (std::vector<std::string>{"02 S0", "            -  Add  -"}));
  EXPECT_EQ(host.lists.send.selected, 1);  // the same index, now the add line
  EXPECT_EQ(host.info.caption, "Frame information");
  EXPECT_TRUE(model.modified);
}

TEST_F(ShellTest, GroupButtonsRunTheGroupCommandWithTheirMode) {
  AddGroup(model, selection, ShellGroup("g", 1, 0));
  Shell opened{model, selection, {host, messages, dialogs, profile, port}};  // the group is where the project starts
  for (int id : {int(ID_ADD_GROUP), int(ID_DELETE_GROUP), int(ID_EDIT_GROUP)}) opened.Dispatch(id);
  ASSERT_EQ(host.editorCalls.size(), 3u);
  EXPECT_EQ(host.editorCalls[0].first, ADD_GROUP);
  EXPECT_EQ(host.editorCalls[1].first, DELETE_GROUP);
  EXPECT_EQ(host.editorCalls[2].first, EDIT_GROUP);
  EXPECT_EQ(selection.editMode, EDIT_NONE);
  EXPECT_FALSE(model.modified);  // nothing was carried out
}

// The group shown is deleted: the one that took its line is shown, or the new last one.
TEST_F(ShellTest, CarriedOutDeletionRefreshesListsAndMarksModified) {
  struct Case {
    int shown;
    const char* left;
    const char* firstLine;  // of the list that is not empty
  } cases[] = {{0, "b", "00 S0"}, {1, "a", "00 R0"}};
  for (const Case& c : cases) {
    model.groups.clear();
    AddGroup(model, selection, ShellGroup("a", 1, 0));
    AddGroup(model, selection, ShellGroup("b", 0, 1));
    model.groups[0].asciiConversion = 2;
    model.groups[1].asciiConversion = 2;
    selection.currentGroup = c.shown;
    model.modified = false;
    host.onGroupCommand = [&] { return DeleteGroup(model, selection.currentGroup) == 0; };
    shell.Dispatch(ID_DELETE_GROUP);
    EXPECT_TRUE(model.modified) << c.left;
    EXPECT_EQ(host.groups.names, std::vector<std::string>{c.left});
    EXPECT_EQ(host.groups.selected, 0) << c.left;
    EXPECT_EQ(selection.currentGroup, 0) << c.left;
    const FrameList& filled = host.lists.receive.lines.size() > 1 ? host.lists.receive : host.lists.send;
    EXPECT_EQ(filled.lines.front(), c.firstLine);
    EXPECT_EQ(host.asciiLabel, "ASCII Conversion : set") << c.left;
  }
}

TEST_F(ShellTest, GroupListSelectionSwitchesTheFrameLists) {
  AddGroup(model, selection, ShellGroup("a", 1, 0));
  AddGroup(model, selection, ShellGroup("b", 0, 2));
  model.groups[1].asciiConversion = 2;
  host.selected[ID_GROUP_LIST] = 1;
  shell.Dispatch(ID_GROUP_LIST, NOTIFY_SELCHANGE);
  EXPECT_EQ(selection.currentGroup, 1);
  EXPECT_EQ(host.lists.send.lines.size(), 3u);
  EXPECT_EQ(host.asciiLabel, "ASCII Conversion : set");
}

TEST_F(ShellTest, ListSelectionTakesTheLineAndClearsTheOtherList) {
  AddGroup(model, selection, ShellGroup("g", 2, 1));
  host.selected[ID_RECEIVE_LIST] = 1;
  host.selected[ID_SEND_LIST] = 0;
  shell.Dispatch(ID_SEND_LIST, NOTIFY_SELCHANGE);
  EXPECT_EQ(selection.selectedList, kSendList);
  EXPECT_EQ(selection.currentFrameSlot, 2);
  EXPECT_EQ(host.selected[ID_RECEIVE_LIST], -1);
  EXPECT_EQ(host.info.caption, "Frame information[02:S0]");
}

TEST_F(ShellTest, FocusMakesTheCaretLineTheSelection) {
  AddGroup(model, selection, ShellGroup("g", 2, 1));
  host.caret[ID_RECEIVE_LIST] = 1;
  shell.Dispatch(ID_RECEIVE_LIST, NOTIFY_SETFOCUS);
  EXPECT_EQ(host.selected[ID_RECEIVE_LIST], 1);
  EXPECT_EQ(selection.selectedList, kReceiveList);
  EXPECT_EQ(selection.selectedItem, 1);

  host.caret.erase(ID_SEND_LIST);  // a list never visited: its first line
  shell.Dispatch(ID_SEND_LIST, NOTIFY_SETFOCUS);
  EXPECT_EQ(selection.selectedList, kSendList);
  EXPECT_EQ(selection.selectedItem, 0);
  EXPECT_EQ(host.selected[ID_RECEIVE_LIST], -1);
}

// Cancel in the type dialog gives -1, and the start ends without writing to the profile. The
// number after "Type" in the log is the kind offered as the preselection.
TEST_F(ShellTest, StartCancelledEndsWithoutWritingSettings) {
  profile.values["PORT/ComPort"] = "3";
  host.typeAnswer = -1;
  EXPECT_EQ(shell.Start(), -1);
  EXPECT_EQ(host.log, Log{"Type 0"});
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(ShellTest, StartShowsAnEmptyProjectOfTheChosenKind) {
  profile.values["PORT/ComPort"] = "3";
  host.typeAnswer = VORNA;
  ASSERT_EQ(shell.Start(), 0);
  EXPECT_EQ(model.moduleKind, VORNA);
  EXPECT_EQ(model.frameArea, 2);
  EXPECT_EQ(port.chosen, std::vector<int16_t>{3}) << "the remembered port is chosen once, as the shell starts";
  EXPECT_EQ(host.title, "Orna Editor[NONAME]");
  EXPECT_EQ(host.linkLabel, "LINK : VORNA");
  EXPECT_FALSE(host.menu.connected);
  EXPECT_EQ(host.menu.kind, VORNA);
  EXPECT_TRUE(host.groups.names.empty());
  EXPECT_EQ(host.info.caption, "Frame information");
}

// The failure isn't fatal: after the message the start goes on with the type dialog. Name and path
// are both cleared, so the title falls back to NONAME.
TEST_F(ShellTest, StartForgetsARememberedFileThatCannotBeOpened) {
  profile.values["File/FileName"] = "gone.ent";
  profile.values["File/FilePath"] = "/nonexistent/dir/gone.ent";
  host.typeAnswer = ORNA;
  ASSERT_EQ(shell.Start(), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "[/nonexistent/dir/gone.ent] Can't Open File! (No such file or directory)");
  EXPECT_EQ(messages.shown[0].caption, "Open File");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
  EXPECT_EQ(host.log, Log{"Type 0"});  // the message comes before the type dialog
  EXPECT_EQ(model.fileName, "");
  EXPECT_EQ(model.filePath, "");
  EXPECT_EQ(host.title, "Orna Editor[NONAME]");
}

TEST_F(ShellTest, CloseCancelledAtThePromptKeepsEverything) {
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  model.modified = true;
  messages.answers = {BUTTON_CANCEL};
  EXPECT_FALSE(shell.Close());
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kSaveModifiedFile});
  EXPECT_EQ(model.GroupCount(), 1);
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(ShellTest, CloseDeletesGroupsClearsMailAndWritesSettingsLast) {
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  model.modified = true;
  model.fileName = "plant.ent";
  model.filePath = "/data/plant.ent";
  model.emailSettings.useEmail = 1;
  model.mailMessages[3] = MailMessage{};
  port.index = 6;
  messages.answers = {BUTTON_NO};
  profile.onWrite = [&] {
    EXPECT_EQ(model.GroupCount(), 0);
    EXPECT_EQ(model.emailSettings.useEmail, 0);
    EXPECT_FALSE(model.mailMessages[3].has_value());
  };
  EXPECT_TRUE(shell.Close());
  EXPECT_TRUE(shell.SettingsWritten());
  // No recent files: no key of theirs, not even an empty one (the eight go in the same write).
  EXPECT_EQ(profile.writes, (Log{"File/FileName=plant.ent", "File/FilePath=/data/plant.ent", "PORT/ComPort=6"}));
  EXPECT_EQ(profile.batches, std::vector<size_t>{11});  // one write: a kill leaves the old settings or the new
}

TEST_F(ShellTest, NewAsksTheKindFirstAndChangesNothingWhenThePromptStops) {
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  model.moduleKind = VORNA;
  model.emailSettings.useEmail = 1;
  model.modified = true;
  model.fileName = "plant.ent";
  host.typeAnswer = ORNA;
  messages.answers = {BUTTON_CANCEL};
  shell.Dispatch(CMD_NEW);
  EXPECT_EQ(host.log, Log{"Type 1"});
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kSaveModifiedFile});  // only the save prompt
  EXPECT_EQ(model.moduleKind, VORNA);
  EXPECT_EQ(model.emailSettings.useEmail, 1);
  EXPECT_EQ(model.GroupCount(), 1);
  EXPECT_EQ(model.fileName, "plant.ent");
  EXPECT_TRUE(model.modified);
}

TEST_F(ShellTest, NewStartsAnEmptyProjectWithoutMailData) {
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  model.fileName = "plant.ent";
  model.filePath = "/data/plant.ent";
  model.mailMessages[0] = MailMessage{};
  host.typeAnswer = ORNA;
  shell.Dispatch(CMD_NEW);
  EXPECT_EQ(model.GroupCount(), 0);
  EXPECT_FALSE(model.mailMessages[0].has_value());
  EXPECT_EQ(host.title, "Orna Editor[NONAME]");
  EXPECT_TRUE(host.groups.names.empty());
  EXPECT_TRUE(host.lists.receive.lines.empty());

  host.typeAnswer = -1;  // Cancel in the type dialog: nothing happens
  AddGroup(model, selection, ShellGroup("h", 0, 0));
  shell.Dispatch(CMD_NEW);
  EXPECT_EQ(model.GroupCount(), 1);
}

TEST_F(ShellTest, ReadDialogLeftWithoutAReadGivesTheProjectBack) {
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  AddGroup(model, selection, ShellGroup("h", 0, 2));
  model.modified = true;
  model.filePath = "/work/pumps.ent";
  host.selected[ID_GROUP_LIST] = 1;
  shell.Dispatch(ID_GROUP_LIST, NOTIFY_SELCHANGE);
  host.selected[ID_SEND_LIST] = 1;
  shell.Dispatch(ID_SEND_LIST, NOTIFY_SELCHANGE);
  messages.answers = {BUTTON_NO};
  host.readTakes = false;
  shell.Dispatch(CMD_READ);
  EXPECT_EQ(host.log, Log{"Read"});
  ASSERT_EQ(model.GroupCount(), 2);
  EXPECT_EQ(GetText(model.groups[0].name), "g");
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(model.filePath, "/work/pumps.ent");
  // As it was shown: the second group and its send line.
  EXPECT_EQ(host.groups.selected, 1);
  EXPECT_EQ(host.lists.send.selected, 1);
  EXPECT_EQ(host.info.caption, "Frame information[01:S1]");
}

// What a read takes is shown from its first group, whichever group was shown before.
TEST_F(ShellTest, AReadShowsTheFirstGroupItTook) {
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  AddGroup(model, selection, ShellGroup("h", 0, 2));
  host.selected[ID_GROUP_LIST] = 1;
  shell.Dispatch(ID_GROUP_LIST, NOTIFY_SELCHANGE);
  host.onRead = [&] { model.groups = {ShellGroup("r1", 2, 0), ShellGroup("r2", 0, 1)}; };
  messages.answers = {BUTTON_NO};  // the save prompt before the read
  shell.Dispatch(CMD_READ);
  EXPECT_EQ(host.groups.names, (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(host.groups.selected, 0);
  EXPECT_EQ(host.lists.receive.lines.front(), "00 R0");

  // A read that takes no frames leaves no group shown.
  host.onRead = [&] { model.basicParams.stationNo = 3; };
  messages.answers = {BUTTON_NO};
  shell.Dispatch(CMD_READ);
  EXPECT_TRUE(host.groups.names.empty());
  EXPECT_EQ(host.groups.selected, -1);
  EXPECT_EQ(selection.currentGroup, -1);
}

// The scan reads into scratch models only: a scan closed without choosing a slot
// leaves the project alone and asks nothing; a chosen slot goes through Read's frame.
TEST_F(ShellTest, ScanTouchesTheProjectOnlyThroughReadIntoProject) {
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  model.modified = true;
  host.scanChoosesSlot = false;
  shell.Dispatch(CMD_SCAN);
  EXPECT_EQ(host.log, Log{"Scan"});
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(model.GroupCount(), 1);

  host.log.clear();
  host.scanChoosesSlot = true;
  host.readTakes = false;
  messages.answers = {BUTTON_NO};  // not saved: the read that takes nothing gives it back
  shell.Dispatch(CMD_SCAN);
  EXPECT_EQ(host.log, (Log{"Scan", "SlotRead"}));
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kSaveModifiedFile});
  ASSERT_EQ(model.GroupCount(), 1);
  EXPECT_TRUE(model.modified);

  host.log.clear();
  messages.Clear();
  host.readTakes = true;
  host.onRead = [&] { AddGroup(model, selection, ShellGroup("read", 1, 0)); };
  messages.answers = {BUTTON_NO};
  shell.Dispatch(CMD_SCAN);
  EXPECT_EQ(host.log, (Log{"Scan", "SlotRead"}));
  ASSERT_EQ(model.GroupCount(), 1);
  EXPECT_EQ(GetText(model.groups[0].name), "read");
}

TEST_F(ShellTest, SelectTypeAndReadRunThePromptBeforeTheirDialog) {
  for (int id : {CMD_SELECT_TYPE, CMD_READ}) {
    AddGroup(model, selection, ShellGroup("g", 1, 1));
    model.modified = true;
    host.log.clear();
    messages.Clear();
    messages.answers = {BUTTON_CANCEL};
    shell.Dispatch(id);
    EXPECT_TRUE(host.log.empty()) << id;
    EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kSaveModifiedFile}) << id;
    EXPECT_EQ(model.GroupCount(), 1) << id;

    messages.answers = {BUTTON_NO};
    host.typeAnswer = VORNA;
    shell.Dispatch(id);
    EXPECT_EQ(model.GroupCount(), 0) << id;
    EXPECT_EQ(host.log, Log{id == CMD_READ ? "Read" : "Type 0"}) << id;
    model.moduleKind = ORNA;
  }
}

TEST_F(ShellTest, SaveAndOpenFollowTheFileInTheTitle) {
  std::string path = ::testing::TempDir() + "shell_save_open.ent";
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  model.modified = true;
  dialogs.savePath = path;
  shell.Dispatch(CMD_SAVE);
  EXPECT_EQ(dialogs.saveCalls, 1);  // a new project always asks for a file
  EXPECT_EQ(host.title, "Orna Editor[shell_save_open.ent]");
  EXPECT_FALSE(model.modified);

  dialogs.savePath.clear();  // Save As cancelled: the title stays
  shell.Dispatch(CMD_SAVE_AS);
  EXPECT_EQ(dialogs.saveCalls, 2);
  EXPECT_EQ(host.title, "Orna Editor[shell_save_open.ent]");

  host.typeAnswer = VORNA;
  shell.Dispatch(CMD_NEW);
  EXPECT_EQ(host.title, "Orna Editor[NONAME]");
  dialogs.openPath = path;
  shell.Dispatch(CMD_OPEN);
  EXPECT_EQ(host.title, "Orna Editor[shell_save_open.ent]");
  EXPECT_EQ(model.moduleKind, ORNA);
  EXPECT_EQ(host.linkLabel, "LINK : ORNA");
  EXPECT_EQ(host.menu.kind, ORNA);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"g"});
  EXPECT_EQ(host.lists.receive.lines.front(), "00 R0");
}

}  // namespace
}  // namespace orna
