// One run of the editor: the project and what the window shows selected in it,
// the settings file, the ports, the dialogs of the other subsystems, the main
// window with its logic and the key filters.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/open_marker.h"
#include "app/recovery_file.h"
#include "app/subsystems.h"
#include "settings/profile_file.h"
#include "status/online_status.h"

namespace orna {

class KeyCommandFilter;
class QuitUnderDialog;

using SubsystemFactory =
    std::function<std::unique_ptr<Subsystems>(ProjectModel&, EditorSelection&, MessagePort&, Profile&, LinkChanged)>;

struct SessionOptions {
  std::string settingsPath;            // the "Orna32.ini" to read and write
  MessagePort* messages = nullptr;     // nullptr: message boxes
  FileDialogs* fileDialogs = nullptr;  // nullptr: the file dialogs
  SubsystemFactory makeSubsystems;     // empty: the program's dialogs
  std::string recoveryFolder;          // where unsaved edits are kept (DefaultRecoveryFolder); empty: nowhere
  std::string markerFolder;            // where the marks of open files are (DefaultMarkerFolder); empty: none
};

class EditorSession {
 public:
  explicit EditorSession(SessionOptions options);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // The main window's initialisation (opening `file` when one is given); then the
  // window is shown. -1 when the type dialog was cancelled: nothing is shown and
  // the settings are not written.
  int Start(const std::string& file = {});

  MainWindow& Window() { return *window_; }
  ProjectModel& Model() { return model_; }
  EditorSelection& Selection() { return selection_; }
  Shell& Logic() { return *shell_; }
  ProfileFile& Settings() { return profile_; }
  OnlineStatus& Status() { return status_; }

 private:
  ProjectModel model_;
  EditorSelection selection_;
  ProfileFile profile_;
  RecoveryFile recovery_;
  OpenMarkers markers_;
  OnlineStatus status_;
  std::unique_ptr<MessagePort> ownMessages_;
  std::unique_ptr<FileDialogs> ownDialogs_;
  MessagePort* messages_;
  FileDialogs* dialogs_;
  std::unique_ptr<Subsystems> subsystems_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<KeyCommandFilter> keys_;
  std::unique_ptr<QuitUnderDialog> quitKeys_;
};

}  // namespace orna
