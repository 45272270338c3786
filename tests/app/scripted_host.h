// A CommandHost for tests: keeps what the window would show, plays the focus and
// the list carets from fields, and logs every window it is asked to open.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/command_host.h"
#include "app/ids.h"
#include "ports/file_dialogs.h"

namespace orna::testing {

class ScriptedHost : public CommandHost {
 public:
  // Shown state.
  GroupList groups;
  FrameLists lists;
  FrameInfo info;
  std::string asciiLabel, title, linkLabel, cpuLabel;
  MenuState menu;
  int menuUpdates = 0;

  // Played state.
  int focus = 0;
  std::map<int, int> selected;  // control -> line
  std::map<int, int> caret;

  // Answers.
  int typeAnswer = -1;  // RunTypeDialog
  bool editorResult = false;
  bool checkResult = true;
  bool readTakes = true;                // what the read dialog answers
  std::function<bool()> onFrameEditor;  // runs instead of returning editorResult
  std::function<bool()> onGroupCommand;

  // Every window opened, in order ("FrameEditor", "Type 1", "Close", ...).
  std::vector<std::string> log;
  // editMode and currentFrameSlot as the editors saw them.
  std::vector<std::pair<int, int>> editorCalls;
  const ProjectModel* model = nullptr;

  Owner WindowOwner() override { return this; }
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
  bool RunFrameEditor() override {
    log.push_back("FrameEditor");
    if (model) editorCalls.emplace_back(model->editMode, model->currentFrameSlot);
    return onFrameEditor ? onFrameEditor() : editorResult;
  }
  bool RunGroupCommand() override {
    log.push_back("GroupCommand");
    if (model) editorCalls.emplace_back(model->editMode, -1);
    return onGroupCommand ? onGroupCommand() : editorResult;
  }
  bool RunBasicParams() override { return Log("BasicParams", editorResult); }
  void RunPortDialog() override { log.push_back("Port"); }
  void Connect() override { log.push_back("Connect"); }
  void Disconnect() override { log.push_back("Disconnect"); }
  bool RunReadDialog() override { return Log("Read", readTakes); }
  bool CheckEventMessages() override { return Log("CheckEventMessages", checkResult); }
  void RunWriteDialog() override {
    log.push_back("Write");
    if (model) writeFrameAreas.push_back(model->frameArea);
  }
  void RunRemoteDialog() override { log.push_back("Remote"); }
  void RunMemoryDialog() override { log.push_back("Memory"); }
  bool RunMailSettings() override { return Log("MailSettings", editorResult); }
  bool RunAddressBook() override { return Log("AddressBook", editorResult); }
  bool RunMessageList() override { return Log("MessageList", editorResult); }
  void RunPrintJob() override { log.push_back("Print"); }
  void RunPreview() override { log.push_back("Preview"); }
  void RunAbout() override { log.push_back("About"); }
  void RequestClose() override { log.push_back("Close"); }

  std::vector<int> writeFrameAreas;

 private:
  bool Log(const char* what, bool result) {
    log.emplace_back(what);
    return result;
  }
};

}  // namespace orna::testing
