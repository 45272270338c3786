// The editor's status bar and operations log as a user sees them, with the real
// window, dialogs and link against orna-sim: a write, then a hang-up in the middle
// of the next one.
#include <gtest/gtest.h>

#include <map>

#include <QSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/editor_session.h"
#include "app/ids.h"
#include "app/project_fixtures.h"
#include "model/image.h"
#include "model/project_file.h"
#include "online/transfer_dialog.h"
#include "status/status_views.h"
#include "support/dialog_driver.h"
#include "support/gui_support.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::Control;

// Presses Write for the slot with Basic Parameters, then leaves the dialog.
void WriteParams(QDialog* dialog, int slot) {
  Control<QSpinBox>(dialog, transfer_ctl::kSlot)->setValue(slot);
  Control<QAbstractButton>(dialog, transfer_ctl::kParams)->click();
  Control<QPushButton>(dialog, transfer_ctl::kStart)->click();
  dialog->reject();
}

struct StatusSim : ::testing::Test {
  void SetUp() override {
    testing::EnsureGuiApp();
    QApplication::setQuitOnLastWindowClosed(false);
  }

  // The session with COM1 bound to the simulator's terminal and a project open.
  void Start(std::vector<std::string> simArgs) {
    sim = std::make_unique<testing::Simulator>(simArgs);
    ASSERT_TRUE(sim->Running());
    std::ofstream(dir / "Orna32.ini") << "[PORT]\nComPort=0\nCOM1Device=" << sim->Device() << "\n";
    ProjectModel project;
    project.groups.push_back(testing::ShellGroup("Line", 1, 1));
    project.filePath = dir / "plant.ent";
    ASSERT_EQ(SaveProject(project, {messages, dialogs, nullptr}, false), 0);
    SessionOptions options;
    options.settingsPath = dir / "Orna32.ini";
    options.messages = &messages;
    options.fileDialogs = &dialogs;
    session = std::make_unique<EditorSession>(std::move(options));
    ASSERT_EQ(session->Start(project.filePath), 0);
  }

  QString Shown(QLabel* (LinkStatusBar::*label)() const) { return (session->Window().StatusBar()->*label)()->text(); }
  QStringList Row(int row) {
    QStringList fields;
    QTreeWidgetItem* item = session->Window().LogView()->topLevelItem(row);
    for (int column = 0; item && column < 7; ++column) fields << item->text(column);
    return fields;
  }

  testing::ScratchFolder dir{"status-sim"};
  testing::ScriptedMessages messages;
  testing::ScriptedFileDialogs dialogs;
  std::unique_ptr<testing::Simulator> sim;
  std::unique_ptr<EditorSession> session;
};

TEST_F(StatusSim, AWriteIsLoggedAndAHangUpShowsTheLineLost) {
  // The line's frames: 1 connect; 2 stop, 3 and 4 the two chunks of the first
  // write; 5 stop and 6 the first chunk of the second, where the line hangs up.
  // The first chunk's reply comes late, so that the progress window stays a while.
  Start({"--fault", "3:slow:300", "--fault", "6:hangup"});
  ASSERT_FALSE(HasFatalFailure());
  MainWindow& w = session->Window();
  EXPECT_EQ(Shown(&LinkStatusBar::PortLabel), QString::fromStdString("COM1 (" + sim->Device() + ")"));
  EXPECT_EQ(Shown(&LinkStatusBar::PhaseLabel), "Disconnected");

  w.Dispatch(CMD_CONNECT);
  EXPECT_EQ(Shown(&LinkStatusBar::PhaseLabel), "Connected");
  EXPECT_EQ(Shown(&LinkStatusBar::CpuLabel), "CPU : Single");

  QString busy;
  // The transfer window's progress, as a screen reader finds it while the write runs.
  // The write first waits for the stop request, in a progress window of its own, then
  // sends the block: each window's bar is recorded as it shows.
  std::map<QString, QAccessible::Role> bars;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* bar = top->findChild<QProgressBar*>("progressBar"))
        bars.emplace(bar->accessibleName(), QAccessible::queryAccessibleInterface(bar)->role());
  });
  watch.start(1);
  {
    testing::OnModal write(transfer_ctl::kDialog, [&](QDialog* d) {
      // Seen while the write runs: the window's thread keeps painting meanwhile.
      QTimer::singleShot(0, [&] { busy = Shown(&LinkStatusBar::PhaseLabel); });
      WriteParams(d, 3);
    });
    w.Dispatch(CMD_WRITE);
  }
  watch.stop();
  EXPECT_EQ(busy, "Busy: Write basic parameters, Slot 3");
  ASSERT_TRUE(bars.count("Sending Data, Slot 3")) << "bars seen: " << bars.size();
  EXPECT_EQ(bars["Sending Data, Slot 3"], QAccessible::ProgressBar);
  EXPECT_EQ(Shown(&LinkStatusBar::PhaseLabel), "Connected");
  // The confirmation and the "Completed." box both name the slot on their second line.
  ASSERT_GE(messages.Texts().size(), 3u);
  EXPECT_EQ(messages.Texts()[1], "Write basic parameters?");
  EXPECT_EQ(messages.shown[1].detail, "Slot 3");
  EXPECT_EQ(messages.Texts()[2], "Completed.");
  EXPECT_EQ(messages.shown[2].detail, "Slot 3");

  {
    testing::OnModal write(transfer_ctl::kDialog, [&](QDialog* d) { WriteParams(d, 5); });
    w.Dispatch(CMD_WRITE);
  }
  EXPECT_EQ(Shown(&LinkStatusBar::PhaseLabel), "Line lost") << sim->Log();

  ASSERT_EQ(w.LogView()->topLevelItemCount(), 3);
  const QString port = QStringLiteral("COM1");
  const QString params = QString::number(kParaBlockSize);
  // Time, port, slot, operation, result, duration, bytes; the time and the duration vary.
  auto fixed = [&](int row) {
    QStringList fields = Row(row);
    if (fields.size() == 7) fields.removeAt(5), fields.removeAt(0);
    return fields;
  };
  EXPECT_EQ(fixed(0), (QStringList{port, "-", "Connect", "Done", "0"}));
  EXPECT_EQ(fixed(1), (QStringList{port, "3", "Write basic parameters", "Done", params}));
  EXPECT_EQ(fixed(2), (QStringList{port, "5", "Write basic parameters", "Line lost", params}));
  EXPECT_TRUE(Row(1)[5].endsWith(" s"));
  EXPECT_TRUE(w.LogDock()->toggleViewAction()->text().contains("Operations"));

  // Selected lines copy as tab-separated text.
  w.LogView()->topLevelItem(1)->setSelected(true);
  EXPECT_EQ(w.LogView()->SelectedText(), Row(1).join('\t') + "\n");

  // The user's Disconnect ends the lost state, whatever the line answers.
  w.Dispatch(CMD_DISCONNECT);
  EXPECT_EQ(Shown(&LinkStatusBar::PhaseLabel), "Disconnected");
  EXPECT_TRUE(Shown(&LinkStatusBar::CpuLabel).isEmpty());
}

}  // namespace
}  // namespace orna
