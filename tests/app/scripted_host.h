// A CommandHost for tests: keeps what the window would show, plays the focus and
// the list carets from fields, and logs every window it is asked to open.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/command_host.h"
#include "app/editor_selection.h"
#include "app/ids.h"
#include "app/port_setting.h"
#include "platform/file_dialogs.h"

namespace orna::testing {

class ScriptedHost : public CommandHost {
 public:
  // Shown state.
  GroupList groups;
  FrameLists lists;
  FrameInfo info;
  std::string asciiLabel, title, linkLabel, cpuLabel;
  MenuState menu;
  // Tells whether the menu was refreshed at all, since a refresh with equal contents leaves no
  // trace in menu.
  int menuUpdates = 0;
  std::vector<std::string> recent;

  // Played state.
  int focus = 0;
  std::map<int, int> selected;  // control -> line
  // Kept apart from selected, because a caret stays on its line when the selection is cleared.
  std::map<int, int> caret;

  // Answers.
  int typeAnswer = -1;  // RunTypeDialog
  // Answers for the frame editor, the group editor and the windows in the names table, unless the
  // matching callback is set.
  bool editorResult = false;
  bool checkResult = true;
  bool readTakes = true;                // what the read dialog answers
  bool scanChoosesSlot = false;         // the scan window's "Read into project"
  // Runs while the window counts as open, so it can edit the model as a user would before giving
  // the result.
  std::function<bool()> onFrameEditor;  // runs instead of returning editorResult
  std::function<bool()> onGroupCommand;
  std::function<bool(int id)> onEditor;  // the other windows; runs instead of returning editorResult
  std::function<void()> onRead;          // what the read dialog takes into the project

  // Every window opened, in order ("FrameEditor", "Type 1", "Close", ...).
  std::vector<std::string> log;
  // editMode and currentFrameSlot as the editors saw them.
  std::vector<std::pair<int, int>> editorCalls;
  const ProjectModel* model = nullptr;
  const EditorSelection* selection = nullptr;

  Owner WindowOwner() override { return nullptr; }
  void ShowGroupList(const GroupList& g) override { groups = g; }
  void ShowFrameLists(const FrameLists& l) override {
    lists = l;
    selected[ID_RECEIVE_LIST] = l.receive.selected;
    selected[ID_SEND_LIST] = l.send.selected;
  }
  void ShowFrameInfo(const FrameInfo& i) override { info = i; }
  void ShowAsciiLabel(const std::string& t) override { asciiLabel = t; }
  void ShowTitle(const std::string& t) override { title = t; }
  void ShowLinkLabel(const std::string& t) override { linkLabel = t; }
  void ShowCpuLabel(const std::string& t) override { cpuLabel = t; }
  void ShowMenuState(const MenuState& s) override {
    menu = s;
    ++menuUpdates;
  }
  int FocusedControl() override { return focus; }
  int SelectedLine(int control) override { return selected.count(control) ? selected[control] : -1; }
  int CaretLine(int control) override { return caret.count(control) ? caret[control] : -1; }
  void SelectLine(int control, int line) override {
    selected[control] = line;
    if (line >= 0) caret[control] = line;
  }
  int RunTypeDialog(int kind) override {
    log.push_back("Type " + std::to_string(kind));
    return typeAnswer;
  }
  bool OpenWindow(int id) override {
    switch (id) {
      case WINDOW_FRAME_EDITOR:
        log.push_back("FrameEditor");
        if (selection) editorCalls.emplace_back(selection->editMode, selection->currentFrameSlot);
        return onFrameEditor ? onFrameEditor() : editorResult;
      case WINDOW_GROUP_EDITOR:
        log.push_back("GroupCommand");
        if (selection) editorCalls.emplace_back(selection->editMode, -1);
        return onGroupCommand ? onGroupCommand() : editorResult;
      case CMD_WRITE:
      case CMD_WRITE_FRAME_AREA_1:
        log.push_back("Write");
        if (model) writeFrameAreas.push_back(model->frameArea);
        return false;
      case CMD_READ:
      case WINDOW_SLOT_READ:
        log.push_back(id == CMD_READ ? "Read" : "SlotRead");
        if (readTakes && onRead) onRead();
        return readTakes;
      case CMD_SCAN:
        log.push_back("Scan");
        return scanChoosesSlot;
      default:
        break;
    }
    static const std::map<int, std::string> names = {{CMD_BASIC_PARAMS, "BasicParams"},
                                                     {CMD_PORT, "Port"},
                                                     {CMD_CONNECT, "Connect"},
                                                     {CMD_DISCONNECT, "Disconnect"},
                                                     {CMD_REMOTE, "Remote"},
                                                     {CMD_MEMORY, "Memory"},
                                                     {CMD_MAIL_SETTINGS, "MailSettings"},
                                                     {CMD_ADDRESS_BOOK, "AddressBook"},
                                                     {CMD_MESSAGES, "MessageList"},
                                                     {CMD_PRINT, "Print"},
                                                     {CMD_PREVIEW, "Preview"},
                                                     {CMD_ABOUT, "About"}};
    auto it = names.find(id);
    log.push_back(it == names.end() ? "Window " + std::to_string(id) : it->second);
    if (onEditor) return onEditor(id);
    return editorResult;
  }
  bool CheckBeforeWrite() override { return Log("CheckBeforeWrite", checkResult); }
  void ShowRecentFiles(const std::vector<std::string>& paths) override { recent = paths; }
  void RequestClose() override {
    log.push_back("Close");
    if (onRequestClose) onRequestClose();  // as the window's close event runs the shell's Close
  }
  std::function<void()> onRequestClose;

  // The model's frameArea at each write, in the order of the writes.
  std::vector<int> writeFrameAreas;

 private:
  bool Log(const char* what, bool result) {
    log.emplace_back(what);
    return result;
  }
};

// The port setting of a shell without a link: the index alone, and each choice of it.
class KeptPort final : public PortSetting {
 public:
  int16_t index = 0;
  std::vector<int16_t> chosen;
  int16_t PortIndex() const override { return index; }
  void ChoosePort(int16_t portIndex) override {
    index = portIndex;
    chosen.push_back(portIndex);
  }
};

}  // namespace orna::testing
