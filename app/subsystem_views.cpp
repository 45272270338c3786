// Every call from the main window into the dialogs of the other subsystems.
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <map>

#include "app/ids.h"

#include "app/main_lists.h"
#include "app/subsystems.h"
#include "edit/frame_editor_dialog.h"
#include "edit/group_editor_dialog.h"
#include "online/connect.h"
#include "link/cpu_dialog.h"
#include "link/port_channels.h"
#include "link/port_dialog.h"
#include "link/port_names.h"
#include "mail/mail_dialogs.h"
#include "online/busy_dialog.h"
#include "online/context.h"
#include "online/online_dialogs.h"
#include "online/progress_window.h"
#include "online/scan.h"
#include "online/scan_dialog.h"
#include "online/verify_dialog.h"
#include "online/window_thread.h"
#include "online/write_checks.h"
#include "params/basic_params_dialog.h"
#include "plant/plant_window.h"
#include "platform/ticks.h"
#include "print/about_dialog.h"
#include "print/printing.h"
#include "res/strings.h"
#include "settings/editor_settings.h"
#include "status/online_status.h"
#include "trial/trial_dialog.h"

namespace orna {

namespace {

class MenuRelay final : public LinkMenu {
 public:
  explicit MenuRelay(LinkChanged changed) : changed_(std::move(changed)) {}
  void SetConnected(bool on, std::string_view cpuLabel) override {
    if (changed_) changed_(on, cpuLabel);
  }

 private:
  LinkChanged changed_;
};

// The CPU choice of a connect that runs off the window's thread: the dialog is the
// window's thread's, the connect waits for the answer.
class WindowThreadChooser final : public CpuChooser {
 public:
  explicit WindowThreadChooser(QWidget* parent) : chooser_(parent) {}
  bool ChooseCpu(int16_t& cpuMode) override {
    bool chosen = false;
    OnWindowThread([&] { chosen = chooser_.ChooseCpu(cpuMode); });
    return chosen;
  }

 private:
  QtCpuChooser chooser_;
};

class WindowThreadMenu final : public LinkMenu {
 public:
  explicit WindowThreadMenu(LinkMenu& inner) : inner_(inner) {}
  void SetConnected(bool on, std::string_view cpuLabel) override {
    OnWindowThread([&] { inner_.SetConnected(on, cpuLabel); });
  }

 private:
  LinkMenu& inner_;
};

class SubsystemViews final : public Subsystems {
 public:
  SubsystemViews(ProjectModel& model, EditorSelection& selection, MessagePort& messages, Profile& profile,
                 LinkChanged linkChanged, OnlineStatus* status)
      : model_(model),
        selection_(selection),
        messages_(messages),
        profile_(profile),
        menu_(std::move(linkChanged)),
        status_(status) {
    // The trace as the logging rules say. The port comes with the shell's start (ChoosePort).
    link_.config = PortLinkConfig(false);
    const OnlineChoices kept = LoadOnlineChoices(profile_, Choices(), kSlotCount);
    link_.cpuMode = kept.cpuMode;
    link_.slot = kept.slot;
  }
  // A link still open as the editor closes (left while connected, or while an
  // operation ran, which the quit cancelled) says goodbye to the PLC first, with
  // nobody left to show a box, and is closed where its channel was made, on the
  // operations' thread (its notifiers belong there).
  ~SubsystemViews() override {
    if (!link_.link.IsOpen()) return;
    auto leave = [this] {
      if (!link_.link.Lost()) {
        CollectingMessages nobody;
        NoLinkMenu menu;
        LinkContext context = LinkOf(link_, nobody, nullptr, SteadyTicks());
        link_.link.ClearCancel();
        orna::Disconnect(link_, context, menu);
      }
      link_.link.Close();
    };
    if (QCoreApplication::instance() != nullptr)
      RunOffThread(leave);
    else
      leave();
  }

  void CancelOperation() override { link_.link.RequestCancel(); }
  bool OperationRunning() override {
    if (linkBusy_) return true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<BusyDialog*>(window);
      if (dialog && dialog->isVisible() && dialog->Busy()) return true;
    }
    return false;
  }
  bool CheckBeforeWrite() override { return orna::CheckBeforeWrite(model_, messages_, nullptr); }
  int16_t PortIndex() const override { return int16_t(std::max(ComPortIndex(link_.port.name), 0)); }
  // Resolved here, on the window's thread: the operations open the device as it is.
  void ChoosePort(int16_t portIndex) override {
    link_.port = orna::ChoosePort(PortName(portIndex), &profile_);
    ShowPort();
  }

