#include "app/commands.h"

#include <filesystem>
#include <system_error>

#include "app/kind_change.h"
#include "common/c_format.h"
#include "common/utf8_path.h"
#include "files/file_io.h"
#include "res/strings.h"
#include "settings/editor_settings.h"

namespace orna {

namespace {

constexpr size_t kRecoveryReadMax = 2 * 65536;  // both blocks of the largest project

// Counts a command as under way for the length of a scope, early returns included. With a command
// inside another the depth goes 1, 2, 1, 0, and Commit acts only at 0.
class Running {
 public:
  explicit Running(int& depth) : depth_(depth) { ++depth_; }
  ~Running() { --depth_; }
  // A copy would lower the depth a second time without having raised it.
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  int& depth_;
};

// Boxes of a check nobody is to see.
class Unseen final : public MessagePort {
 public:
  int Show(const MessageBoxRequest& box) override { return UnattendedAnswer(box.style); }
};

}  // namespace

// One command: its id, when its item is enabled, what it runs and where its menu
// item stands. A new command is one line here (and its id, and the window it opens).
struct Shell::Command {
  int id;
  // Read twice: CommandEnabled grays the item by it, and Dispatch learns from it whether the
  // command uses the line.
  Enabled enabled;
  // Null for the submenu of recent files, which Dispatch therefore ignores.
  void (Shell::*run)(int id, int code);
  // Left as {} for keys, buttons and lists; its null popup keeps the entry out of MenuItems.
  MenuItem menu;
};

// In menu order: the view builds menu 400 from this table.
const Shell::Command Shell::kCommands[] = {
    {ID_OK, Enabled::ALWAYS, &Shell::EnterKey, {}},
    {ID_CANCEL, Enabled::ALWAYS, &Shell::Nothing, {}},  // Esc: the window stays open
    {ID_GROUP_LIST, Enabled::ALWAYS, &Shell::GroupListChanged, {}},
    {ID_RECEIVE_LIST, Enabled::ALWAYS, &Shell::FrameListCommand, {}},
    {ID_SEND_LIST, Enabled::ALWAYS, &Shell::FrameListCommand, {}},
    {CMD_INSERT_KEY, Enabled::ALWAYS, &Shell::InsertKey, {}},
    {CMD_CLEAR_RECENT, Enabled::ALWAYS, &Shell::ClearRecentCommand, {}},
    {CMD_DELETE_KEY, Enabled::ALWAYS, &Shell::DeleteKey, {}},

    {CMD_NEW, Enabled::ALWAYS, &Shell::NewCommand, {CMD_NEW, "&File", "&New", StandardKey::NEW}},
    {CMD_OPEN, Enabled::ALWAYS, &Shell::OpenCommand, {CMD_OPEN, "&File", "&Open...", StandardKey::OPEN, true}},
    {CMD_SAVE, Enabled::ALWAYS, &Shell::SaveCommand, {CMD_SAVE, "&File", "&Save", StandardKey::SAVE}},
    {CMD_SAVE_AS,
     Enabled::ALWAYS,
     &Shell::SaveCommand,
     {CMD_SAVE_AS, "&File", "Save &As...", StandardKey::SAVE_AS, true}},
    {CMD_PRINT, Enabled::ALWAYS, &Shell::OpenCommandWindow, {CMD_PRINT, "&File", "&Print...", StandardKey::PRINT}},
    {CMD_PREVIEW,
     Enabled::ALWAYS,
     &Shell::OpenCommandWindow,
     {CMD_PREVIEW, "&File", "Print Pre&view...", StandardKey::NONE, true}},
    {CMD_PLANT, Enabled::ALWAYS, &Shell::OpenCommandWindow, {CMD_PLANT, "&File", "P&lant...", StandardKey::NONE, true}},
    {CMD_SELECT_TYPE,
     Enabled::ALWAYS,
     &Shell::SelectTypeCommand,
     {CMD_SELECT_TYPE, "&File", "Select &TYPE", StandardKey::NONE, true}},
    {CMD_RECENT_FILES, Enabled::ALWAYS, nullptr, {CMD_RECENT_FILES, "&File", "Recent &Files", StandardKey::NONE, true}},
    {CMD_EXIT, Enabled::ALWAYS, &Shell::ExitCommand, {CMD_EXIT, "&File", "E&xit", StandardKey::QUIT}},

    {CMD_UNDO, Enabled::CAN_UNDO, &Shell::UndoCommand, {CMD_UNDO, "&Edit", "&Undo", StandardKey::UNDO}},
    {CMD_REDO, Enabled::CAN_REDO, &Shell::RedoCommand, {CMD_REDO, "&Edit", "&Redo", StandardKey::REDO, true}},
    {CMD_BASIC_PARAMS,
     Enabled::ALWAYS,
     &Shell::OpenCommandWindow,
     {CMD_BASIC_PARAMS, "&Edit", "&Basic Parameters...", StandardKey::NONE, true}},
    // The group box's buttons, for the keyboard wherever the focus is.
    {ID_ADD_GROUP, Enabled::ALWAYS, &Shell::GroupButton, {ID_ADD_GROUP, "&Edit", "&Add Group..."}},
    {ID_DELETE_GROUP, Enabled::ALWAYS, &Shell::GroupButton, {ID_DELETE_GROUP, "&Edit", "&Delete Group"}},
    {ID_EDIT_GROUP, Enabled::ALWAYS, &Shell::GroupButton, {ID_EDIT_GROUP, "&Edit", "Edit &Group..."}},

    {CMD_MAIL_SETTINGS,
     Enabled::FAST_MODULE,
     &Shell::OpenCommandWindow,
     {CMD_MAIL_SETTINGS, "E-&Mail", "&Settings..."}},
    {CMD_ADDRESS_BOOK,
     Enabled::FAST_MODULE,
     &Shell::OpenCommandWindow,
     {CMD_ADDRESS_BOOK, "E-&Mail", "&Address Book..."}},
    {CMD_MESSAGES, Enabled::FAST_MODULE, &Shell::OpenCommandWindow, {CMD_MESSAGES, "E-&Mail", "&Messages..."}},

    {CMD_CONNECT, Enabled::OFFLINE, &Shell::OpenCommandWindow, {CMD_CONNECT, "O&nline", "&Connect"}},
    {CMD_DISCONNECT, Enabled::ONLINE, &Shell::OpenCommandWindow, {CMD_DISCONNECT, "O&nline", "&Disconnect"}},
    {CMD_READ, Enabled::ONLINE, &Shell::ReadCommand, {CMD_READ, "O&nline", "&Read..."}},
    {CMD_VERIFY, Enabled::ONLINE, &Shell::OpenCommandWindow, {CMD_VERIFY, "O&nline", "&Verify..."}},
    {CMD_WRITE, Enabled::ONLINE, &Shell::WriteCommand, {CMD_WRITE, "O&nline", "&Write..."}},
    {CMD_WRITE_FRAME_AREA_1, Enabled::ONLINE, &Shell::WriteFrameAreaOne, {}},
    {CMD_MEMORY, Enabled::ONLINE, &Shell::OpenCommandWindow, {CMD_MEMORY, "O&nline", "&Memory..."}},
    {CMD_SCAN, Enabled::ONLINE, &Shell::ScanCommand, {CMD_SCAN, "O&nline", "&Scan Slots...", StandardKey::NONE, true}},
    {CMD_REMOTE, Enabled::LINE, &Shell::OpenCommandWindow, {CMD_REMOTE, "O&nline", "Setting R&emote"}},

    // Grayed while connected: the port of the open link cannot change under it.
    {CMD_PORT, Enabled::OFFLINE, &Shell::OpenCommandWindow, {CMD_PORT, "&Option", "&Port..."}},

    {CMD_ABOUT, Enabled::ALWAYS, &Shell::OpenCommandWindow, {CMD_ABOUT, "&Help", "&About Orna Editor..."}},
};

std::string FormatTitle(const ProjectModel& model) {
  std::string title(LoadString(str::kTitle));
  title += "[";
  title += model.fileName.empty() ? std::string(LoadString(str::kNoName)) : model.fileName;
  title += "]";
  return title;
}

std::string WindowTitle(const ProjectModel& model) { return FormatTitle(model) + (model.modified ? "*" : ""); }

std::string FormatLinkLabel(ModuleKind kind) {
  return std::string(LoadString(kind == VORNA ? str::kLinkVorna : str::kLinkOrna));
}

std::vector<MenuItem> MenuItems() {
  std::vector<MenuItem> items;
  for (const Shell::Command& c : Shell::kCommands)
    if (c.menu.popup) items.push_back(c.menu);
  return items;
}

// Null for an id without an entry, so callers test the result before using it.
const Shell::Command* Shell::Find(int id) {
  for (const Command& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

bool CommandEnabled(const MenuState& state, int id) {
  const Shell::Command* command = Shell::Find(id);
  // An id without an entry counts as ALWAYS and so comes out enabled.
  switch (command ? command->enabled : Enabled::ALWAYS) {
    case Enabled::ONLINE:
      return state.connected && !state.lineBusy;
    case Enabled::OFFLINE:
      return !state.connected && !state.lineBusy;
    case Enabled::LINE:
      return !state.lineBusy;
    case Enabled::FAST_MODULE:
      return state.kind == VORNA;  // only the fast module carries e-mail data
    case Enabled::CAN_UNDO:
      return state.canUndo;
    case Enabled::CAN_REDO:
      return state.canRedo;
    case Enabled::ALWAYS:
      break;
  }
  return true;
}

Shell::Shell(ProjectModel& model, EditorSelection& selection, ShellPorts ports)
    : model_(model), selection_(selection), ports_(ports) {
  model_.observer = this;
  history_.Reset(model_, selection_);
  savedBytes_ = ProjectFileBytes(model_);
}

Shell::~Shell() {
  // If another observer has been registered on the model since, its registration has to survive
  // this destructor.
  if (model_.observer == this) model_.observer = nullptr;
}

FileUi Shell::Ui() {
  return FileUi{ports_.messages, ports_.dialogs, ports_.host.WindowOwner(),
                [this](const std::string& path) { return MayReplace(path); },
                [this](const std::string& path) { return MayOpen(path); }};
}

void Shell::TakeStamp() {
  stampedPath_ = model_.filePath;
  stamp_ = askedStamp_ = stampedPath_.empty() ? FileStamp{} : StampOf(stampedPath_);
  FollowFile();
}

bool Shell::MayOpen(const std::string& path) {
  openingPath_ = path;
  openingReadOnly_ = false;
  if (!ports_.markers) return true;
  const std::optional<MarkHolder> holder = ports_.markers->HeldElsewhere(path);
  if (!holder) return true;
  const int answer = ShowMessageText(ports_.messages, ports_.host.WindowOwner(),
                                     FormatC(LoadString(str::kFileOpenElsewhere), {path, holder->pid, holder->host}),
                                     str::kOrnaEditor, BoxStyle::OPEN_ANYWAY_READONLY_CANCEL);
  openingReadOnly_ = answer == BUTTON_NO;
  return answer == BUTTON_YES || answer == BUTTON_NO;
}

void Shell::FollowFile() {
  // A file opened after the question takes its answer; a file of another name
  // (a new project, Save As) is this editor's own.
  if (!openingPath_.empty() && openingPath_ == model_.filePath)
    readOnly_ = openingReadOnly_;
  else if (model_.filePath != markedPath_)
    readOnly_ = false;
  openingPath_.clear();
  markedPath_ = model_.filePath;
  if (ports_.markers) ports_.markers->Follow(readOnly_ ? std::string() : markedPath_);
}

bool Shell::MayReplace(const std::string& path) {
  if (readOnly_ && path == markedPath_) {
    ShowMessageText(ports_.messages, ports_.host.WindowOwner(), FormatC(LoadString(str::kReadOnlyNotReplaced), {path}),
                    str::kOrnaEditor, BoxStyle::ERROR_OK);
    return false;
  }
  if (path != stampedPath_ || !stamp_.exists) return true;
  const FileStamp now = StampOf(path);
  if (now == stamp_ || !now.exists) return true;
  const int answer = ShowMessageText(ports_.messages, ports_.host.WindowOwner(),
                                     FormatC(LoadString(str::kFileChangedBeforeSave), {path}), str::kOrnaEditor,
                                     BoxStyle::OVERWRITE_RELOAD_CANCEL);
  if (answer == BUTTON_NO) reloadPath_ = path;
  return answer == BUTTON_YES;
}

void Shell::ReloadIfAsked() {
  if (reloadPath_.empty()) return;
  const std::string path = std::move(reloadPath_);
  reloadPath_.clear();
  model_.modified = false;  // the answer Reload gave the changes here up
  OpenFileNow(path);
}

void Shell::WindowActivated() {
  if (running_ > 0 || stampedPath_.empty() || stampedPath_ != model_.filePath || !stamp_.exists) return;
  const FileStamp now = StampOf(stampedPath_);
  if (!now.exists || now == stamp_ || now == askedStamp_) return;
  askedStamp_ = now;
  {
    Running running(running_);
    const int text = model_.modified ? str::kFileChangedReloadModified : str::kFileChangedReload;
    if (ShowMessageText(ports_.messages, ports_.host.WindowOwner(), FormatC(LoadString(text), {stampedPath_}),
                        str::kOrnaEditor, BoxStyle::QUESTION_YES_NO) == BUTTON_YES) {
      model_.modified = false;
      OpenFileNow(stampedPath_);
    }
  }
  Commit();
}

void Shell::KeepRecovery(const std::vector<uint8_t>& bytes) {
  if (!ports_.recovery) return;
  // The writer works on its own thread: a write that failed is told after the next command.
  const std::string reason = ports_.recovery->TakeFailure();
  if (!model_.modified)
    ports_.recovery->Drop();
  else
    ports_.recovery->Keep(bytes, model_.filePath);
  if (reason.empty() || recoveryFailureTold_) return;
  recoveryFailureTold_ = true;  // once: every edit would say it again
  ShowMessageText(ports_.messages, ports_.host.WindowOwner(),
                  FormatC(LoadString(str::kRecoveryNotKept), {ports_.recovery->Path(), reason}), str::kOrnaEditor,
                  BoxStyle::WARNING_OK);
}

void Shell::OfferRecovery() {
  if (!ports_.recovery) return;
  const std::vector<LeftRecovery> left = ports_.recovery->LeftBehind();
  if (left.empty()) return;
  const LeftRecovery& newest = left.back();
  const std::string& path = newest.projectPath;
  const std::string name = path.empty() ? std::string(LoadString(str::kNoName)) : path;
  if (ShowMessageText(ports_.messages, ports_.host.WindowOwner(), FormatC(LoadString(str::kRecoveryOffer), {name}),
                      str::kOrnaEditor, BoxStyle::QUESTION_YES_NO) != BUTTON_YES) {
    RecoveryFile::Remove(newest);
    return;
  }
  if (AskSaveModified(model_, Ui()) != 0) return;
  std::vector<uint8_t> bytes;
  std::string reason;
  ProjectModel taken = model_;
  if (!ReadFileBytes(newest.file, kRecoveryReadMax, bytes, reason) ||
      LoadProjectImage(taken, ports_.messages, ports_.host.WindowOwner(), bytes, path,
                       path.empty() ? std::string() : Utf8FromPath(PathFromUtf8(path).filename())) != 0)
    return;  // told; the file stays for another start
  model_ = std::move(taken);
  model_.observer = this;
  ShowFirstGroup(selection_, model_);
  history_.Reset(model_, selection_);
  TakeStamp();
  // Modified against the file as it is on disk, when there is one.
  savedBytes_.reset();
  std::vector<uint8_t> onDisk;
  if (!path.empty() && ReadFileBytes(path, kRecoveryReadMax, onDisk, reason)) {
    ProjectModel file;
    Unseen unseen;
    if (LoadProjectImage(file, unseen, nullptr, onDisk, path, {}) == 0) savedBytes_ = ProjectFileBytes(file);
  }
  model_.modified = true;
  RefreshWindow();
  if (!path.empty()) Remember(path);
  RecoveryFile::Remove(newest);
}

MenuState Shell::CurrentMenuState() const {
  return {connected_, model_.moduleKind, history_.CanUndo(), history_.CanRedo(), lineBusy_};
}

int Shell::Start(const std::string& file) {
  {
    Running running(running_);
    if (StartUp(file) != 0) return -1;
    OfferRecovery();
  }
  Commit();
  return 0;
}

int Shell::StartUp(const std::string& file) {
  model_.frameArea = 2;
  ResetMainWindow(true);
  recent_.Load(ports_.profile);
  ShowRecent();
  int16_t portIndex = ports_.port.PortIndex();
  // A file named here is opened in place of the remembered one.
  const Reopen reopened = LoadSettings(model_, ports_.profile, portIndex, Ui(), file.empty());
  // The remembered port, its device resolved once, before anything is opened on it.
  ports_.port.ChoosePort(portIndex);
  bool opened = false;
  if (!file.empty()) {
    opened = OpenFileNow(file) == 0;
  } else if (reopened == Reopen::OPENED) {
    ShowFirstGroup(selection_, model_);
    RefreshWindow();
    Remember(model_.filePath);
    opened = true;
  }
  UpdateTitle();
  StartHistory();
  // A file named on the command line brings its kind; otherwise the user says it,
  // with the reopened project's kind offered.
  if (file.empty() || !opened) {
    if (!AskModuleKind()) return -1;
    if (!opened) StartHistory();  // an empty project of the chosen kind is nothing to save
  }
  return 0;
}

bool Shell::Close(bool unattended) {
  Running running(running_);
  if (!unattended) {
    if (AskSaveModified(model_, Ui()) != 0) {
      ReloadIfAsked();
      return false;
    }
    if (ports_.recovery) ports_.recovery->Drop();  // saved, or given up at the prompt
  }
  DeleteAllGroups(model_);
  ClearMailData(model_);
  // All keys in one write: a close that is killed leaves the old settings or the new, never a mix.
  std::vector<ProfileValue> values = SettingsValues(model_, ports_.port.PortIndex());
  for (ProfileValue& v : recent_.Values()) values.push_back(std::move(v));
  settingsWritten_ = ports_.profile.WriteStrings(values);
  closed_ = true;
  return true;
}

bool Shell::AskCancelAndQuit(Owner over) {
  return ShowMessageById(ports_.messages, over, str::kCancelOperationToQuit, str::kOrnaEditor,
                         BoxStyle::QUESTION_YES_NO) == BUTTON_YES;
}

int Shell::OpenFile(const std::string& path) {
  int result;
  {
    // Scoped like the block in Start, so that the depth is back down when Commit runs.
    Running running(running_);
    result = OpenFileNow(path);
  }
  Commit();
  return result;
}

int Shell::OpenFileNow(const std::string& path) {
  const bool wasModified = model_.modified;
  if (AskSaveModified(model_, Ui()) != 0) return -1;
  if (!MayOpen(path)) return -1;
  if (OpenProjectFile(model_, ports_.messages, ports_.host.WindowOwner(), path) != 0) {
    model_.modified = wasModified;  // the project stays, and so do its unsaved changes
    return -1;
  }
  ShowFirstGroup(selection_, model_);
  Remember(model_.filePath);
  RefreshWindow();
  StartHistory();
  return 0;
}

// If the report arrives while the connecting command still runs, lineBusy_ keeps the line items
// gray until Dispatch clears it.
void Shell::SetConnected(bool connected, std::string_view cpuLabel) {
  connected_ = connected;
  UpdateMenus();
  ports_.host.ShowCpuLabel(std::string(cpuLabel));
}

int Shell::AskModuleKind() {
  int chosen = ports_.host.RunTypeDialog(model_.moduleKind);
  // Anything but the two kinds counts as Cancel, -1 included, and leaves the model untouched.
  if (chosen != ORNA && chosen != VORNA) return 0;
  const ModuleKind before = model_.moduleKind;
  TakeModuleKind(model_, ModuleKind(chosen), ports_.messages, ports_.host.WindowOwner());
  // Compared with the model and not with `chosen`, because TakeModuleKind may have kept the old
  // kind.
  if (model_.moduleKind != before) model_.modified = true;  // the next save writes the other kind
  ports_.host.ShowLinkLabel(FormatLinkLabel(model_.moduleKind));
  UpdateMenus();
  return 1;
}

void Shell::GroupRemoved(int) {
  KeepGroupInRange(selection_, model_);
  ports_.host.ShowGroupList(BuildGroupList(model_, selection_));
}

void Shell::ResetMainWindow(bool grayOnline) {
  model_.fileName.clear();
  model_.filePath.clear();
  DeleteAllGroups(model_);
  // Has to precede RefreshWindow, which draws the menus from this flag.
  if (grayOnline) connected_ = false;
  RefreshWindow();
}

void Shell::RefreshWindow() {
  ports_.host.ShowGroupList(BuildGroupList(model_, selection_));
  RefillFrameLists();
  ports_.host.ShowAsciiLabel(AsciiLabel(model_, selection_));
  RefreshFrameInfo();
  UpdateTitle();
  ports_.host.ShowLinkLabel(FormatLinkLabel(model_.moduleKind));
  UpdateMenus();
}

void Shell::RefillFrameLists() { ports_.host.ShowFrameLists(orna::RefillFrameLists(model_, selection_)); }
void Shell::RefreshFrameInfo() { ports_.host.ShowFrameInfo(orna::RefreshFrameInfo(model_, selection_)); }
void Shell::UpdateTitle() {
  ports_.host.ShowTitle(WindowTitle(model_) + (readOnly_ ? std::string(LoadString(str::kReadOnlyTitle)) : std::string()));
}

void Shell::UpdateMenus() {
  // Kept so that Commit can tell whether the Undo and Redo items have changed since they were last
  // drawn.
  shownMenu_ = CurrentMenuState();
  ports_.host.ShowMenuState(shownMenu_);
}

void Shell::ShowRecent() { ports_.host.ShowRecentFiles(recent_.Paths()); }

void Shell::SaveRecent() { settingsWrite_.Tell(ports_.messages, ports_.host.WindowOwner(), recent_.Save(ports_.profile)); }

void Shell::Remember(const std::string& path) {
  recent_.Add(path);
  SaveRecent();  // at once: a killed editor keeps them
  ShowRecent();
}

void Shell::StartHistory() {
  history_.Reset(model_, selection_);
  model_.modified = false;
  savedBytes_ = ProjectFileBytes(model_);
  TakeStamp();
}

void Shell::Commit() {
  // After the close the project is emptied: nothing of it is a change to keep or show.
  if (running_ > 0 || closed_) return;
  // A change is a new step, never a saved one, whatever the window that made it
  // said. A project that is not modified after a command that changed nothing had
  // its save prompt answered: it stands as its file. Modified is then what a save
  // would write against what the file holds, never what a window reported.
  bool stepped = history_.Record(model_, selection_);
  std::vector<uint8_t> bytes = ProjectFileBytes(model_);
  if (!stepped && !model_.modified) {
    if (model_.filePath != stampedPath_ || savedBytes_ != bytes) TakeStamp();  // a prompt's save wrote the file
    savedBytes_ = bytes;
  }
  model_.modified = !savedBytes_ || bytes.empty() || bytes != *savedBytes_;
  KeepRecovery(bytes);
  UpdateTitle();
  MenuState now = CurrentMenuState();
  if (now.canUndo != shownMenu_.canUndo || now.canRedo != shownMenu_.canRedo) UpdateMenus();
  ports_.host.ShowUndoNames(history_.UndoName(), history_.RedoName());
}

void Shell::Dispatch(int id, int code) {
  // The recent files have one id each, counted from CMD_RECENT_FILE: the third file is
  // CMD_RECENT_FILE + 2 and becomes index 2. They have no table entries, so they are handled
  // before the lookup.
  if (id >= CMD_RECENT_FILE && id < CMD_RECENT_FILE + int(kRecentFilesMax)) {
    {
      Running running(running_);
      OpenRecentFile(size_t(id - CMD_RECENT_FILE));
    }
    Commit();
    return;
  }
  const Command* command = Find(id);
  if (!command || !command->run) return;  // 415 and every id without an entry
  const bool usesLine =
      command->enabled == Enabled::ONLINE || command->enabled == Enabled::OFFLINE || command->enabled == Enabled::LINE;
  if (usesLine) {
    // The operation waits in an event loop of its own: a shortcut or a queued
    // command would otherwise start a second one on the same line inside it.
    if (lineBusy_) return;
    // Set before the menus are redrawn and before the command runs, so the items are gray and a
    // nested line command is turned away for the whole operation.
    lineBusy_ = true;
    UpdateMenus();
  }
  {
    Running running(running_);
    (this->*command->run)(id, code);
  }
  if (usesLine) {
    // Cleared once the command has returned; the redraw then follows the connection state it left
    // behind.
    lineBusy_ = false;
    UpdateMenus();
  }
  Commit();
}

void Shell::EnterKey(int, int) {
  int focus = ports_.host.FocusedControl();
  // The focus decides whether Enter does anything; which frame opens comes from the selection
  // stored in the model.
  if (focus == ID_RECEIVE_LIST || focus == ID_SEND_LIST) OpenFrameEditorForSelection();
}

void Shell::Nothing(int, int) {}

void Shell::GroupButton(int id, int) {
  GroupAction(id == ID_ADD_GROUP ? ADD_GROUP : id == ID_DELETE_GROUP ? DELETE_GROUP : EDIT_GROUP);
}

void Shell::InsertKey(int, int) {
  int focus = ports_.host.FocusedControl();
  if (focus == ID_GROUP_LIST)
    GroupAction(ADD_GROUP);
  else if (focus == ID_RECEIVE_LIST || focus == ID_SEND_LIST)
    OpenFrameEditorForSelection();
}

void Shell::DeleteKey(int, int) {
  int focus = ports_.host.FocusedControl();
  if (focus == ID_RECEIVE_LIST || focus == ID_SEND_LIST) DeleteFrameAtFocus(focus);
}

void Shell::NewCommand(int, int) {
  // The kind is taken only once the old project has gone, so that a Cancel at the
  // save prompt leaves that project whole, kind included.
  int chosen = ports_.host.RunTypeDialog(model_.moduleKind);
  if (chosen != ORNA && chosen != VORNA) return;
  if (NewProject(model_, Ui()) != 0) return;
  // Set directly instead of through TakeModuleKind: the old project is gone, so there is no e-mail
  // data to ask about, and ClearMailData empties what the new one starts with.
  model_.moduleKind = ModuleKind(chosen);
  ClearMailData(model_);
  RefreshWindow();
  StartHistory();
}

void Shell::OpenCommand(int, int) {
  const bool wasModified = model_.modified;
  if (OpenProject(model_, Ui(), false) != 0) {
    model_.modified = wasModified;
    return;
  }
  ShowFirstGroup(selection_, model_);
  Remember(model_.filePath);
  RefreshWindow();
  StartHistory();
}

void Shell::SaveCommand(int id, int) {
  bool saveAs = id == CMD_SAVE_AS;
  if (readOnly_ && !saveAs && model_.filePath == markedPath_) {
    if (ShowMessageText(ports_.messages, ports_.host.WindowOwner(),
                        FormatC(LoadString(str::kReadOnlySaveAs), {model_.filePath}), str::kOrnaEditor,
                        BoxStyle::QUESTION_YES_NO) != BUTTON_YES)
      return;
    saveAs = true;
  }
  if (SaveProject(model_, Ui(), saveAs) != 0) {
    ReloadIfAsked();
    return;
  }
  history_.Record(model_, selection_);
  savedBytes_ = ProjectFileBytes(model_);
  TakeStamp();
  Remember(model_.filePath);
  UpdateTitle();
}

// Only asks the window to close; the save prompt and the settings belong to Close, which the
// window then calls.
void Shell::ExitCommand(int, int) { ports_.host.RequestClose(); }

void Shell::ReadCommand(int, int) { ReadInto(CMD_READ); }

void Shell::ScanCommand(int, int) {
  // The scan reads into scratch models only; the slot it chose is read as Read does.
  if (ports_.host.OpenWindow(CMD_SCAN)) ReadInto(WINDOW_SLOT_READ);
}

void Shell::ReadInto(int window) {
  // A read window left without reading anything gives the project back as it was,
  // with the group and line it showed.
  ProjectModel kept = model_;
  const EditorSelection keptSelection = selection_;
  if (NewProject(model_, Ui()) != 0) return;
  RefreshWindow();
  if (!ports_.host.OpenWindow(window)) {
    model_ = std::move(kept);
    selection_ = keptSelection;
  } else {
    ShowFirstGroup(selection_, model_);
    savedBytes_.reset();  // what is read has no file yet; undo goes back to the project before
  }
  RefreshWindow();
}

void Shell::WriteCommand(int, int) {
  if (ports_.host.CheckBeforeWrite()) ports_.host.OpenWindow(CMD_WRITE);
}

// The same write into the module's first frame area: the same checks go first.
void Shell::WriteFrameAreaOne(int, int) {
  model_.frameArea = 1;
  if (ports_.host.CheckBeforeWrite()) ports_.host.OpenWindow(CMD_WRITE_FRAME_AREA_1);
  model_.frameArea = 2;
}

void Shell::SelectTypeCommand(int, int) {
  const ProjectContent before = TakeContent(model_);
  const int shownGroup = selection_.currentGroup;
  const std::string name = model_.fileName, path = model_.filePath;
  const bool wasModified = model_.modified;
  if (NewProject(model_, Ui()) != 0) return;
  RefreshWindow();
  int chosen = ports_.host.RunTypeDialog(model_.moduleKind);
  if ((chosen == ORNA || chosen == VORNA) &&
      !TakeModuleKind(model_, ModuleKind(chosen), ports_.messages, ports_.host.WindowOwner())) {
    // The e-mail data was not to be dropped: the project comes back as it was.
    PutContent(model_, before);
    ShowRestoredGroup(selection_, model_, shownGroup);
    model_.fileName = name;
    model_.filePath = path;
    model_.modified = wasModified;
    RefreshWindow();
    return;
  }
  RefreshWindow();
  StartHistory();
}

void Shell::UndoCommand(int, int) {
  if (!history_.Undo(model_, selection_)) return;
  model_.modified = true;  // until Commit compares the bytes with the file's
  RefreshWindow();
}

void Shell::RedoCommand(int, int) {
  if (!history_.Redo(model_, selection_)) return;
  model_.modified = true;  // until Commit compares the bytes with the file's
  RefreshWindow();
}

// Whether the project changed is Commit's to find out from its bytes: a window's
// report (a Write builds the image into the records) is not taken for a change.
void Shell::OpenCommandWindow(int id, int) { ports_.host.OpenWindow(id); }

void Shell::ClearRecentCommand(int, int) {
  recent_.Clear();
  SaveRecent();  // at once: the next editor started must not offer them either
  ShowRecent();
}

void Shell::OpenRecentFile(size_t index) {
  if (index >= recent_.Paths().size()) return;
  const std::string path = recent_.Paths()[index];
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    ShowMessageText(ports_.messages, ports_.host.WindowOwner(), FormatC(LoadString(str::kRecentFileGone), {path}),
                    str::kOpenFile, BoxStyle::WARNING_OK);
    recent_.Remove(path);
    SaveRecent();
    ShowRecent();
    return;
  }
  OpenFileNow(path);
}

void Shell::GroupListChanged(int, int code) {
  if (code != NOTIFY_SELCHANGE) return;
  int line = ports_.host.SelectedLine(ID_GROUP_LIST);
  selection_.currentGroup = model_.Group(line) ? line : -1;
  RefillFrameLists();
  ports_.host.ShowAsciiLabel(AsciiLabel(model_, selection_));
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
      if (caret >= FrameListLineCount(model_, selection_, list)) return;
      host.SelectLine(control, caret);
      [[fallthrough]];
    }
    case NOTIFY_SELCHANGE:
      if (!SelectFrameLine(selection_, model_, list, host.SelectedLine(control))) return;
      host.SelectLine(other, -1);
      RefreshFrameInfo();
      return;
    default:
      return;
  }
}

