// Connect and Disconnect as the main window runs them, against orna-sim: the
// exchange runs off the window's thread, which goes on with its events meanwhile
// and is the one that shows the boxes and changes the menu.
#include <gtest/gtest.h>
#include <QApplication>
#include <QThread>
#include <QTimer>

#include "app/subsystems.h"
#include "link/serial_channel.h"
#include "model/project.h"
#include "support/gui_support.h"
#include "support/memory_profile.h"
#include "support/scripted_messages.h"
#include "support/thread_checking_messages.h"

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
    views = MakeSubsystemViews(model, messages, profile, [this](bool on, std::string_view label) {
      changes.emplace_back(on, std::string(label));
      menuOffThread += QThread::currentThread() != qApp->thread();
    });
    views->PortIndex() = 0;
  }

  ProjectModel model;
  ThreadCheckingMessages messages;
  MemoryProfile profile;
  std::unique_ptr<Simulator> sim;
  std::unique_ptr<Subsystems> views;
  std::vector<std::pair<bool, std::string>> changes;
  int menuOffThread = 0;
};

TEST_F(LinkCommands, ConnectAndDisconnectShowTheirBoxesFromTheWindowsThread) {
  Start({});
  ASSERT_FALSE(HasFatalFailure());
  views->Connect(nullptr);
  views->Disconnect(nullptr);
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{2005, 2153})) << sim->Log();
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
  views->Connect(nullptr);
  EXPECT_GT(ticks, 0) << "the timer ran while the connect waited";
  EXPECT_EQ(messages.TextIds(), std::vector<int>{2007});
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(messages.offThread, 0);
}

}  // namespace
}  // namespace orna