  bool FrameEditor(QWidget* parent) {
    const FrameEdit edit{selection_.currentGroup, selection_.editMode, selection_.currentFrameSlot};
    return OpenFrameEditor(parent, model_, edit, messages_);
  }
  bool GroupCommand(QWidget* parent) {
    GroupEdit edit{selection_.editMode, selection_.currentGroup};
    const bool changed = RunGroupCommand(parent, model_, edit, messages_);
    selection_.currentGroup = edit.group;
    return changed;
  }
  bool BasicParams(QWidget* parent) { return OpenBasicParams(parent, model_, messages_); }
  void PortDialog(QWidget* parent) { RunPortDialog(parent, link_, profile_); }

  // Connect and disconnect wait on the line: they run off the window's thread, which
  // keeps painting meanwhile. A second one asked for while one runs is ignored.
  void Connect(QWidget* parent) {
    RunLinkOperation(parent, str::kOperationConnect, LoadString(str::kConnect), LoadString(str::kWaitingForConnect),
                     [this](LinkContext& context) {
                       WindowThreadChooser chooser(context.owner);
                       WindowThreadMenu menu(menu_);
                       return orna::Connect(link_, context, chooser, menu);
                     });
  }

  void Disconnect(QWidget* parent) {
    RunLinkOperation(parent, str::kOperationDisconnect, LoadString(str::kDisconnectCaption),
                     LoadString(str::kWaitingForDisconnect), [this](LinkContext& context) {
                       WindowThreadMenu menu(menu_);
                       return orna::Disconnect(link_, context, menu);
                     });
  }

  bool ReadDialog(QWidget* parent) { return RunReadDialog(parent, model_, link_, messages_, status_); }
  void WriteDialog(QWidget* parent) { RunWriteDialog(parent, model_, link_, messages_, status_); }
  void RemoteDialog(QWidget* parent) { RunRemoteDialog(parent, link_, messages_); }
  void MemoryDialog(QWidget* parent) { RunMemoryDialog(parent, link_, messages_); }
  bool MailSettings(QWidget* parent) { return OpenMailSettings(parent, model_, messages_); }
  bool AddressBook(QWidget* parent) { return OpenAddressBook(parent, model_, messages_); }
  bool MessageList(QWidget* parent) { return OpenMessageList(parent, model_, messages_); }
  void PrintJob(QWidget* mainWindow) { RunPrintJob(mainWindow, model_, messages_); }
  void Preview(QWidget* parent) { OpenPreview(parent, model_); }
  void About(QWidget* parent) { OpenAbout(parent); }
  void TryFrame(QWidget* parent) {
    const int slot = RefreshFrameInfo(model_, selection_).slot;
    if (slot >= 0) RunTrialDialog(parent, *CurrentGroup(model_, selection_), slot);
  }