void Shell::OpenFrameEditorForSelection() {
  FrameGroup* group = CurrentGroup(model_, selection_);
  if (!group) return;
  int list = selection_.selectedList;
  int line = selection_.selectedItem;
  if (list != kReceiveList && list != kSendList) return;
  if (line < 0 || line >= FrameListLineCount(model_, selection_, list)) return;
  bool add = IsAddItem(model_, selection_, list, line);
  int receive = CountFrames(group, RECEIVE);
  int send = CountFrames(group, SEND);
  if (list == kReceiveList) {
    selection_.editMode = add ? (send > 0 ? INSERT_RECEIVE : ADD_RECEIVE) : EDIT_RECEIVE;
    selection_.currentFrameSlot = line;
  } else {
    selection_.editMode = add ? ADD_SEND : EDIT_SEND;
    selection_.currentFrameSlot = receive + line;
  }
  bool changed = ports_.host.OpenWindow(WINDOW_FRAME_EDITOR);
  selection_.editMode = EDIT_NONE;
  if (changed) {
    model_.modified = true;
    RefillFrameLists();
  }
  RefreshFrameInfo();
}

void Shell::GroupAction(EditMode mode) {
  selection_.editMode = mode;
  bool done = ports_.host.OpenWindow(WINDOW_GROUP_EDITOR);
  selection_.editMode = EDIT_NONE;
  if (!done) return;
  model_.modified = true;
  ports_.host.ShowGroupList(BuildGroupList(model_, selection_));
  RefillFrameLists();
  ports_.host.ShowAsciiLabel(AsciiLabel(model_, selection_));
  RefreshFrameInfo();
}

void Shell::DeleteFrameAtFocus(int control) {
  int list = control == ID_RECEIVE_LIST ? kReceiveList : kSendList;
  int caret = ports_.host.CaretLine(control);
  if (DeleteSelectedFrame(model_, selection_, list, caret, ports_.messages, ports_.host.WindowOwner()) < 0) return;
  model_.modified = true;
  RefillFrameLists();
  RefreshFrameInfo();
}

}  // namespace orna
