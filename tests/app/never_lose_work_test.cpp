// The shell keeps what the user did: a save never silently replaces a file changed
// on disk since, a changed file is offered back on returning to the window, and
// unsaved edits are kept in a private recovery file that the next start offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/commands.h"
#include "app/editor_process.h"
#include "app/open_marker.h"
#include "app/project_fixtures.h"
#include "app/project_history.h"
#include "app/recovery_file.h"
#include "app/scripted_host.h"
#include "support/memory_profile.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedHost;
using testing::ScriptedMessages;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One editor: its window, boxes, dialogs, settings and, when given, its recovery
// folder and the folder of the marks of open files.
struct Editor {
  explicit Editor(const std::string& recoveryFolder = {}, const std::string& markerFolder = {})
      : recovery(recoveryFolder), markers(markerFolder) {
    host.model = &model;
    host.selection = &selection;
    host.typeAnswer = ORNA;
  }
  ProjectModel model;
  EditorSelection selection;
  ScriptedHost host;
  ScriptedMessages messages;
  testing::ScriptedFileDialogs dialogs;
  testing::MemoryProfile profile;
  testing::KeptPort port;
  RecoveryFile recovery;
  OpenMarkers markers;
  Shell shell{model, selection, {host, messages, dialogs, profile, port, &recovery, &markers}};

  // An accepted edit: the station number.
  void Edit(uint16_t station) {
    host.onEditor = [this, station](int) {
      model.basicParams.stationNo = station;
      return true;
    };
    shell.Dispatch(CMD_BASIC_PARAMS);
  }
};

class NeverLoseWork : public ::testing::Test {
 protected:
  // A frame file with that station number and one group, written as another editor would.
  void WriteFile(uint16_t station) {
    ProjectModel m;
    m.basicParams.stationNo = station;
    m.groups.push_back(testing::ShellGroup("line", 1, 0));
    m.filePath = file;
    m.fileName = "plant.ent";
    ScriptedMessages quiet;
    testing::ScriptedFileDialogs none;
    const auto before = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type{};
    ASSERT_EQ(SaveProject(m, {quiet, none, nullptr}, false), 0);
    // However coarse the clock of the file system: the change shows in the time.
    if (fs::last_write_time(file) <= before) fs::last_write_time(file, before + std::chrono::seconds(2));
  }

  testing::ScratchFolder dir{"never-lose-work"};
  std::string file = dir / "plant.ent";
};

TEST_F(NeverLoseWork, ASaveOverAFileChangedSinceAsksOverwriteReloadOrCancel) {
  struct Case {
    int answer;
    uint16_t onDisk, inEditor;
    bool modified;
  };
  const Case cases[] = {{BUTTON_CANCEL, 9, 5, true}, {BUTTON_YES, 5, 5, false}, {BUTTON_NO, 9, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    WriteFile(1);
    Editor editor;
    ASSERT_EQ(editor.shell.OpenFile(file), 0);
    editor.Edit(5);
    WriteFile(9);  // somebody else's change
    editor.messages.answers = {c.answer};
    editor.shell.Dispatch(CMD_SAVE);
    ASSERT_EQ(editor.messages.shown.size(), 1u);
    EXPECT_EQ(editor.messages.shown[0].style, BoxStyle::OVERWRITE_RELOAD_CANCEL);
    EXPECT_EQ(editor.messages.shown[0].text, file +
                                                 " was changed on disk since it was opened or saved here. Overwrite it "
                                                 "with this project, reload it (the changes here are lost), or save "
                                                 "nothing?");
    ProjectModel disk;
    ASSERT_EQ(OpenProjectFile(disk, editor.messages, nullptr, file), 0);
    EXPECT_EQ(disk.basicParams.stationNo, c.onDisk);
    EXPECT_EQ(editor.model.basicParams.stationNo, c.inEditor);
    EXPECT_EQ(editor.model.modified, c.modified);

    // Once saved or reloaded, the file is this editor's again: the next save asks nothing.
    editor.messages.Clear();
    editor.Edit(6);
    editor.shell.Dispatch(CMD_SAVE);
    EXPECT_EQ(editor.messages.shown.size(), c.answer == BUTTON_CANCEL ? 1u : 0u);
  }
}

TEST_F(NeverLoseWork, BackInTheWindowAChangedFileIsOfferedOnceForEachChange) {
  WriteFile(1);
  Editor editor;
  ASSERT_EQ(editor.shell.OpenFile(file), 0);
  editor.shell.WindowActivated();
  EXPECT_TRUE(editor.messages.shown.empty()) << "nothing changed";

  WriteFile(2);
  editor.messages.answers = {BUTTON_NO};
  editor.shell.WindowActivated();
  EXPECT_EQ(editor.messages.Texts(), std::vector<std::string>{file + " was changed on disk. Reload it?"});
  editor.shell.WindowActivated();
  EXPECT_EQ(editor.messages.shown.size(), 1u) << "declined: not asked again for the same change";
  EXPECT_EQ(editor.model.basicParams.stationNo, 1);

  WriteFile(3);
  editor.Edit(7);
  editor.messages.Clear();
  editor.messages.answers = {BUTTON_YES};
  editor.shell.WindowActivated();
  EXPECT_EQ(editor.messages.Texts(),
            std::vector<std::string>{file + " was changed on disk. Reload it and lose the changes made here?"});
  EXPECT_EQ(editor.model.basicParams.stationNo, 3);
  EXPECT_FALSE(editor.model.modified);
  EXPECT_EQ(editor.host.title, "Orna Editor[plant.ent]");
}

// A process id that no process has any more.
long DeadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return long(child);
}

