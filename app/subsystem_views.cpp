// Every call from the main window into the dialogs of the other subsystems. A
// subsystem whose views are not built (ORNA_HAVE_*_VIEWS 0) shows that its window
// is not available instead.
#include <QWidget>

#include "app/subsystems.h"

#if ORNA_HAVE_EDIT_VIEWS
#include "edit/frame_editor_dialog.h"
#include "edit/group_editor_dialog.h"
#endif
#if ORNA_HAVE_PARAMS_VIEWS
#include "params/basic_params_dialog.h"
#endif
#if ORNA_HAVE_LINK_VIEWS
#include "link/connection.h"
#include "link/cpu_dialog.h"
#include "link/port_dialog.h"
#include "link/serial_port_channel.h"
#include "ports/ticks.h"
#endif
#if ORNA_HAVE_ONLINE_VIEWS
#include "online/online_dialogs.h"
#endif
#if ORNA_HAVE_MAIL_VIEWS
#include "mail/mail_dialogs.h"
#include "mail/settings.h"
#endif
#if ORNA_HAVE_PRINT_VIEWS
#include "print/about_dialog.h"
#include "print/printing.h"
#endif

namespace orna {

namespace {

#if !ORNA_HAVE_LINK_VIEWS
struct LinkState {
  int32_t CommId = -1;
  int16_t PortIndex = 0;
  int16_t CpuMode = 0;
};
#endif

[[maybe_unused]] void NotBuilt(MessagePort& messages, QWidget* parent, const char* what) {
  ShowMessageText(messages, parent, std::string(what) + " is not part of this build.", 2060, BoxStyle::INFORMATION_OK);
}

#if ORNA_HAVE_LINK_VIEWS
class MenuRelay final : public LinkMenu {
 public:
  explicit MenuRelay(LinkChanged changed) : changed_(std::move(changed)) {}
  void SetConnected(bool on, std::string_view cpuLabel) override {
    if (changed_) changed_(on, cpuLabel);
  }

 private:
  LinkChanged changed_;
};
#endif

class SubsystemViews final : public Subsystems {
 public:
  SubsystemViews(ProjectModel& model, MessagePort& messages, Profile& profile, LinkChanged linkChanged)
      : model_(model),
        messages_(messages),
        profile_(profile)
#if ORNA_HAVE_LINK_VIEWS
        ,
        menu_(std::move(linkChanged)) {
    InstallSerialPortChannels();
    SetPortProfile(&profile_);
  }
#else
  {
    (void)linkChanged;
  }
#endif

  bool FrameEditor(QWidget* parent) override {
#if ORNA_HAVE_EDIT_VIEWS
    return OpenFrameEditor(parent, model_, messages_);
#else
    NotBuilt(messages_, parent, "The frame editor");
    return false;
#endif
  }

  bool GroupCommand(QWidget* parent) override {
#if ORNA_HAVE_EDIT_VIEWS
    return RunGroupCommand(parent, model_, messages_);
#else
    NotBuilt(messages_, parent, "The group editor");
    return false;
#endif
  }

  bool BasicParams(QWidget* parent) override {
#if ORNA_HAVE_PARAMS_VIEWS
    return OpenBasicParams(parent, model_, messages_);
#else
    NotBuilt(messages_, parent, "The basic parameters dialog");
    return false;
#endif
  }

  void PortDialog(QWidget* parent) override {
#if ORNA_HAVE_LINK_VIEWS
    RunPortDialog(parent, link_, profile_);
#else
    NotBuilt(messages_, parent, "The port dialog");
#endif
  }

  void Connect(QWidget* parent) override {
#if ORNA_HAVE_LINK_VIEWS
    LinkContext context{messages_, static_cast<QWidget*>(parent), SteadyTicks(), link_.CommId};
    QtCpuChooser chooser(parent);
    orna::Connect(link_, context, chooser, menu_);
#else
    NotBuilt(messages_, parent, "The PLC link");
#endif
  }

