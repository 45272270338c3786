// The shell's desktop habits: undo and redo with `modified` and the title
// following them, recent files, a file opened from the command line or a drop,
// and no e-mail data lost by choosing the module kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/commands.h"
#include "app/kind_change.h"
#include "app/project_fixtures.h"
#include "app/scripted_host.h"
#include "app/shell_fixture.h"
#include "model/image.h"
#include "support/scratch_folder.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::AddGroup;
using testing::ScriptedHost;
using testing::ScriptedMessages;
using testing::ShellGroup;
using Log = std::vector<std::string>;

// A fast-module project with e-mail settings, one address and two messages.
void FillMail(ProjectModel& m) {
  m.moduleKind = VORNA;
  m.emailSettings.useEmail = 1;
  m.emailSettings.pop3Server[0] = 10;
  // Entry 5 here and messages 0 and 9 below leave gaps, so a count must look at the entries in use
  // and not stop at the first empty one.
  m.addressBook[5].kind = ADDRESS_USER;
  m.mailMessages[0] = MailMessage{};
  m.mailMessages[9] = MailMessage{};
}

class DesktopShell : public testing::ShellFixture {
 protected:
  // A frame file written the way Save writes it.
  std::string WriteProject(const std::string& name, const std::function<void(ProjectModel&)>& fill) {
    ProjectModel m;
    fill(m);
    m.filePath = dir / name;
    m.fileName = name;
    // The save gets its own message object, so nothing it might show is counted among the messages
    // a test checks. The check is a non-fatal one because a function that returns a value can't
    // use the ASSERT macros.
    ScriptedMessages quiet;
    EXPECT_EQ(SaveProject(m, {quiet, dialogs, nullptr}, false), 0);
    return m.filePath;
  }

  void Remember(const std::string& path) {
    profile.values["File/FileName"] = fs::path(path).filename().string();
    profile.values["File/FilePath"] = path;
  }

  // The group editor adds a group named `name`.
  void AddsGroup(const std::string& name) {
    host.onGroupCommand = [this, name] {
      model.groups.push_back(ShellGroup(name, 1, 0));
      selection.currentGroup = model.GroupCount() - 1;
      return true;
    };
  }

  // Each test its own folder: ctest runs them side by side.
  testing::ScratchFolder dir{"desktop-shell"};
};

// Three changes make three steps: a group, station number 7 and the deletion of the group's frame.
// Three undos take them back in reverse order to the empty start, where the modified mark and the
// star in the title go away. Two redos then bring back the group and the number, with the frame
// deletion still left to redo.
TEST_F(DesktopShell, UndoAndRedoTakeBackEveryAcceptedChange) {
  host.typeAnswer = ORNA;
  ASSERT_EQ(shell.Start(), 0);
  EXPECT_FALSE(host.menu.canUndo);
  EXPECT_EQ(host.title, "Orna Editor[NONAME]");

  AddsGroup("line1");
  shell.Dispatch(ID_ADD_GROUP);
  host.onEditor = [&](int) {
    model.basicParams.stationNo = 7;
    return true;
  };
  shell.Dispatch(CMD_BASIC_PARAMS);
  host.selected[ID_RECEIVE_LIST] = 0;  // the frame of line1, then the Delete key on it
  shell.Dispatch(ID_RECEIVE_LIST, NOTIFY_SELCHANGE);
  host.focus = ID_RECEIVE_LIST;
  host.caret[ID_RECEIVE_LIST] = 0;
  shell.Dispatch(CMD_DELETE_KEY);
  ASSERT_EQ(CountFrames(&model.groups[0], RECEIVE), 0);
  EXPECT_TRUE(host.menu.canUndo);
  EXPECT_EQ(host.title, "Orna Editor[NONAME]*");

  shell.Dispatch(CMD_UNDO);
  EXPECT_EQ(CountFrames(&model.groups[0], RECEIVE), 1);
  EXPECT_EQ(host.lists.receive.lines.front(), "00 R0");  // the window shows the state put back
  EXPECT_TRUE(host.menu.canRedo);
  shell.Dispatch(CMD_UNDO);
  EXPECT_EQ(model.basicParams.stationNo, 0);
  shell.Dispatch(CMD_UNDO);
  EXPECT_EQ(model.GroupCount(), 0);
  EXPECT_TRUE(host.groups.names.empty());
  EXPECT_FALSE(model.modified);  // back where the editor started
  EXPECT_EQ(host.title, "Orna Editor[NONAME]");
  EXPECT_FALSE(host.menu.canUndo);

  shell.Dispatch(CMD_REDO);
  shell.Dispatch(CMD_REDO);
  EXPECT_EQ(model.GroupCount(), 1);
  EXPECT_EQ(model.basicParams.stationNo, 7);
  EXPECT_TRUE(model.modified);
  EXPECT_TRUE(host.menu.canRedo);
}

