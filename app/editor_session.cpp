#include "app/editor_session.h"

#include "app/key_commands.h"
#include "app/qt_ports.h"
#include "app/quit_under_dialog.h"
#include "common/c_format.h"
#include "platform/ticks.h"
#include "res/strings.h"

namespace orna {

EditorSession::EditorSession(SessionOptions options)
    : profile_(std::move(options.settingsPath)),
      recovery_(std::move(options.recoveryFolder)),
      markers_(std::move(options.markerFolder)),
      status_(SteadyTicks(), LocalTimeOfDay),
      ownMessages_(options.messages ? nullptr : std::make_unique<QtMessagePort>()),
      ownDialogs_(options.fileDialogs ? nullptr : std::make_unique<QtFileDialogs>()),
      messages_(options.messages ? options.messages : ownMessages_.get()),
      dialogs_(options.fileDialogs ? options.fileDialogs : ownDialogs_.get()) {
  LinkChanged linkChanged = [this](bool connected, std::string_view cpuLabel) {
    status_.SetConnected(connected, cpuLabel);
    if (shell_) shell_->SetConnected(connected, cpuLabel);
  };
  subsystems_ = options.makeSubsystems
                    ? options.makeSubsystems(model_, selection_, *messages_, profile_, linkChanged)
                    : MakeSubsystemViews(model_, selection_, *messages_, profile_, linkChanged, &status_);
  window_ = std::make_unique<MainWindow>(*subsystems_);
  window_->AttachStatus(status_);
  window_->SetPlacementProfile(&profile_, [this] { return model_.filePath; });
  shell_ = std::make_unique<Shell>(model_, selection_,
                                   ShellPorts{*window_, *messages_, *dialogs_, profile_, *subsystems_,
                                              &recovery_, &markers_});
  window_->SetShell(shell_.get());
  keys_ = std::make_unique<KeyCommandFilter>(window_.get());
  quitKeys_ = std::make_unique<QuitUnderDialog>(window_.get());
}

EditorSession::~EditorSession() {
  status_.changed = nullptr;
  quitKeys_.reset();
  keys_.reset();
  window_->SetShell(nullptr);
  shell_.reset();
  window_.reset();
}

int EditorSession::Start(const std::string& file) {
  // A settings file that is there but cannot be read binds no COM name: said once,
  // at the start, rather than found out on a Connect to some default device.
  if (const std::string unreadable = profile_.Unreadable(); !unreadable.empty())
    ShowMessageText(*messages_, nullptr, FormatC(LoadString(str::kSettingsUnreadable), {unreadable}), str::kOrnaEditor,
                    BoxStyle::WARNING_OK);
  // The shell's start chooses the port the settings keep, and the status bar shows it.
  if (shell_->Start(file) != 0) return -1;
  window_->RestorePlacement(model_.filePath);
  window_->show();
  return 0;
}

}  // namespace orna