  void Disconnect(QWidget* parent) override {
#if ORNA_HAVE_LINK_VIEWS
    LinkContext context{messages_, static_cast<QWidget*>(parent), SteadyTicks(), link_.CommId};
    orna::Disconnect(link_, context, menu_);
#else
    NotBuilt(messages_, parent, "The PLC link");
#endif
  }

  void ReadDialog(QWidget* parent) override {
#if ORNA_HAVE_ONLINE_VIEWS && ORNA_HAVE_LINK_VIEWS
    RunReadDialog(parent, model_, link_, messages_);
#else
    NotBuilt(messages_, parent, "Reading from the module");
#endif
  }

  bool CheckEventMessages() override {
#if ORNA_HAVE_MAIL_VIEWS
    return orna::CheckEventMessages(model_, messages_);
#else
    return true;
#endif
  }

  void WriteDialog(QWidget* parent) override {
#if ORNA_HAVE_ONLINE_VIEWS && ORNA_HAVE_LINK_VIEWS
    RunWriteDialog(parent, model_, link_, messages_);
#else
    NotBuilt(messages_, parent, "Writing to the module");
#endif
  }

  void RemoteDialog(QWidget* parent) override {
#if ORNA_HAVE_ONLINE_VIEWS && ORNA_HAVE_LINK_VIEWS
    RunRemoteDialog(parent, link_, messages_);
#else
    NotBuilt(messages_, parent, "The remote setting");
#endif
  }

  void MemoryDialog(QWidget* parent) override {
#if ORNA_HAVE_ONLINE_VIEWS && ORNA_HAVE_LINK_VIEWS
    RunMemoryDialog(parent, link_, messages_);
#else
    NotBuilt(messages_, parent, "The memory dump");
#endif
  }

  bool MailSettings(QWidget* parent) override {
#if ORNA_HAVE_MAIL_VIEWS
    return OpenMailSettings(parent, model_, messages_);
#else
    NotBuilt(messages_, parent, "The e-mail settings");
    return false;
#endif
  }

  bool AddressBook(QWidget* parent) override {
#if ORNA_HAVE_MAIL_VIEWS
    return OpenAddressBook(parent, model_, messages_);
#else
    NotBuilt(messages_, parent, "The address book");
    return false;
#endif
  }

  bool MessageList(QWidget* parent) override {
#if ORNA_HAVE_MAIL_VIEWS
    return OpenMessageList(parent, model_, messages_);
#else
    NotBuilt(messages_, parent, "The e-mail messages");
    return false;
#endif
  }

  void PrintJob(QWidget* mainWindow) override {
#if ORNA_HAVE_PRINT_VIEWS
    RunPrintJob(mainWindow, model_);
#else
    NotBuilt(messages_, mainWindow, "Printing");
#endif
  }

  void Preview(QWidget* parent) override {
#if ORNA_HAVE_PRINT_VIEWS
    OpenPreview(parent, model_);
#else
    NotBuilt(messages_, parent, "The print preview");
#endif
  }

  void About(QWidget* parent) override {
#if ORNA_HAVE_PRINT_VIEWS
    OpenAbout(parent);
#else
    NotBuilt(messages_, parent, "The About box");
#endif
  }

  int16_t& PortIndex() override { return link_.PortIndex; }

 private:
  [[maybe_unused]] ProjectModel& model_;
  [[maybe_unused]] MessagePort& messages_;
  [[maybe_unused]] Profile& profile_;
  LinkState link_;
#if ORNA_HAVE_LINK_VIEWS
  MenuRelay menu_;
#endif
};

}  // namespace

std::unique_ptr<Subsystems> MakeSubsystemViews(ProjectModel& model, MessagePort& messages, Profile& profile,
                                               LinkChanged linkChanged) {
  return std::make_unique<SubsystemViews>(model, messages, profile, std::move(linkChanged));
}

}  // namespace orna
