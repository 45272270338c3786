// Quitting while an online window is modal over the main window: Ctrl+Q reaches
// the editor there (the main window's own shortcut does not), a transfer under
// way is cancelled only once the user says so (SIGTERM asks nobody), and the
// window then closes as Exit closes it: the cancel request sent, the link
// disconnected, the settings written.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "app/editor_session.h"
#include "app/ids.h"
#include "app/quit_signals.h"
#include "app/scripted_session.h"
#include "link/port_names.h"
#include "online/progress_window.h"
#include "online/transfer_dialog.h"
#include "res/strings.h"
#include "settings/profile_file.h"
#include "support/dialog_driver.h"
#include "support/gui_support.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::OnModal;
using testing::Simulator;

// Ctrl+Q as the window system delivers it, to the window that has the keys.
void PressCtrlQ() {
  QWidget* active = QApplication::activeModalWidget();
  ASSERT_NE(active, nullptr);
  QTest::keyClick(active->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
}

// Runs `step` once, as soon as the write's progress window shows a rate.
class WhileWriting {
 public:
  explicit WhileWriting(std::function<void(QDialog& progress)> step) : step_(std::move(step)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::allWidgets()) {
        auto* progress = qobject_cast<QDialog*>(w);
        if (!progress || progress->objectName() != ControlName(progress_ctl::kWindow) || !progress->isVisible())
          continue;
        auto* rate = FindControl<QLabel>(progress, progress_ctl::kRate);
        if (!rate || rate->text().isEmpty()) return;
        timer_.stop();
        step_(*progress);
        return;
      }
    });
    timer_.start(5);
  }

 private:
  std::function<void(QDialog&)> step_;
  QTimer timer_;
};

struct Editor {
  explicit Editor(const Simulator& sim, const char* name) : dir{name} {
    testing::EnsureGuiApp();
    QApplication::setQuitOnLastWindowClosed(false);
    fs::copy_file(fs::path(ORNA_SOURCE_DIR) / "docs/sample_project.ent", dir / "sample.ent");
    session = std::make_unique<EditorSession>(testing::ScriptedSessionOptions(dir / "Orna32.ini", messages, dialogs));
    EXPECT_TRUE(BindPortDevice(session->Settings(), 0, sim.Device()));
    EXPECT_EQ(session->Start(dir / "sample.ent"), 0);
    session->Window().CommandAction(CMD_CONNECT)->trigger();
    EXPECT_TRUE(session->Window().CommandAction(CMD_WRITE)->isEnabled()) << ::testing::PrintToString(messages.Texts());
    messages.Clear();
  }
  testing::ScratchFolder dir;
  testing::ScriptedMessages messages;
  testing::ScriptedFileDialogs dialogs;
  std::unique_ptr<EditorSession> session;
};

// How many of the frames the simulator took begin with `frame` (the command, then the body).
size_t CountOf(const std::string& log, const std::string& frame) {
  size_t n = 0;
  for (size_t at = log.find("<02>" + frame); at != std::string::npos; at = log.find("<02>" + frame, at + 1)) ++n;
  return n;
}

TEST(QuitDuringAnOperation, CtrlQInAWriteAsksThenCancelsItDisconnectsAndQuits) {
  Simulator sim({"--baud", "9600"});
  ASSERT_TRUE(sim.Running());
  Editor editor(sim, "quit-during-write");
  ASSERT_FALSE(::testing::Test::HasFailure());
  MainWindow& w = editor.session->Window();
  // First No: the write goes on. Then Yes: it is cancelled and the editor quits.
  size_t chunksAtNo = 0;
  bool asked = false;
  WhileWriting atFirstChunk([&](QDialog&) {
    editor.messages.answers = {BUTTON_NO};
    PressCtrlQ();
    QTest::qWait(100);  // the quit runs after the key's event
    chunksAtNo = CountOf(sim.Log(), "z");
    // The window's thread keeps its event loop: the transfer shows its rate through it.
    for (int i = 0; i < 500 && CountOf(sim.Log(), "z") < chunksAtNo + 2; ++i) QTest::qWait(10);
    ASSERT_GE(CountOf(sim.Log(), "z"), chunksAtNo + 2) << "the write goes on after No";
    ASSERT_TRUE(w.isVisible());
    asked = true;
    editor.messages.answers = {BUTTON_YES};
    PressCtrlQ();
  });
  OnModal write(transfer_ctl::kDialog, [](QDialog* d) {
    testing::ClickControl(*d, transfer_ctl::kAll);
    testing::ClickControl(*d, transfer_ctl::kStart);
    for (int i = 0; i < 300 && d->isVisible(); ++i) QTest::qWait(10);  // the quit takes it away
  });
  w.CommandAction(CMD_WRITE)->trigger();
  ASSERT_TRUE(write.ran());
  ASSERT_TRUE(asked) << ::testing::PrintToString(editor.messages.Texts()) << sim.Log();
  for (int i = 0; i < 300 && w.isVisible(); ++i) QTest::qWait(10);
  EXPECT_FALSE(w.isVisible()) << "the window closed";

  const std::vector<int> ids = editor.messages.TextIds();
  ASSERT_GE(ids.size(), 3u) << ::testing::PrintToString(editor.messages.Texts());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), str::kCancelOperationToQuit), 2)
      << ::testing::PrintToString(editor.messages.Texts());
  EXPECT_TRUE(editor.session->Logic().SettingsWritten());
  ProfileFile disk(editor.dir / "Orna32.ini");
  EXPECT_NE(disk.GetString("Window", "Geometry", "", 4096), "") << "the window's keys written";

  editor.session.reset();  // the program ends: the link is disconnected
  EXPECT_EQ(CountOf(sim.Log(), "yDFF"), 1u) << sim.Log();
  EXPECT_EQ(CountOf(sim.Log(), "z)") + CountOf(sim.Log(), "z*"), 1u) << "one cancel request\n" << sim.Log();
}