TEST_F(NeverLoseWork, UnsavedEditsAreKeptPrivatelyAndOfferedAfterACrash) {
  const std::string state = (fs::path(dir.path()) / "state" / "orna-editor").string();
  WriteFile(1);
  std::string kept;
  {
    Editor editor(state);
    ASSERT_EQ(editor.shell.Start(file), 0);
    const std::string recovery = RecoveryFilePath(state);
    EXPECT_FALSE(fs::exists(recovery)) << "nothing unsaved";
    editor.Edit(4);
    editor.recovery.Flush();
    ASSERT_TRUE(fs::exists(recovery));
    struct stat st{};
    ASSERT_EQ(::stat(recovery.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(state.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::vector<uint8_t> bytes = ProjectFileBytes(editor.model);
    EXPECT_EQ(ReadAll(recovery), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(ReadAll(fs::path(recovery).replace_extension(".path").string()), file);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "the project and the state folder, nothing beside the project";

    editor.shell.Dispatch(CMD_SAVE);
    editor.recovery.Flush();
    EXPECT_FALSE(fs::exists(recovery)) << "saved: nothing to recover";
    editor.Edit(8);
    editor.Edit(2);  // the last state is the one kept
    editor.recovery.Flush();
    ASSERT_TRUE(fs::exists(recovery));
    // The editor dies here: its file stays, under the id of a process that is gone.
    const std::string dead = state + "/recovery-" + std::to_string(DeadProcess());
    fs::rename(recovery, dead + ".ent");
    fs::rename(fs::path(recovery).replace_extension(".path"), dead + ".path");
    kept = dead + ".ent";
    fs::copy_file(dead + ".ent", dir / "kept.ent");
    fs::copy_file(dead + ".path", dir / "kept.path");
  }
  for (int answer : {BUTTON_NO, BUTTON_YES}) {
    SCOPED_TRACE(answer);
    if (answer == BUTTON_YES) {  // the same crash again
      fs::copy_file(dir / "kept.ent", kept);
      fs::copy_file(dir / "kept.path", fs::path(kept).replace_extension(".path"));
    }
    Editor next(state);
    next.messages.answers = {answer};
    ASSERT_EQ(next.shell.Start(), 0);
    ASSERT_FALSE(next.messages.shown.empty());
    EXPECT_EQ(next.messages.Texts()[0],
              "Orna Editor ended before the changes to " + file + " were saved. Open the kept changes?");
    EXPECT_FALSE(fs::exists(kept)) << "taken or declined, it goes";
    if (answer == BUTTON_NO) {
      EXPECT_EQ(next.model.basicParams.stationNo, 0);
      continue;
    }
    EXPECT_EQ(next.model.basicParams.stationNo, 2);
    EXPECT_EQ(next.model.filePath, file);
    EXPECT_TRUE(next.model.modified) << "the file holds 4";
    EXPECT_EQ(next.host.title, "Orna Editor[plant.ent]*");
    next.recovery.Flush();
    EXPECT_TRUE(fs::exists(RecoveryFilePath(state))) << "kept again, now as this editor's";
    next.messages.answers = {BUTTON_NO};  // quit without saving: given up, nothing kept
    bool closed = false;
    next.host.onRequestClose = [&] { closed = next.shell.Close(); };
    next.shell.Dispatch(CMD_EXIT);  // the emptied project after the close is nothing to keep either
    EXPECT_TRUE(closed);
    next.recovery.Flush();
    EXPECT_FALSE(fs::exists(RecoveryFilePath(state)));
  }
}

// The writes happen on the writer's thread: the state handed over last is the one
// on disk, a drop right after a keep removes the file after the write under way
// (never before it), and a write that fails is told once.
TEST_F(NeverLoseWork, TheRecoveryFileHoldsTheLatestStateAndADropAfterAKeepLeavesNone) {
  const std::string state = (fs::path(dir.path()) / "state").string();
  const std::string path = RecoveryFilePath(state);
  std::vector<uint8_t> bytes(64 * 1024);
  for (int round = 0; round < 20; ++round) {
    RecoveryFile recovery(state);
    for (uint8_t b : {uint8_t(1), uint8_t(2), uint8_t(round)}) {
      std::fill(bytes.begin(), bytes.end(), b);
      recovery.Keep(bytes, file);
    }
    recovery.Flush();
    ASSERT_EQ(ReadAll(path), std::string(bytes.begin(), bytes.end())) << "round " << round;
    bytes[0] ^= 0xFF;
    recovery.Keep(bytes, file);
    recovery.Drop();  // saved just after the change: the write under way must not bring it back
    recovery.Flush();
    ASSERT_FALSE(fs::exists(path)) << "round " << round;
    ASSERT_FALSE(fs::exists(fs::path(path).replace_extension(".path"))) << "round " << round;
  }

  // A file where the folder should be: no write can succeed.
  std::ofstream(dir / "blocked") << "x";
  Editor editor((fs::path(dir.path()) / "blocked" / "orna-editor").string());
  ASSERT_EQ(editor.shell.Start(), 0);
  for (uint16_t station : {1, 2, 3}) {
    editor.Edit(station);
    editor.recovery.Flush();
  }
  ASSERT_EQ(editor.messages.Texts().size(), 1u) << "told once";
  EXPECT_EQ(editor.messages.Texts()[0].rfind("The unsaved changes cannot be kept in " + editor.recovery.Path() + ": ", 0),
            0u)
      << editor.messages.Texts()[0];
}

// Another editor that has `path` open: a process of its own that marks the file
// and waits. Crash() kills it, as a crash would, leaving its mark behind.
class OtherEditor {
 public:
  OtherEditor(const std::string& folder, const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      OpenMarkers marks(folder);
      marks.Follow(path);
      const char byte = 1;
      [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    [[maybe_unused]] auto n = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
  }
  ~OtherEditor() { Crash(); }
  void Crash() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  long Pid() const { return long(pid_); }

 private:
  pid_t pid_ = -1;
};

// Whether an editor in another process would be told that this one has `path` open.
bool OthersAreTold(const std::string& folder, const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::optional<MarkHolder> holder = OpenMarkers(folder).HeldElsewhere(path);
    ::_exit(holder && holder->pid == long(::getppid()) ? 0 : 1);
  }
  int status = 1;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(NeverLoseWork, AFileOpenInAnotherEditorIsToldAndMayBeOpenedAnywayOrReadOnly) {
  const std::string marks = (fs::path(dir.path()) / "run" / "orna-editor").string();
  WriteFile(1);
  OtherEditor other(marks, file);
  ASSERT_GT(other.Pid(), 0);
  struct Case {
    int answer;
    bool opened;
    bool readOnly;
    bool byOpenDialog;  // File > Open, else a file dropped or named at start
  };
  for (const Case& c : {Case{BUTTON_CANCEL, false, false, true}, Case{BUTTON_YES, true, false, false},
                        Case{BUTTON_NO, true, true, true}}) {
    SCOPED_TRACE(c.answer);
    Editor editor({}, marks);
    ASSERT_EQ(editor.shell.Start(), 0);
    editor.messages.answers = {c.answer};
    if (c.byOpenDialog) {
      editor.dialogs.openPath = file;
      editor.shell.Dispatch(CMD_OPEN);
    } else {
      editor.shell.OpenFile(file);
    }
    ASSERT_EQ(editor.messages.Texts().size(), 1u);
    EXPECT_EQ(editor.messages.Texts()[0], file + " is already open in another Orna Editor (process " +
                                              std::to_string(other.Pid()) + " on " + ThisHost() +
                                              "). Open it anyway, open it read-only, or open nothing?");
    EXPECT_EQ(editor.messages.shown[0].style, BoxStyle::OPEN_ANYWAY_READONLY_CANCEL);
    EXPECT_EQ(editor.model.filePath, c.opened ? file : std::string());
    EXPECT_EQ(editor.shell.ReadOnly(), c.readOnly);
    if (c.opened) {
      EXPECT_EQ(editor.host.title, c.readOnly ? "Orna Editor[plant.ent] (read-only)" : "Orna Editor[plant.ent]");
    }
    EXPECT_FALSE(OthersAreTold(marks, file)) << "the other editor's mark stays its own";
    if (!c.readOnly) continue;

    // Read-only: Save is refused, and Save As offered in its place.
    editor.Edit(7);
    const std::string before = ReadAll(file);
    editor.messages.Clear();
    editor.messages.answers = {BUTTON_NO};
    editor.shell.Dispatch(CMD_SAVE);
    EXPECT_EQ(editor.messages.Texts(), std::vector<std::string>{file + " is open read-only here, as another Orna "
                                                                       "Editor has it open. Save the project under "
                                                                       "another name?"});
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_TRUE(editor.model.modified);
    editor.dialogs.savePaths = {file};  // Save As onto the same file: refused as well
    editor.shell.Dispatch(CMD_SAVE_AS);
    EXPECT_EQ(ReadAll(file), before);
    ASSERT_EQ(editor.messages.Texts().size(), 2u);
    EXPECT_EQ(editor.messages.TextIds()[1], 0);
    EXPECT_EQ(editor.messages.Texts()[1].rfind(file + " is open read-only here", 0), 0u) << editor.messages.Texts()[1];
    const std::string copy = dir / "copy.ent";
    editor.dialogs.savePaths = {copy};
    editor.messages.answers = {BUTTON_YES};
    editor.shell.Dispatch(CMD_SAVE);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_FALSE(editor.shell.ReadOnly()) << "the copy is this editor's own";
    EXPECT_EQ(editor.host.title, "Orna Editor[copy.ent]");
    EXPECT_TRUE(OthersAreTold(marks, copy));
  }

  // The other editor crashes: its mark is left over and counts for nothing.
  other.Crash();
  {
    Editor editor({}, marks);
    ASSERT_EQ(editor.shell.Start(), 0);
    EXPECT_EQ(editor.shell.OpenFile(file), 0);
    EXPECT_TRUE(editor.messages.shown.empty()) << editor.messages.Texts().front();
    EXPECT_TRUE(OthersAreTold(marks, file)) << "the mark is this editor's now";
    editor.Edit(9);
    editor.shell.Dispatch(CMD_SAVE);  // a save replaces the file by another: the mark follows
    EXPECT_TRUE(OthersAreTold(marks, file));
  }
  EXPECT_FALSE(OthersAreTold(marks, file)) << "gone with the editor";
}

}  // namespace
}  // namespace orna
