// The main window's logic: start-up and close sequences, the command table,
// the menu states, the window title and the link label. It reaches the window
// only through the CommandHost port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_host.h"
#include "app/editor_selection.h"
#include "app/file_stamp.h"
#include "app/ids.h"
#include "app/project_history.h"
#include "app/port_setting.h"
#include "app/recent_files.h"
#include "app/open_marker.h"
#include "app/recovery_file.h"
#include "model/project.h"
#include "model/project_file.h"
#include "platform/file_dialogs.h"
#include "platform/message_port.h"
#include "platform/profile.h"
#include "settings/editor_settings.h"

namespace orna {

// "Orna Editor[file.ent]", or "Orna Editor[NONAME]" without a file name.
std::string FormatTitle(const ProjectModel& model);

// The title bar: FormatTitle, and "*" after it while the project has unsaved changes.
std::string WindowTitle(const ProjectModel& model);

// "LINK : ORNA" / "LINK : VORNA".
std::string FormatLinkLabel(ModuleKind kind);

// When a command can be chosen.
// ONLINE, OFFLINE and LINE are the commands that use the line: while one of them
// runs, every one of them is grayed.
enum class Enabled { ALWAYS, ONLINE, OFFLINE, LINE, FAST_MODULE, CAN_UNDO, CAN_REDO };

// The platform's usual key of a command, which the view maps to its own.
enum class StandardKey { NONE, NEW, OPEN, SAVE, SAVE_AS, PRINT, QUIT, UNDO, REDO };

// One item of menu 400. CMD_RECENT_FILES stands for the submenu of recent files.
struct MenuItem {
  int id = 0;
  const char* popup = nullptr;  // nullptr: the command has no menu item
  const char* text = nullptr;
  StandardKey key = StandardKey::NONE;
  bool separatorAfter = false;
};

// Every menu item in menu order; the popups come in the order of their first item.
std::vector<MenuItem> MenuItems();

// Whether menu 400 shows the command enabled in that state; true for commands
// whose item is never grayed (and for ids without an item).
bool CommandEnabled(const MenuState& state, int id);

struct ShellPorts {
  CommandHost& host;
  MessagePort& messages;
  FileDialogs& dialogs;
  Profile& profile;
  PortSetting& port;                 // the link's COM port, which the settings file keeps
  RecoveryFile* recovery = nullptr;  // where unsaved edits are kept; none in tests that need none
  OpenMarkers* markers = nullptr;    // the marks of the files open in this user's editors; none: none
};

class Shell : public ProjectObserver {
 public:
  // The shell keeps `selection` with the project: it chooses the group and the
  // line shown, and the editor each command opens acts on them.
  Shell(ProjectModel& model, EditorSelection& selection, ShellPorts ports);
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The main window's initialisation: reset, settings (which may reopen the last
  // file), the type dialog. With `file`, that file is opened instead of the
  // remembered one, and its kind comes from it: no type dialog unless it cannot be
  // opened. 0 to run the window, -1 when the type dialog was cancelled: the
  // program ends and the settings file is not written.
  int Start(const std::string& file = {});

  // One command of the table; `code` is the notification of a list. Ids the
  // table does not hold (415 among them) do nothing.
  void Dispatch(int id, int code = NOTIFY_NONE);

  // The close request: the save prompt, then every group deleted, the e-mail
  // data cleared and the settings written. false when the window stays open.
  // `unattended` (the system ends the editor): no prompt, and unsaved edits stay in
  // the recovery file for the next start.
  bool Close(bool unattended = false);
  // A quit asked for while an operation runs on the line: true when the user
  // confirms that it is to be cancelled (the box is shown over `over`).
  bool AskCancelAndQuit(Owner over);

  // Opens a frame file by path (dropped on the window, given on the command line):
  // the save prompt, then the file without a dialog. 0 opened.
  int OpenFile(const std::string& path);

  // The link's report of a connect or disconnect: menu states and CPU label.
  void SetConnected(bool connected, std::string_view cpuLabel);

  // Type dialog; 1 on OK (kind stored, link label and menus follow; a change to
  // ORNA that would drop e-mail data is asked first and may keep the kind), 0 on Cancel.
  int AskModuleKind();

  bool Connected() const { return connected_; }
  // Whether a command that uses the line (Connect and Disconnect among them) runs.
  bool LineBusy() const { return lineBusy_; }
  // Whether the project's file was opened read-only (another editor has it open).
  bool ReadOnly() const { return readOnly_; }
  // Whether the last close wrote the settings file, and why not.
  bool SettingsWritten() const { return settingsWritten_.written; }
  const std::string& SettingsWriteReason() const { return settingsWritten_.reason; }
  MenuState CurrentMenuState() const;
  const RecentFiles& Recent() const { return recent_; }