// Choosing a group is no change of the project; an undo or a redo shows the group
// that was last shown in the state it comes back to.
TEST_F(DesktopShell, UndoAndRedoComeBackToTheGroupLastShownAndChoosingOneIsNoStep) {
  const std::string path = WriteProject("two.ent", [](ProjectModel& m) {
    m.groups.push_back(ShellGroup("a", 1, 0));
    m.groups.push_back(ShellGroup("b", 0, 1));
  });
  ASSERT_EQ(shell.OpenFile(path), 0);
  EXPECT_EQ(host.groups.selected, 0);  // an opened file shows its first group
  auto show = [&](int group) {
    host.selected[ID_GROUP_LIST] = group;
    shell.Dispatch(ID_GROUP_LIST, NOTIFY_SELCHANGE);
  };
  show(1);
  host.selected[ID_SEND_LIST] = 0;
  shell.Dispatch(ID_SEND_LIST, NOTIFY_SELCHANGE);
  EXPECT_FALSE(model.modified);
  EXPECT_FALSE(host.menu.canUndo);
  EXPECT_EQ(host.title, "Orna Editor[two.ent]");

  host.onEditor = [&](int) {
    model.basicParams.stationNo = 9;
    return true;
  };
  shell.Dispatch(CMD_BASIC_PARAMS);
  show(0);
  EXPECT_TRUE(host.menu.canUndo);
  EXPECT_FALSE(host.menu.canRedo) << "the group chosen after the change took no step";

  shell.Dispatch(CMD_UNDO);
  EXPECT_EQ(model.basicParams.stationNo, 0);
  EXPECT_EQ(host.groups.selected, 1);
  EXPECT_EQ(host.lists.send.selected, -1) << "no frame line is chosen in a state put back";
  EXPECT_FALSE(model.modified);
  shell.Dispatch(CMD_REDO);
  EXPECT_EQ(model.basicParams.stationNo, 9);
  EXPECT_EQ(host.groups.selected, 0);
  EXPECT_TRUE(model.modified);
}

// The history has three states: empty, "a", and "a" with "b"; the save falls on the second. Going
// back from the third reaches the saved state and clears the mark, and one step further sets it
// again, because the file holds a group the project no longer has.
TEST_F(DesktopShell, ModifiedFollowsTheUndoPositionAroundASave) {
  host.typeAnswer = ORNA;
  ASSERT_EQ(shell.Start(), 0);
  AddsGroup("a");
  shell.Dispatch(ID_ADD_GROUP);
  dialogs.savePath = dir / "saved.ent";
  shell.Dispatch(CMD_SAVE);
  EXPECT_EQ(host.title, "Orna Editor[saved.ent]");
  AddsGroup("b");
  shell.Dispatch(ID_ADD_GROUP);
  EXPECT_EQ(host.title, "Orna Editor[saved.ent]*");

  shell.Dispatch(CMD_UNDO);  // the saved state: no prompt is needed to close
  EXPECT_EQ(host.title, "Orna Editor[saved.ent]");
  EXPECT_FALSE(model.modified);
  shell.Dispatch(CMD_UNDO);  // before the save: differs from the file
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(host.title, "Orna Editor[saved.ent]*");

  // Opening a file starts a new history.
  messages.answers = {BUTTON_NO};
  // The file just saved is opened again. It holds "a" alone, so the group must come from the file
  // and not from the history, which has nothing left to undo.
  dialogs.openPath = dialogs.savePath;
  shell.Dispatch(CMD_OPEN);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"a"});
  EXPECT_FALSE(host.menu.canUndo);
  EXPECT_FALSE(model.modified);
}

