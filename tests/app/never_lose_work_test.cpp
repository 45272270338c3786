// The shell keeps what the user did: a save never silently replaces a file changed
// on disk since, a changed file is offered back on returning to the window, and
// unsaved edits are kept in a private recovery file that the next start offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/commands.h"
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

// One editor: its window, boxes, dialogs, settings and, when given, its recovery folder.
struct Editor {
  explicit Editor(const std::string& recoveryFolder = {}) : recovery(recoveryFolder) {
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
  int16_t portIndex = 0;
  RecoveryFile recovery;
  Shell shell{model, selection, {host, messages, dialogs, profile, portIndex, &recovery}};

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
  // A frame file with that station number, written as another editor would.
  void WriteFile(uint16_t station) {
    ProjectModel m;
    m.basicParams.stationNo = station;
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
    EXPECT_FALSE(fs::exists(recovery)) << "saved: nothing to recover";
    editor.Edit(8);
    editor.Edit(2);  // the last state is the one kept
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
    EXPECT_TRUE(fs::exists(RecoveryFilePath(state))) << "kept again, now as this editor's";
    next.messages.answers = {BUTTON_NO};  // quit without saving: given up, nothing kept
    EXPECT_TRUE(next.shell.Close());
    EXPECT_FALSE(fs::exists(RecoveryFilePath(state)));
  }
}

}  // namespace
}  // namespace orna