  // The window became the active one again: a file changed on disk meanwhile is
  // offered to be reloaded (once for each change).
  void WindowActivated();

  // ProjectObserver: the group shown stays in range and the group list follows a deletion at once.
  void GroupRemoved(int index) override;

 private:
  friend bool CommandEnabled(const MenuState& state, int id);
  friend std::vector<MenuItem> MenuItems();
  struct Command;
  static const Command kCommands[];
  static const Command* Find(int id);

  // The commands of the table.
  void EnterKey(int id, int code);
  void Nothing(int id, int code);
  void GroupListChanged(int id, int code);
  void GroupButton(int id, int code);
  void FrameListCommand(int id, int code);
  void InsertKey(int id, int code);
  void DeleteKey(int id, int code);
  void NewCommand(int id, int code);
  void OpenCommand(int id, int code);
  void SaveCommand(int id, int code);
  void ExitCommand(int id, int code);
  void ReadCommand(int id, int code);
  void ScanCommand(int id, int code);
  // Online -> Read's frame around a read window: the project is asked to be saved
  // first and comes back as it was when the window takes nothing.
  void ReadInto(int window);
  void WriteCommand(int id, int code);
  void WriteFrameAreaOne(int id, int code);
  void SelectTypeCommand(int id, int code);
  void UndoCommand(int id, int code);
  void RedoCommand(int id, int code);
  void OpenCommandWindow(int id, int code);
  void OpenRecentFile(size_t index);
  void ClearRecentCommand(int id, int code);
  int StartUp(const std::string& file);
  // The unsaved edits an editor that ended without a save left behind: the newest is offered.
  void OfferRecovery();
  // Before a save replaces `path`: asks when the file changed since the open or save.
  bool MayReplace(const std::string& path);
  // Before the file at `path` is opened: asks when another editor has it open.
  bool MayOpen(const std::string& path);
  // The project's file is open here now (or read-only): the mark follows it.
  void FollowFile();
  // The answer Reload to MayReplace, carried out once the save has given up.
  void ReloadIfAsked();
  // The file's stamp as it is now on disk is the one of the project's file.
  void TakeStamp();
  // Keeps the unsaved bytes in the recovery file, or drops it when nothing is unsaved.
  void KeepRecovery(const std::vector<uint8_t>& bytes);
  int OpenFileNow(const std::string& path);

  FileUi Ui();
  void ResetMainWindow(bool grayOnline);
  void RefreshWindow();
  void RefillFrameLists();
  void RefreshFrameInfo();
  void UpdateTitle();
  void UpdateMenus();
  void ShowRecent();
  // Keeps the recent files in the settings file; the first refusal is told.
  void SaveRecent();
  void Remember(const std::string& path);
  // After every command: a changed project becomes a step of the history, and
  // `modified`, the title and the Undo/Redo items follow the position. Does
  // nothing inside another command.
  void Commit();
  // A project opened or begun afresh: the history starts again at a saved state.
  void StartHistory();
  void OpenFrameEditorForSelection();
  void GroupAction(EditMode mode);
  void DeleteFrameAtFocus(int control);

  ProjectModel& model_;
  EditorSelection& selection_;
  ShellPorts ports_;
  ProjectHistory history_;
  // The bytes the file held at the last open or save; none for a project read
  // from a module, which no file holds yet.
  std::optional<std::vector<uint8_t>> savedBytes_;
  // The project's file as it was at the last open or save, and the change last asked about.
  std::string stampedPath_;
  FileStamp stamp_, askedStamp_;
  std::string reloadPath_;  // the save's answer was Reload
  // The file whose mark this editor follows, whether it is open read-only, and the
  // answer about the file an open was asked for.
  std::string markedPath_;
  bool readOnly_ = false;
  std::string openingPath_;
  bool openingReadOnly_ = false;
  bool recoveryFailureTold_ = false;
  RecentFiles recent_;
  bool connected_ = false;
  bool lineBusy_ = false;  // a command that uses the line runs
  ProfileWrite settingsWritten_{false, {}, {}};
  bool closed_ = false;  // the close has run: the project is emptied and kept nowhere
  SettingsWriteTeller settingsWrite_;  // a refused write of the recent files
  MenuState shownMenu_;
  // Commands under way: a key posted from inside a dialog arrives while its command
  // still runs, and the project is taken into the history only once that has ended.
  int running_ = 0;
};

}  // namespace orna