// The online windows only read the project; a write builds its image into the
// records (counts, indexes, lengths) and says so. What a save would write is what counts.
TEST_F(DesktopShell, WindowsThatChangeNoSavedByteNeitherMarkNorStep) {
  const std::string path = WriteProject("plant.ent", [](ProjectModel& m) {
    m.moduleKind = VORNA;
    m.groups.push_back(ShellGroup("line", 2, 1));
  });
  ASSERT_EQ(shell.OpenFile(path), 0);
  // As the file's decoding leaves them: the fields the image building fills, stale.
  for (auto& frame : model.groups[0].frames)
    if (frame) frame->segments[0].index = 9, frame->totalLength = 0;
  host.onEditor = [&](int) {
    ImageSize(model);
    return true;
  };
  for (int id : {CMD_WRITE, CMD_VERIFY, CMD_MEMORY, CMD_REMOTE, CMD_SCAN, CMD_PORT, CMD_BASIC_PARAMS, CMD_PRINT}) {
    SCOPED_TRACE(id);
    shell.SetConnected(id != CMD_PORT, "");
    shell.Dispatch(id);
    EXPECT_FALSE(model.modified);
    EXPECT_EQ(host.title, "Orna Editor[plant.ent]");
    EXPECT_FALSE(host.menu.canUndo);
  }
}

// Modified is the file's bytes against the project's, however the project got there.
TEST_F(DesktopShell, AChangeTakenBackByHandIsNoLongerModified) {
  const std::string path = WriteProject("plant.ent", [](ProjectModel& m) { m.basicParams.ttl = 5; });
  ASSERT_EQ(shell.OpenFile(path), 0);
  for (uint8_t ttl : {uint8_t(6), uint8_t(5)}) {
    host.onEditor = [&, ttl](int) {
      model.basicParams.ttl = ttl;
      return true;
    };
    shell.Dispatch(CMD_BASIC_PARAMS);
  }
  EXPECT_FALSE(model.modified);
  EXPECT_EQ(host.title, "Orna Editor[plant.ent]");
  EXPECT_TRUE(host.menu.canUndo) << "each was a real change";
  messages.Clear();
  EXPECT_TRUE(shell.Close());
  EXPECT_TRUE(messages.shown.empty()) << "nothing to save";
}

TEST_F(DesktopShell, AKeyPressedInsideAnEditorLeavesTheUnsavedChangesMarked) {
  host.typeAnswer = VORNA;
  ASSERT_EQ(shell.Start(), 0);
  AddsGroup("unsaved");
  shell.Dispatch(ID_ADD_GROUP);
  // The e-mail editors watch `modified` for their own changes; the Delete key in
  // one of their fields reaches the main window while they run.
  host.onEditor = [&](int) {
    // The callback does what such an editor does: it keeps the mark, clears it, and puts it back
    // on leaving. The nested Dispatch comes while the mark is false, and it must not take that for
    // a saved project.
    const bool was = model.modified;
    model.modified = false;
    shell.Dispatch(CMD_DELETE_KEY);
    model.modified = was;
    return false;
  };
  shell.Dispatch(CMD_ADDRESS_BOOK);
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(host.title, "Orna Editor[NONAME]*");
}

TEST_F(DesktopShell, AChangeNoWindowReportedStillAsksToBeSaved) {
  host.typeAnswer = ORNA;
  ASSERT_EQ(shell.Start(), 0);
  host.onEditor = [&](int) {
    model.groups.push_back(ShellGroup("quiet", 0, 0));
    return false;
  };
  shell.Dispatch(CMD_REMOTE);
  EXPECT_TRUE(model.modified);
  messages.answers = {BUTTON_CANCEL};
  EXPECT_FALSE(shell.Close());
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kSaveModifiedFile});
}

TEST_F(DesktopShell, AReadIntoTheProjectIsOneStepBack) {
  host.typeAnswer = ORNA;
  ASSERT_EQ(shell.Start(), 0);
  AddsGroup("mine");
  shell.Dispatch(ID_ADD_GROUP);
  host.onRead = [&] {
    model.groups = {ShellGroup("module", 1, 1)};
    model.modified = true;
  };
  messages.answers = {BUTTON_NO};  // the save prompt before the read
  shell.Dispatch(CMD_READ);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"module"});
  EXPECT_TRUE(model.modified);
  shell.Dispatch(CMD_UNDO);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"mine"});
  EXPECT_TRUE(model.modified);  // a read leaves nothing saved to come back to
}

