// Online -> Verify... as the main window opens it, against orna-sim: the program's
// window table opens the dialog, the boxes come from the window's thread, and the
// project is reported unchanged.
#include <gtest/gtest.h>
#include <QSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include "app/ids.h"
#include "app/subsystems.h"
#include "link/port_names.h"
#include "online/transfer_dialog.h"
#include "support/gui_support.h"
#include "support/memory_profile.h"
#include "support/sim_projects.h"
#include "support/thread_checking_messages.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

using testing::ThreadCheckingMessages;

TEST(VerifyCommand, OpensFromTheWindowTableAndLeavesTheProjectUnchanged) {
  testing::EnsureGuiApp();
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("module.ent")).toStdString();
  ProjectModel model = testing::FilledProject(VORNA, 2, 1);
  ASSERT_TRUE(testing::SaveAs(model, file));
  testing::Simulator sim({"--load", "4:" + file});
  ASSERT_TRUE(sim.Running());
  testing::MemoryProfile profile;
  ASSERT_TRUE(BindPortDevice(profile, 0, sim.Device()));
  ThreadCheckingMessages messages;
  EditorSelection selection;
  auto views = MakeSubsystemViews(model, selection, messages, profile, {});
  views->ChoosePort(0);
  views->Open(CMD_CONNECT, nullptr);
  messages.Clear();

  bool changed = true;
  testing::WithModal([&] { changed = views->Open(CMD_VERIFY, nullptr); },
                     [&](QDialog& dialog) {
                       EXPECT_EQ(dialog.windowTitle(), "Verify");
                       FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->setValue(4);
                       testing::ClickControl(dialog, transfer_ctl::kAll);
                       testing::ClickControl(dialog, transfer_ctl::kStart);
                     });
  EXPECT_FALSE(changed);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The module holds this project."}) << sim.Log();
  EXPECT_EQ(messages.offThread, 0);
  EXPECT_FALSE(model.modified);
  views->Open(CMD_DISCONNECT, nullptr);
}

}  // namespace
}  // namespace orna
