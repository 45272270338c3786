// Connect and Disconnect as the main window runs them, against orna-sim: the
// exchange runs off the window's thread, which goes on with its events meanwhile
// and is the one that shows the boxes and changes the menu.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "app/ids.h"
#include "app/subsystems.h"
#include "link/port_names.h"
#include "model/project.h"
#include "online/memory_dialog.h"
#include "online/progress_window.h"
#include "platform/ticks.h"
#include "status/online_status.h"
#include "support/gui_support.h"
#include "support/memory_profile.h"
#include "support/scripted_messages.h"
#include "support/thread_checking_messages.h"
#include "widgets/dialog_support.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::MemoryProfile;
using testing::Simulator;
using testing::ThreadCheckingMessages;

struct LinkCommands : ::testing::Test {
  void SetUp() override { testing::EnsureGuiApp(); }

  // The views of the program with COM1 bound to the simulator's device.
  void Start(std::vector<std::string> simArgs) {
    sim = std::make_unique<Simulator>(simArgs);
    ASSERT_TRUE(sim->Running());
    ASSERT_TRUE(BindPortDevice(profile, 0, sim->Device()));
    views = MakeSubsystemViews(
        model, selection, messages, profile,
        [this](bool on, std::string_view label) {
          changes.emplace_back(on, std::string(label));
          menuOffThread += QThread::currentThread() != qApp->thread();
        },
        &status);
    views->ChoosePort(0);
  }

  ProjectModel model;
  EditorSelection selection;
  ThreadCheckingMessages messages;
  MemoryProfile profile;
  OnlineStatus status{SteadyTicks(), [] { return std::string("12:00:00"); }};
  std::unique_ptr<Simulator> sim;
  std::unique_ptr<Subsystems> views;
  std::vector<std::pair<bool, std::string>> changes;
  int menuOffThread = 0;
};

// Another program rebinds COM1 after it was chosen: the status bar keeps showing the
// device chosen, and the connect opens that very device; no operation reads the settings.
TEST_F(LinkCommands, TheConnectOpensTheDeviceShownNotOneBoundAfterTheChoice) {
  Start({});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(PortText(status.Status()), "COM1 (" + sim->Device() + ")");
  profile.values["PORT/COM1Device"] = "/dev/orna-no-such-port";
  profile.reads = 0;
  views->Open(CMD_CONNECT, nullptr);
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kConnectionCompleted}) << sim->Log();
  EXPECT_EQ(PortText(status.Status()), "COM1 (" + sim->Device() + ")");
  views->Open(CMD_DISCONNECT, nullptr);
  EXPECT_EQ(profile.reads, 0u) << "an operation read the settings";
}

TEST_F(LinkCommands, ConnectAndDisconnectShowTheirBoxesFromTheWindowsThread) {
  Start({});
  ASSERT_FALSE(HasFatalFailure());
  views->Open(CMD_CONNECT, nullptr);
  views->Open(CMD_DISCONNECT, nullptr);
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kConnectionCompleted, str::kDisconnectionCompleted})) << sim->Log();
  EXPECT_EQ(changes, (std::vector<std::pair<bool, std::string>>{{true, "CPU : Single"}, {false, ""}}));
  EXPECT_EQ(messages.offThread, 0);
  EXPECT_EQ(menuOffThread, 0);
}

TEST_F(LinkCommands, WhileTheModuleIsSilentTheWindowsThreadKeepsHandlingEvents) {
  Start({"--fault", "1:silent"});
  ASSERT_FALSE(HasFatalFailure());
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(50);
  views->Open(CMD_CONNECT, nullptr);
  EXPECT_GT(ticks, 0) << "the timer ran while the connect waited";
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kTimeOut});
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(messages.offThread, 0);
}

// The open progress window of a wait on the line, or nullptr.
QWidget* ProgressWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == ControlName(progress_ctl::kWindow) && w->isVisible()) return w;
  return nullptr;
}

// While Connect waits for the PLC, its window says so; its Cancel ends the wait
// at once, without a time-out box, and leaves the link disconnected.
TEST_F(LinkCommands, ConnectShowsWhatItWaitsForAndTakesCancel) {
  Start({"--fault", "1:silent"});
  ASSERT_FALSE(HasFatalFailure());
  QString status;
  QTimer::singleShot(300, [&] {
    QWidget* window = ProgressWindowShown();
    ASSERT_NE(window, nullptr);
    status = FindControl<QLabel>(window, progress_ctl::kStatus)->text();
    FindControl<QPushButton>(window, progress_ctl::kCancel)->click();
  });
  views->Open(CMD_CONNECT, nullptr);
  EXPECT_EQ(status, "Waiting for the PLC to answer the connect request......");
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(ProgressWindowShown(), nullptr);
}

// A hang-up during an operation is told once; the editor is disconnected at once,
// and a Disconnect then tries nothing on the dead line.
TEST_F(LinkCommands, AHangUpIsToldOnceAndDisconnectsAtOnce) {
  Start({"--fault", "2:hangup"});  // 1 connect, 2 the memory read
  ASSERT_FALSE(HasFatalFailure());
  views->Open(CMD_CONNECT, nullptr);
  ASSERT_EQ(messages.TextIds(), std::vector<int>{str::kConnectionCompleted});
  testing::WithModal([&] { views->Open(CMD_MEMORY, nullptr); },
                     [&](QDialog& dialog) {
                       FindControl<QLineEdit>(&dialog, memory_ctl::kAddress)->setText("1000");
                       testing::ClickControl(dialog, memory_ctl::kRead);
                     });
  EXPECT_EQ(changes.back(), (std::pair<bool, std::string>{false, ""}));
  ASSERT_EQ(messages.shown.size(), 2u) << sim->Log();
  EXPECT_EQ(messages.shown[1].caption, "No Response");
  views->Open(CMD_DISCONNECT, nullptr);
  EXPECT_EQ(messages.shown.size(), 2u) << messages.Texts().back();
}

// Leaving the editor while an operation waits on the line: the quit cancels the
// operation, the editor's end says goodbye to the PLC and closes the line, and no
// part of the operation outlives what it used (the sanitizer build runs this too).
TEST_F(LinkCommands, QuittingDuringAnOperationCancelsItAndDisconnects) {
  Start({"--fault", "2:silent"});  // 1 connect, 2 the memory read, 3 the disconnect
  ASSERT_FALSE(HasFatalFailure());
  views->Open(CMD_CONNECT, nullptr);
  ASSERT_EQ(messages.TextIds(), std::vector<int>{str::kConnectionCompleted});
  testing::WithModal([&] { views->Open(CMD_MEMORY, nullptr); },
                     [&](QDialog& dialog) {
                       FindControl<QLineEdit>(&dialog, memory_ctl::kAddress)->setText("1000");
                       // What quit() does once the program's event loop runs (this test has none).
                       QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(0); });
                       testing::ClickControl(dialog, memory_ctl::kRead);
                     });
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kConnectionCompleted}) << "cancelled, not timed out";
  // The program's own event loop ends as the quit asks before the editor goes.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  qApp->exec();
  views.reset();
  EXPECT_TRUE(testing::Contains(sim->Log(), "<02>yDFF")) << sim->Log();
}

}  // namespace
}  // namespace orna