TEST_F(DesktopShell, AFileFromTheCommandLineBringsItsKindWithoutTheTypeQuestion) {
  const std::string remembered =
      WriteProject("remembered.ent", [](ProjectModel& m) { m.groups.push_back(ShellGroup("old", 1, 0)); });
  const std::string given = WriteProject("given.ent", [](ProjectModel& m) {
    FillMail(m);
    m.groups.push_back(ShellGroup("new", 1, 1));
  });
  Remember(remembered);
  profile.values["PORT/ComPort"] = "3";
  ASSERT_EQ(shell.Start(given), 0);
  EXPECT_EQ(host.log, Log{});  // no type dialog
  EXPECT_EQ(model.moduleKind, VORNA);
  EXPECT_EQ(host.linkLabel, "LINK : VORNA");
  EXPECT_TRUE(host.menu.kind == VORNA);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"new"});
  EXPECT_EQ(host.title, "Orna Editor[given.ent]");
  EXPECT_EQ(port.index, 3);  // the rest of the settings are read as usual
  EXPECT_EQ(host.recent.front(), given);

  // A file that cannot be opened: its message, then the usual question.
  ProjectModel other;
  EditorSelection otherSelection;
  ScriptedHost otherHost;
  otherHost.typeAnswer = ORNA;
  Shell second{other, otherSelection, {otherHost, messages, dialogs, profile, port}};
  messages.Clear();
  ASSERT_EQ(second.Start(dir / "missing.ent"), 0);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(otherHost.log, Log{"Type 0"});
  EXPECT_EQ(other.GroupCount(), 0);
  EXPECT_EQ(otherHost.title, "Orna Editor[NONAME]");
}

TEST_F(DesktopShell, ADroppedFileGoesThroughTheSavePrompt) {
  const std::string path = WriteProject("dropped.ent", [](ProjectModel& m) { m.groups.push_back(ShellGroup("d", 0, 1)); });
  AddGroup(model, selection, ShellGroup("unsaved", 1, 0));
  model.modified = true;
  messages.answers = {BUTTON_CANCEL};
  EXPECT_NE(shell.OpenFile(path), 0);
  EXPECT_EQ(model.groups.size(), 1u);
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kSaveModifiedFile});

  messages.answers = {BUTTON_NO};
  EXPECT_EQ(shell.OpenFile(path), 0);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"d"});
  EXPECT_FALSE(model.modified);
  EXPECT_EQ(host.title, "Orna Editor[dropped.ent]");
}

TEST_F(DesktopShell, RecentFilesOpenAndAMissingOneIsSaidAndDropped) {
  const std::string kept = WriteProject("kept.ent", [](ProjectModel& m) { m.groups.push_back(ShellGroup("k", 1, 0)); });
  const std::string gone = dir / "gone.ent";
  profile.values["Recent Files/File1"] = gone;
  profile.values["Recent Files/File2"] = kept;
  host.typeAnswer = ORNA;
  ASSERT_EQ(shell.Start(), 0);
  EXPECT_EQ(host.recent, (Log{gone, kept}));

  shell.Dispatch(CMD_RECENT_FILE);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "[" + gone + "] no longer exists and is taken off the recent files.");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::WARNING_OK);
  EXPECT_EQ(host.recent, Log{kept});

  shell.Dispatch(CMD_RECENT_FILE);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"k"});
  EXPECT_EQ(host.title, "Orna Editor[kept.ent]");

  dialogs.savePath = dir / "copy.ent";
  shell.Dispatch(CMD_SAVE_AS);
  EXPECT_EQ(host.recent, (Log{dialogs.savePath, kept}));
  shell.Dispatch(CMD_RECENT_FILE + 5);  // no such line: nothing
  EXPECT_EQ(host.title, "Orna Editor[copy.ent]");

  ASSERT_TRUE(shell.Close());
  EXPECT_EQ(profile.values["Recent Files/File1"], dialogs.savePath);
  EXPECT_EQ(profile.values["Recent Files/File2"], kept);
  EXPECT_EQ(profile.values["Recent Files/File3"], "");
}