  bool Open(int id, QWidget* parent) override {
    using Window = bool (*)(SubsystemViews&, QWidget*);
    // Windows that change nothing of the project say false.
    static const std::map<int, Window> windows = {
        {WINDOW_FRAME_EDITOR, [](SubsystemViews& s, QWidget* p) { return s.FrameEditor(p); }},
        {WINDOW_GROUP_EDITOR, [](SubsystemViews& s, QWidget* p) { return s.GroupCommand(p); }},
        {CMD_BASIC_PARAMS, [](SubsystemViews& s, QWidget* p) { return s.BasicParams(p); }},
        {CMD_MAIL_SETTINGS, [](SubsystemViews& s, QWidget* p) { return s.MailSettings(p); }},
        {CMD_ADDRESS_BOOK, [](SubsystemViews& s, QWidget* p) { return s.AddressBook(p); }},
        {CMD_MESSAGES, [](SubsystemViews& s, QWidget* p) { return s.MessageList(p); }},
        {CMD_PORT, [](SubsystemViews& s, QWidget* p) { return s.PortDialog(p), false; }},
        {CMD_CONNECT, [](SubsystemViews& s, QWidget* p) { return s.Connect(p), false; }},
        {CMD_DISCONNECT, [](SubsystemViews& s, QWidget* p) { return s.Disconnect(p), false; }},
        {CMD_READ, [](SubsystemViews& s, QWidget* p) { return s.ReadDialog(p); }},  // true: something was taken
        {CMD_VERIFY, [](SubsystemViews& s,
                        QWidget* p) { return RunVerifyDialog(p, s.model_, s.link_, s.messages_, s.status_), false; }},
        {CMD_WRITE, [](SubsystemViews& s, QWidget* p) { return s.WriteDialog(p), false; }},
        {CMD_WRITE_FRAME_AREA_1, [](SubsystemViews& s, QWidget* p) { return s.WriteDialog(p), false; }},
        {CMD_REMOTE, [](SubsystemViews& s, QWidget* p) { return s.RemoteDialog(p), false; }},
        {CMD_MEMORY, [](SubsystemViews& s, QWidget* p) { return s.MemoryDialog(p), false; }},
        {CMD_SCAN, [](SubsystemViews& s, QWidget* p) { return RunScanDialog(p, s.link_, s.messages_); }},
        {WINDOW_SLOT_READ,
         [](SubsystemViews& s, QWidget* p) { return ReadScannedSlot(p, s.model_, s.link_, s.messages_); }},
        {CMD_PRINT, [](SubsystemViews& s, QWidget* p) { return s.PrintJob(p), false; }},
        {CMD_PREVIEW, [](SubsystemViews& s, QWidget* p) { return s.Preview(p), false; }},
        {CMD_PLANT,
         [](SubsystemViews& s, QWidget* p) {
           return RunPlantWindow(p, s.link_.config, &s.profile_, s.messages_), false;
         }},
        {CMD_ABOUT, [](SubsystemViews& s, QWidget* p) { return s.About(p), false; }},
        {WINDOW_TRY_FRAME, [](SubsystemViews& s, QWidget* p) { return s.TryFrame(p), false; }},
    };
    auto it = windows.find(id);
    const PortChoice chosen = link_.port;
    const OnlineChoices before = Choices();
    const bool changed = it != windows.end() && it->second(*this, parent);
    // A choice of port, CPU or slot is kept at once: a killed editor must not lose it.
    if (Choices() != before) settingsWrite_.Tell(messages_, parent, profile_.WriteStrings(OnlineChoiceValues(Choices())));
    DropLostLink();
    if (link_.port != chosen) ShowPort();  // the Port dialog chose another
    return changed;
  }

 private:
  OnlineChoices Choices() const { return {PortIndex(), link_.cpuMode, link_.slot}; }

  // The port as chosen, with the very device the link opens.
  void ShowPort() {
    if (status_) status_->SetPort(link_.port.name, link_.port.device);
  }

  // A line that went away during an operation (the PLC's side hung up) was told
  // once where it was found: the link is closed and the menus show it disconnected
  // at once, so that nothing more is tried on it.
  void DropLostLink() {
    if (!link_.link.IsOpen() || !link_.link.Lost()) return;
    RunOffThread([this] { link_.link.Close(); });
    menu_.SetConnected(false, "");
  }

  // Connect and disconnect wait up to the time-out for the PLC (a CPU choice
  // included): their progress window says so and takes Cancel.
  template <typename Operation>
  void RunLinkOperation(QWidget* parent, int whatId, std::string_view caption, std::string_view status,
                        Operation operation) {
    if (linkBusy_) return;
    linkBusy_ = true;
    WindowThreadMessages shown(messages_);
    LinkContext context = LinkOf(link_, shown, static_cast<QWidget*>(parent), SteadyTicks());
    link_.link.ClearCancel();
    QtProgressWindow progress;
    progress.SetCancelAction([this] { link_.link.RequestCancel(); });
    progress.Open(parent, caption, status);
    RunObservedPress(status_, LoadString(whatId), -1, link_.link, [&](uint64_t&) {
      OperationResult result = OperationResult::FAILED;
      RunOffThread([&] { result = operation(context) ? OperationResult::DONE : OperationResult::FAILED; }, &link_.link);
      return result;
    });
    progress.Close();
    linkBusy_ = false;
  }

  ProjectModel& model_;
  EditorSelection& selection_;
  MessagePort& messages_;
  Profile& profile_;
  LinkState link_;
  MenuRelay menu_;
  OnlineStatus* status_;
  SettingsWriteTeller settingsWrite_;
  bool linkBusy_ = false;
};

}  // namespace

std::unique_ptr<Subsystems> MakeSubsystemViews(ProjectModel& model, EditorSelection& selection, MessagePort& messages,
                                               Profile& profile, LinkChanged linkChanged, OnlineStatus* status) {
  return std::make_unique<SubsystemViews>(model, selection, messages, profile, std::move(linkChanged), status);
}

}  // namespace orna
