// The main window as the command logic sees it: what it shows, where the focus
// and the list carets are, and the other windows it opens. The Qt main window
// implements it; tests script it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_lists.h"
#include "model/records.h"
#include "platform/message_port.h"

namespace orna {

// What decides the grayed items of menu 400.
struct MenuState {
  bool connected = false;
  ModuleKind kind = ORNA;
  bool canUndo = false;
  bool canRedo = false;
  bool lineBusy = false;  // an online operation runs: no other may start
};

class CommandHost {
 public:
  virtual ~CommandHost() = default;

  // The owner of every dialog and message box.
  virtual Owner WindowOwner() = 0;

  virtual void ShowGroupList(const GroupList& groups) = 0;
  virtual void ShowFrameLists(const FrameLists& lists) = 0;
  virtual void ShowFrameInfo(const FrameInfo& info) = 0;
  virtual void ShowAsciiLabel(const std::string& text) = 0;
  virtual void ShowTitle(const std::string& text) = 0;
  virtual void ShowLinkLabel(const std::string& text) = 0;
  virtual void ShowCpuLabel(const std::string& text) = 0;
  virtual void ShowMenuState(const MenuState& state) = 0;
  // The steps Undo and Redo would take ("Delete Frame 'Ans1'"); empty for none.
  virtual void ShowUndoNames(const std::string& undo, const std::string& redo) {
    static_cast<void>(undo), static_cast<void>(redo);
  }

  // The control of this window that has the focus (112, 116, 117, ...), 0 when
  // the focus is elsewhere (another dialog, a message box, nowhere).
  virtual int FocusedControl() = 0;
  // The selected line and the caret line of a list; -1 for none.
  virtual int SelectedLine(int control) = 0;
  virtual int CaretLine(int control) = 0;
  // Selects a line of a list (its caret follows); -1 removes the selection.
  virtual void SelectLine(int control, int line) = 0;

  // The type dialog (800) with `kind` preselected: the chosen index, -1 on Cancel.
  virtual int RunTypeDialog(int kind) = 0;
  // The window of a command (CMD_...) or an editor (WINDOW_...), run to its end:
  // true when it reports a change of the project.
  virtual bool OpenWindow(int id) = 0;
  // The checks a project must pass before a write (online/write_checks.h); false
  // after the message of the first that fails.
  virtual bool CheckBeforeWrite() = 0;
  // The File menu's recent files, latest first.
  virtual void ShowRecentFiles(const std::vector<std::string>& paths) = 0;
  // Sends the close request to the window (which then calls Shell::Close).
  virtual void RequestClose() = 0;
};

}  // namespace orna