// A settings file that refuses writes (read-only, a full disk) loses the recent
// files and the choices: the user is told why, once, rather than at every open.
TEST_F(DesktopShell, ARefusedSettingsWriteIsToldOnceWithItsReason) {
  const std::string first = WriteProject("first.ent", [](ProjectModel& m) { m.groups.push_back(ShellGroup("a", 1, 0)); });
  const std::string second = WriteProject("second.ent", [](ProjectModel& m) { m.groups.push_back(ShellGroup("b", 1, 0)); });
  host.typeAnswer = ORNA;
  ASSERT_EQ(shell.Start(), 0);
  profile.writable = false;
  ASSERT_EQ(shell.OpenFile(first), 0);
  ASSERT_EQ(messages.TextIds(), std::vector<int>{0});
  EXPECT_EQ(messages.shown[0].text, "The file [Orna32.ini] could not be saved: Read-only file system.");
  EXPECT_EQ(messages.shown[0].captionId, str::kOrnaEditor);
  EXPECT_EQ(messages.shown[0].style, BoxStyle::WARNING_OK);
  ASSERT_EQ(shell.OpenFile(second), 0);
  EXPECT_EQ(messages.shown.size(), 1u);
  // The close's write is refused too; the program says why as it ends.
  ASSERT_TRUE(shell.Close());
  EXPECT_FALSE(shell.SettingsWritten());
  EXPECT_EQ(shell.SettingsWriteReason(), testing::MemoryProfile::kRefusal);
  EXPECT_EQ(messages.shown.size(), 1u);
}

// `dropped` tells whether the e-mail data is expected to be gone after the answer.
struct KindCase {
  const char* what;
  int answer;  // to the drop question
  bool dropped;
};

class StartUpKind : public DesktopShell, public ::testing::WithParamInterface<KindCase> {};

