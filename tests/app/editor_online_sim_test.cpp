// The editor's main window while an online command waits on the line, against
// orna-sim: the menu as the user sees it, and what a click on it does meanwhile.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "app/editor_session.h"
#include "app/scripted_session.h"
#include "app/ids.h"
#include "link/port_names.h"
#include "online/progress_window.h"
#include "support/dialog_driver.h"
#include "support/gui_support.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/sim_projects.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

using testing::Simulator;

TEST(EditorOnline, WhileConnectWaitsTheOtherLineCommandsAreGrayedAndDoNotStart) {
  testing::EnsureGuiApp();
  QApplication::setQuitOnLastWindowClosed(false);
  Simulator sim({"--fault", "1:silent"});
  ASSERT_TRUE(sim.Running());
  testing::ScratchFolder dir{"editor-online"};
  ASSERT_TRUE(testing::SaveAs(testing::FilledProject(ORNA, 1, 1), dir / "plant.ent"));
  testing::ScriptedMessages messages;
  testing::ScriptedFileDialogs dialogs;
  EditorSession session(testing::ScriptedSessionOptions(dir / "Orna32.ini", messages, dialogs));
  ASSERT_TRUE(BindPortDevice(session.Settings(), 0, sim.Device()));
  ASSERT_EQ(session.Start(dir / "plant.ent"), 0);
  MainWindow& w = session.Window();
  const std::vector<int> lineCommands = {CMD_CONNECT, CMD_DISCONNECT, CMD_READ,   CMD_VERIFY, CMD_WRITE,
                                         CMD_MEMORY,  CMD_SCAN,       CMD_REMOTE, CMD_PORT};
  ASSERT_TRUE(w.CommandAction(CMD_PORT)->isEnabled());

  std::vector<int> enabledDuring;
  bool portOpened = false;
  QTimer::singleShot(300, [&] {
    for (int id : lineCommands)
      if (w.CommandAction(id)->isEnabled()) enabledDuring.push_back(id);
    // A click that reaches the action all the same (a shortcut, a queued command) starts nothing.
    testing::OnModal port([&](QDialog*) { portOpened = true; }, testing::OnModal::LEFT_OPEN_IS_REJECTED);
    w.CommandAction(CMD_PORT)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.CommandAction(CMD_SAVE)->isEnabled()) << "the rest of the window stays usable";
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == ControlName(progress_ctl::kWindow) && top->isVisible())
        FindControl<QPushButton>(top, progress_ctl::kCancel)->click();
  });
  w.CommandAction(CMD_CONNECT)->trigger();
  EXPECT_TRUE(enabledDuring.empty()) << ::testing::PrintToString(enabledDuring);
  EXPECT_FALSE(portOpened);
  EXPECT_TRUE(messages.shown.empty()) << "cancelled: " << messages.Texts().front();
  // Cancelled, the editor is as before: disconnected, Connect and Port usable.
  EXPECT_TRUE(w.CommandAction(CMD_CONNECT)->isEnabled());
  EXPECT_TRUE(w.CommandAction(CMD_PORT)->isEnabled());
  EXPECT_FALSE(w.CommandAction(CMD_READ)->isEnabled());
}

}  // namespace
}  // namespace orna
