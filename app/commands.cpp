#include "app/commands.h"

#include "app/settings.h"
#include "res/strings.h"

namespace orna {

std::string FormatTitle(const ProjectModel& model) {
  std::string title(LoadString(str::kTitle));
  title += "[";
  title += model.fileName.empty() ? std::string("NONAME") : model.fileName;
  title += "]";
  return title;
}

std::string FormatLinkLabel(ModuleKind kind) { return kind == VORNA ? "LINK : VORNA" : "LINK : ORNA"; }

bool CommandEnabled(const MenuState& state, int id) {
  switch (id) {
    case CMD_CONNECT:
      return !state.connected;
    case CMD_DISCONNECT:
    case CMD_READ:
    case CMD_WRITE:
    case CMD_WRITE_FRAME_AREA_1:
    case CMD_MEMORY:
      return state.connected;
    case CMD_MAIL_SETTINGS:
    case CMD_ADDRESS_BOOK:
    case CMD_MESSAGES:
      return state.kind == VORNA;  // only the fast module carries e-mail data
    default:
      return true;
  }
}

Shell::Shell(ProjectModel& model, ShellPorts ports) : model_(model), ports_(ports) { model_.observer = this; }

Shell::~Shell() {
  if (model_.observer == this) model_.observer = nullptr;
}

FileUi Shell::Ui() { return FileUi{ports_.messages, ports_.dialogs, ports_.host.WindowOwner()}; }

int Shell::Start() {
  model_.frameArea = 2;
  ResetMainWindow(true);
  if (LoadSettings(model_, ports_.profile, ports_.portIndex, Ui()) == Reopen::OPENED) RefreshWindow();
  UpdateTitle();
  return AskModuleKind() ? 0 : -1;
}

bool Shell::Close() {
  if (AskSaveModified(model_, Ui()) != 0) return false;
  DeleteAllGroups(model_);
  ClearMailData(model_);
  settingsWritten_ = SaveSettings(model_, ports_.profile, ports_.portIndex);
  return true;
}

int Shell::OpenFile(const std::string& path) {
  if (OpenProjectFile(model_, ports_.messages, ports_.host.WindowOwner(), path) != 0) return -1;
  RefreshWindow();
  return 0;
}

void Shell::SetConnected(bool connected, std::string_view cpuLabel) {
  connected_ = connected;
  UpdateMenus();
  ports_.host.ShowCpuLabel(std::string(cpuLabel));
}

int Shell::AskModuleKind() {
  int chosen = ports_.host.RunTypeDialog(model_.moduleKind);
  if (chosen != ORNA && chosen != VORNA) return 0;
  model_.moduleKind = ModuleKind(chosen);
  ports_.host.ShowLinkLabel(FormatLinkLabel(model_.moduleKind));
  UpdateMenus();
  return 1;
}

void Shell::GroupRemoved(int, int) { ports_.host.ShowGroupList(BuildGroupList(model_)); }

void Shell::ResetMainWindow(bool grayOnline) {
  model_.fileName.clear();
  model_.filePath.clear();
  DeleteAllGroups(model_);
  if (grayOnline) connected_ = false;
  RefreshWindow();
}

void Shell::RefreshWindow() {
  ports_.host.ShowGroupList(BuildGroupList(model_));
  RefillFrameLists();
  ports_.host.ShowAsciiLabel(AsciiLabel(model_));
  RefreshFrameInfo();
  UpdateTitle();
  ports_.host.ShowLinkLabel(FormatLinkLabel(model_.moduleKind));
  UpdateMenus();
}

void Shell::RefillFrameLists() { ports_.host.ShowFrameLists(orna::RefillFrameLists(model_)); }
void Shell::RefreshFrameInfo() { ports_.host.ShowFrameInfo(orna::RefreshFrameInfo(model_)); }
void Shell::UpdateTitle() { ports_.host.ShowTitle(FormatTitle(model_)); }
void Shell::UpdateMenus() { ports_.host.ShowMenuState(CurrentMenuState()); }

void Shell::Dispatch(int id, int code) {
  CommandHost& host = ports_.host;
  switch (id) {
    case ID_OK: {  // Enter
      int focus = host.FocusedControl();
      if (focus == ID_RECEIVE_LIST || focus == ID_SEND_LIST) OpenFrameEditorForSelection();
      break;
    }
    case ID_CANCEL:  // Esc: the window stays open
      break;
    case ID_GROUP_LIST:
      GroupListChanged(code);
      break;
    case ID_ADD_GROUP:
      GroupAction(ADD_GROUP);
      break;
    case ID_DELETE_GROUP:
      GroupAction(DELETE_GROUP);
      break;
    case ID_EDIT_GROUP:
      GroupAction(EDIT_GROUP);
      break;
    case ID_RECEIVE_LIST:
    case ID_SEND_LIST:
      FrameListCommand(id, code);
      break;
    case CMD_INSERT_KEY: {
      int focus = host.FocusedControl();
      if (focus == ID_GROUP_LIST)
        GroupAction(ADD_GROUP);
      else if (focus == ID_RECEIVE_LIST || focus == ID_SEND_LIST)
        OpenFrameEditorForSelection();
      break;
    }
    case CMD_DELETE_KEY: {
      int focus = host.FocusedControl();
      if (focus == ID_RECEIVE_LIST || focus == ID_SEND_LIST) DeleteFrameAtFocus(focus);
      break;
    }
    case CMD_NEW:
      if (!AskModuleKind()) break;
      if (NewProject(model_, Ui()) != 0) break;  // the kind chosen just before stays chosen
      ClearMailData(model_);
      RefreshWindow();
      break;
    case CMD_OPEN:
      if (OpenProject(model_, Ui(), false) == 0) RefreshWindow();
      break;
    case CMD_SAVE:
    case CMD_SAVE_AS:
      if (SaveProject(model_, Ui(), id == CMD_SAVE_AS) == 0) UpdateTitle();
      break;
    case CMD_PRINT:
      host.RunPrintJob();
      break;
    case CMD_EXIT:
      host.RequestClose();
      break;
    case CMD_CONNECT:
      host.Connect();
      break;
    case CMD_DISCONNECT:
      host.Disconnect();
      break;
    case CMD_READ: {
      // A read dialog left without reading anything gives the project back as it was.
      ProjectModel kept = model_;
      if (NewProject(model_, Ui()) != 0) break;
      RefreshWindow();
      if (!host.RunReadDialog()) model_ = std::move(kept);
      RefreshWindow();
      break;
    }
    case CMD_WRITE:
      if (host.CheckEventMessages()) host.RunWriteDialog();
      break;
    case CMD_WRITE_FRAME_AREA_1:
      model_.frameArea = 1;
      host.RunWriteDialog();
      model_.frameArea = 2;
      break;
    case CMD_BASIC_PARAMS:
      if (host.RunBasicParams()) model_.modified = true;
      break;
    case CMD_PORT:
      host.RunPortDialog();
      break;
    case CMD_ABOUT:
      host.RunAbout();
      break;
    case CMD_SELECT_TYPE:
      if (NewProject(model_, Ui()) != 0) break;
      RefreshWindow();
      AskModuleKind();
      break;
    case CMD_REMOTE:
      host.RunRemoteDialog();
      break;
    case CMD_MAIL_SETTINGS:
      if (host.RunMailSettings()) model_.modified = true;
      break;
    case CMD_ADDRESS_BOOK:
      if (host.RunAddressBook()) model_.modified = true;
      break;
    case CMD_MESSAGES:
      if (host.RunMessageList()) model_.modified = true;
      break;
    case CMD_MEMORY:
      host.RunMemoryDialog();
      break;
    case CMD_PREVIEW:
      host.RunPreview();
      break;
    default:  // 415 and every id without an entry
      break;
  }
}

void Shell::GroupListChanged(int code) {
  if (code != NOTIFY_SELCHANGE) return;
  int line = ports_.host.SelectedLine(ID_GROUP_LIST);
  model_.currentGroup = int16_t(line >= 0 && line < model_.GroupCount() ? line : -1);
  RefillFrameLists();
  ports_.host.ShowAsciiLabel(AsciiLabel(model_));
  RefreshFrameInfo();
}

void Shell::FrameListCommand(int control, int code) {
  CommandHost& host = ports_.host;
  int list = control == ID_RECEIVE_LIST ? kReceiveList : kSendList;
  int other = control == ID_RECEIVE_LIST ? ID_SEND_LIST : ID_RECEIVE_LIST;
  switch (code) {
    case NOTIFY_DBLCLK:
      OpenFrameEditorForSelection();
      return;
    case NOTIFY_SETFOCUS: {
      int caret = host.CaretLine(control);
      if (caret < 0) caret = 0;
      if (caret >= FrameListLineCount(model_, list)) return;
      host.SelectLine(control, caret);
      [[fallthrough]];
    }
    case NOTIFY_SELCHANGE:
      if (!SelectFrameLine(model_, list, host.SelectedLine(control))) return;
      host.SelectLine(other, -1);
      RefreshFrameInfo();
      return;
    default:
      return;
  }
}

void Shell::OpenFrameEditorForSelection() {
  FrameGroup* group = model_.CurrentGroup();
  if (!group) return;
  int list = model_.selectedList;
  int line = model_.selectedItem;
  if (list != kReceiveList && list != kSendList) return;
  if (line < 0 || line >= FrameListLineCount(model_, list)) return;
  bool add = IsAddItem(model_, list, line);
  int receive = CountFrames(group, RECEIVE);
  int send = CountFrames(group, SEND);
  if (list == kReceiveList) {
    model_.editMode = add ? (send > 0 ? INSERT_RECEIVE : ADD_RECEIVE) : EDIT_RECEIVE;
    model_.currentFrameSlot = int16_t(line);
  } else {
    model_.editMode = add ? ADD_SEND : EDIT_SEND;
    model_.currentFrameSlot = int16_t(receive + line);
  }
  bool changed = ports_.host.RunFrameEditor();
  model_.editMode = EDIT_NONE;
  if (changed) {
    model_.modified = true;
    RefillFrameLists();
  }
  RefreshFrameInfo();
}

void Shell::GroupAction(EditMode mode) {
  model_.editMode = mode;
  bool done = ports_.host.RunGroupCommand();
  model_.editMode = EDIT_NONE;
  if (!done) return;
  model_.modified = true;
  ports_.host.ShowGroupList(BuildGroupList(model_));
  RefillFrameLists();
  ports_.host.ShowAsciiLabel(AsciiLabel(model_));
  RefreshFrameInfo();
}

void Shell::DeleteFrameAtFocus(int control) {
  int list = control == ID_RECEIVE_LIST ? kReceiveList : kSendList;
  int caret = ports_.host.CaretLine(control);
  if (DeleteSelectedFrame(model_, list, caret, ports_.messages, ports_.host.WindowOwner()) < 0) return;
  model_.modified = true;
  RefillFrameLists();
  RefreshFrameInfo();
}

}  // namespace orna