// SIGTERM while a write runs takes the road of the system's end of the editor:
// no question, the write cancelled with the module's cancel request, the window
// closed with the settings written, the link disconnected.
TEST(QuitDuringAnOperation, ATermSignalInAWriteCancelsItWithoutAQuestionAndQuits) {
  Simulator sim({"--baud", "9600"});
  ASSERT_TRUE(sim.Running());
  Editor editor(sim, "term-during-write");
  ASSERT_FALSE(::testing::Test::HasFailure());
  MainWindow& w = editor.session->Window();
  QuitRequests quitRequests([&] { w.QuitUnattended(); });  // as the program installs it
  bool signalled = false;
  WhileWriting inTheFrameBlock([&](QDialog&) {
    // Where a cancel request is due: in the frame block, not after the last chunk of the parameters.
    for (int i = 0; i < 500 && CountOf(sim.Log(), "z2004") == 0; ++i) QTest::qWait(10);
    signalled = ::kill(::getpid(), SIGTERM) == 0;
  });
  OnModal write(transfer_ctl::kDialog, [](QDialog* d) {
    testing::ClickControl(*d, transfer_ctl::kAll);
    testing::ClickControl(*d, transfer_ctl::kStart);
    for (int i = 0; i < 300 && d->isVisible(); ++i) QTest::qWait(10);
  });
  w.CommandAction(CMD_WRITE)->trigger();
  ASSERT_TRUE(write.ran());
  ASSERT_TRUE(signalled);
  for (int i = 0; i < 300 && w.isVisible(); ++i) QTest::qWait(10);
  EXPECT_FALSE(w.isVisible()) << "the window closed";
  const std::vector<int> ids = editor.messages.TextIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), str::kCancelOperationToQuit), 0)
      << ::testing::PrintToString(editor.messages.Texts());
  EXPECT_TRUE(editor.session->Logic().SettingsWritten());
  ProfileFile disk(editor.dir / "Orna32.ini");
  EXPECT_NE(disk.GetString("Window", "Geometry", "", 4096), "") << "the window's keys written";

  editor.session.reset();
  EXPECT_EQ(CountOf(sim.Log(), "yDFF"), 1u) << sim.Log();
  EXPECT_EQ(CountOf(sim.Log(), "z)") + CountOf(sim.Log(), "z*"), 1u) << "one cancel request\n" << sim.Log();
}

// With nothing under way on the line, Ctrl+Q in an online window asks nothing
// more than Exit would: the window goes as its Cancel would and the editor quits.
TEST(QuitDuringAnOperation, CtrlQInAnIdleOnlineWindowQuitsWithoutAQuestion) {
  Simulator sim;
  ASSERT_TRUE(sim.Running());
  Editor editor(sim, "quit-idle-write");
  ASSERT_FALSE(::testing::Test::HasFailure());
  MainWindow& w = editor.session->Window();
  OnModal write(transfer_ctl::kDialog, [](QDialog* d) {
    PressCtrlQ();
    for (int i = 0; i < 300 && d->isVisible(); ++i) QTest::qWait(10);
  });
  w.CommandAction(CMD_WRITE)->trigger();
  ASSERT_TRUE(write.ran());
  for (int i = 0; i < 300 && w.isVisible(); ++i) QTest::qWait(10);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(editor.messages.shown.empty()) << editor.messages.Texts().front();
  EXPECT_EQ(CountOf(sim.Log(), "z"), 0u) << "nothing written";
}

}  // namespace
}  // namespace orna
