// The main window's logic: start-up and close sequences, the command table,
// the menu states, the window title and the link label. It reaches the window
// only through the CommandHost port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/command_host.h"
#include "app/ids.h"
#include "model/project.h"
#include "model/project_file.h"
#include "ports/file_dialogs.h"
#include "ports/messages.h"
#include "ports/profile.h"

namespace orna {

// "Orna Editor[file.ent]", or "Orna Editor[NONAME]" without a file name.
std::string FormatTitle(const ProjectModel& model);

// "LINK : ORNA" / "LINK : VORNA".
std::string FormatLinkLabel(ModuleKind kind);

// Whether menu 400 shows the command enabled in that state; true for commands
// whose item is never grayed (and for ids without an item).
bool CommandEnabled(const MenuState& state, int id);

struct ShellPorts {
  CommandHost& host;
  MessagePort& messages;
  FileDialogs& dialogs;
  Profile& profile;
  int16_t& portIndex;  // PortIndex of the window's LinkState
};

class Shell : public ProjectObserver {
 public:
  Shell(ProjectModel& model, ShellPorts ports);
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The main window's initialisation: reset, settings (which may reopen the last
  // file), the type dialog. 0 to run the window, -1 when the type dialog was
  // cancelled: the program ends and the settings file is not written.
  int Start();

  // One command of the table; `code` is the notification of a list. Ids the
  // table does not hold (415 among them) do nothing.
  void Dispatch(int id, int code = NOTIFY_NONE);

  // The close request: the save prompt, then every group deleted, the e-mail
  // data cleared and the settings written. false when the window stays open.
  bool Close();

  // Opens a frame file by path, without prompt or dialog, and shows it. 0 opened.
  int OpenFile(const std::string& path);

  // The link's report of a connect or disconnect: menu states and CPU label.
  void SetConnected(bool connected, std::string_view cpuLabel);

  // Type dialog; 1 on OK (kind stored, link label and menus follow), 0 on Cancel.
  int AskModuleKind();

  bool Connected() const { return connected_; }
  // Whether the last close wrote the settings file.
  bool SettingsWritten() const { return settingsWritten_; }
  MenuState CurrentMenuState() const { return {connected_, model_.moduleKind}; }

  // ProjectObserver: the group list follows a deletion at once.
  void GroupRemoved(int index, int currentGroup) override;

 private:
  FileUi Ui();
  void ResetMainWindow(bool grayOnline);
  void RefreshWindow();
  void RefillFrameLists();
  void RefreshFrameInfo();
  void UpdateTitle();
  void UpdateMenus();
  void GroupListChanged(int code);
  void FrameListCommand(int control, int code);
  void OpenFrameEditorForSelection();
  void GroupAction(EditMode mode);
  void DeleteFrameAtFocus(int control);

  ProjectModel& model_;
  ShellPorts ports_;
  bool connected_ = false;
  bool settingsWritten_ = false;
};

}  // namespace orna