TEST_P(StartUpKind, OffersTheReopenedKindAndAsksBeforeDroppingMail) {
  const std::string path = WriteProject("mail.ent", [](ProjectModel& m) {
    FillMail(m);
    m.groups.push_back(ShellGroup("g", 1, 0));
  });
  Remember(path);
  host.typeAnswer = ORNA;
  messages.answers = {GetParam().answer};
  ASSERT_EQ(shell.Start(), 0);
  EXPECT_EQ(host.log, Log{"Type 1"});  // the reopened VORNA project's kind is preselected
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].style, BoxStyle::QUESTION_OK_CANCEL);
  EXPECT_NE(messages.shown[0].text.find("drops its e-mail settings, 1 address and 2 messages."), std::string::npos);

  const MailContent mail = CountMailData(model);
  if (GetParam().dropped) {
    EXPECT_EQ(model.moduleKind, ORNA);
    EXPECT_FALSE(mail.Any());
    EXPECT_EQ(host.linkLabel, "LINK : ORNA");
    EXPECT_EQ(host.title, "Orna Editor[mail.ent]*");  // the file still holds the e-mail data
    shell.Dispatch(CMD_UNDO);
    EXPECT_EQ(model.moduleKind, VORNA);
    EXPECT_TRUE(CountMailData(model).Any());
    EXPECT_FALSE(model.modified);
  } else {
    EXPECT_EQ(model.moduleKind, VORNA);
    EXPECT_EQ(mail.addresses, 1);
    EXPECT_EQ(host.linkLabel, "LINK : VORNA");
    EXPECT_FALSE(model.modified);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, StartUpKind,
                         ::testing::Values(KindCase{"Cancel", BUTTON_CANCEL, false}, KindCase{"OK", BUTTON_OK, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DesktopShell, SelectTypeKeepsTheProjectWhenTheMailIsNotToBeDropped) {
  ASSERT_EQ(shell.OpenFile(WriteProject("plant.ent",
                                        [](ProjectModel& m) {
                                          FillMail(m);
                                          m.groups.push_back(ShellGroup("g", 1, 1));
                                        })),
            0);
  host.log.clear();
  host.typeAnswer = ORNA;
  messages.answers = {BUTTON_CANCEL};
  shell.Dispatch(CMD_SELECT_TYPE);
  EXPECT_EQ(host.log, Log{"Type 1"});
  EXPECT_EQ(model.moduleKind, VORNA);
  EXPECT_EQ(model.GroupCount(), 1);
  EXPECT_EQ(host.groups.names, std::vector<std::string>{"g"});
  EXPECT_EQ(model.fileName, "plant.ent");
  EXPECT_EQ(host.title, "Orna Editor[plant.ent]");
  EXPECT_EQ(CountMailData(model).messages, 2);

  messages.answers = {BUTTON_OK};
  shell.Dispatch(CMD_SELECT_TYPE);
  EXPECT_EQ(model.moduleKind, ORNA);
  EXPECT_EQ(model.GroupCount(), 0);
  EXPECT_FALSE(CountMailData(model).Any());
  EXPECT_EQ(host.title, "Orna Editor[NONAME]");

  // Nothing to drop: no question.
  messages.Clear();
  host.typeAnswer = VORNA;
  shell.Dispatch(CMD_SELECT_TYPE);
  host.typeAnswer = ORNA;
  shell.Dispatch(CMD_SELECT_TYPE);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(model.moduleKind, ORNA);
}

// `text` is the part of the warning that lists the losses; the test puts the fixed sentences
// around it.
struct WarningCase {
  std::function<void(ProjectModel&)> fill;
  const char* text;  // "" for no warning
};

class KindChangeWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(KindChangeWarnings, NameWhatWouldBeDropped) {
  ProjectModel m;
  m.moduleKind = VORNA;
  // The reset comes before the case's fill, so what is counted afterwards is the fill alone. The
  // first case adds nothing and must count as no e-mail data.
  ResetMailData(m);  // what a VORNA file without e-mail data holds
  GetParam().fill(m);
  const MailContent mail = CountMailData(m);
  const std::string expected = GetParam().text;
  ASSERT_EQ(mail.Any(), !expected.empty());
  if (mail.Any()) {
    EXPECT_EQ(KindChangeWarning(mail), "An ORNA module has no e-mail functions. Turning this project into ORNA drops " +
                                           expected + ".\n\nTurn the project into ORNA?");
  }
}

// One changed byte in a text or in a server address is enough to name the settings. Entry 127 in
// either table must be counted too. One entry takes the singular and more take the plural, so two
// addresses and one message give "2 addresses and 1 message", and settings left alone aren't
// named.
INSTANTIATE_TEST_SUITE_P(
    Contents, KindChangeWarnings,
    ::testing::Values(WarningCase{[](ProjectModel&) {}, ""},
                      WarningCase{[](ProjectModel& m) { m.emailSettings.userId[0] = 'u'; }, "its e-mail settings"},
                      WarningCase{[](ProjectModel& m) { m.emailSettings.smtpServer[3] = 1; }, "its e-mail settings"},
                      WarningCase{[](ProjectModel& m) { m.addressBook[127].kind = ADDRESS_GROUP; }, "1 address"},
                      WarningCase{[](ProjectModel& m) {
                                    for (int i = 0; i < 3; ++i) m.mailMessages[i] = MailMessage{};
                                  },
                                  "3 messages"},
                      WarningCase{[](ProjectModel& m) {
                                    m.addressBook[0].kind = ADDRESS_USER;
                                    m.addressBook[1].kind = ADDRESS_USER;
                                    m.mailMessages[127] = MailMessage{};
                                  },
                                  "2 addresses and 1 message"}));

TEST(TakeModuleKind, OnlyATurnToOrnaWithMailAsks) {
  ScriptedMessages messages;
  ProjectModel m;
  FillMail(m);
  EXPECT_TRUE(TakeModuleKind(m, VORNA, messages, nullptr));  // no change
  m.moduleKind = ORNA;
  EXPECT_TRUE(TakeModuleKind(m, ORNA, messages, nullptr));  // already ORNA: nothing new is lost
  EXPECT_TRUE(messages.shown.empty());
  m.moduleKind = VORNA;
  messages.answers = {BUTTON_CANCEL};
  EXPECT_FALSE(TakeModuleKind(m, ORNA, messages, nullptr));
  EXPECT_EQ(m.moduleKind, VORNA);
  EXPECT_TRUE(CountMailData(m).Any());
  EXPECT_EQ(messages.shown.at(0).captionId, str::kOrnaEditor);
}

}  // namespace
}  // namespace orna
