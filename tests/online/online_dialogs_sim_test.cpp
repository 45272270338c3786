// The online dialogs against orna-sim over a real pseudo-terminal: the link is
// made by the logic, the dialogs are driven as the user drives them, message
// boxes are scripted.
#include <gtest/gtest.h>
#include <QSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/text_field.h"
#include "link/connection.h"
#include "link/cpu_dialog.h"
#include "link/port_dialog.h"
#include "model/image.h"
#include "online/memory_dialog.h"
#include "online/online_dialogs.h"
#include "online/progress_window.h"
#include "online/read.h"
#include "online/transfer_dialog.h"
#include "online/verify_dialog.h"
#include "support/dialog_driver.h"
#include "support/gui_support.h"
#include "support/memory_profile.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"
#include "support/sim_fixture.h"
#include "widgets/dialog_support.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ClickControl;
using testing::EnsureGuiApp;
using testing::MemoryProfile;
using testing::ScriptedMessages;
using testing::SimDialogTest;
using testing::Simulator;
using testing::SubCommands;
using testing::Type;
using testing::WithModal;

// Selects the slot and the option of dialog 110 and presses its button 311.
void PressTransfer(QDialog& dialog, int slot, int optionButton) {
  FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->setValue(slot);
  ClickControl(dialog, optionButton);
  ClickControl(dialog, transfer_ctl::kStart);
}

class WriteThenRead : public SimDialogTest, public ::testing::WithParamInterface<ModuleKind> {};

TEST_P(WriteThenRead, AllWrittenComesBackTheSame) {
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  ProjectModel project = testing::LargeProject(GetParam(), 1);
  WriteDialogChoice() = {};
  ReadDialogChoice() = {};

  WithModal([&] { RunWriteDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "Write");
              EXPECT_EQ(FindControl<QPushButton>(&dialog, transfer_ctl::kStart)->text(), "&Write");
              auto* slotList = FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot);
              EXPECT_EQ(slotList->minimum(), 0);
              EXPECT_EQ(slotList->maximum(), 55);
              EXPECT_FALSE(FindControl<QWidget>(&dialog, transfer_ctl::kTypeBox)->isEnabled());
              EXPECT_FALSE(FindControl<QRadioButton>(&dialog, transfer_ctl::kRs232)->isChecked());
              EXPECT_FALSE(FindControl<QRadioButton>(&dialog, transfer_ctl::kRs422)->isChecked());
              EXPECT_TRUE(FindControl<QRadioButton>(&dialog, transfer_ctl::kParams)->isChecked());
              PressTransfer(dialog, 7, transfer_ctl::kAll);
              EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open after a write";
              EXPECT_TRUE(FindControl<QPushButton>(&dialog, transfer_ctl::kStart)->isEnabled());
            });
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kAskWriteBasicParamsAndFrameData, str::kBasicParamsWritten, str::kFrameDataWritten})) << sim->Log();
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown[0].style, BoxStyle::QUESTION_OK_CANCEL);
  EXPECT_EQ(messages.shown[0].captionId, str::kWriteConfirmCaption);

  ProjectModel back;
  back.moduleKind = GetParam();
  back.groups.push_back(testing::MakeGroup("Old", 1));
  messages.Clear();
  bool taken = false;
  WithModal([&] { taken = RunReadDialog(nullptr, back, link, messages); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "Read");
              EXPECT_EQ(FindControl<QPushButton>(&dialog, transfer_ctl::kStart)->text(), "&Read");
              // The slot the write used; the read keeps its own option.
              EXPECT_EQ(FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->value(), 7);
              EXPECT_TRUE(FindControl<QRadioButton>(&dialog, transfer_ctl::kParams)->isChecked());
              PressTransfer(dialog, 7, transfer_ctl::kAll);
            });
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kAskReadBasicParamsAndFrameData, str::kBasicParamsReceived, str::kFrameDataReceived})) << sim->Log();
  EXPECT_TRUE(taken);
  EXPECT_TRUE(back.modified);
  EXPECT_EQ(BuildParaBlock(back), BuildParaBlock(project));
  ASSERT_EQ(back.GroupCount(), project.GroupCount());
  EXPECT_EQ(BuildFrameBlock(back), BuildFrameBlock(project));
  EXPECT_EQ(SubCommands(sim->Log()).find_first_not_of("124"), std::string::npos) << "no cancelled request";
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriteThenRead, ::testing::Values(ORNA, VORNA),
                         [](const auto& info) { return info.param == ORNA ? "Orna" : "Vorna"; });

TEST_F(SimDialogTest, EveryOnlineDialogOpensAtTheSlotLastUsedAndEachUseKeepsItsOption) {
  Connect({"--memory-size", "0x1200"});
  ASSERT_FALSE(HasFatalFailure());
  ProjectModel project;
  WriteDialogChoice() = {};
  ReadDialogChoice() = {};
  messages.answers = {BUTTON_CANCEL};  // the choice is taken even when the confirmation is declined
  WithModal([&] { RunWriteDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) { PressTransfer(dialog, 3, transfer_ctl::kFrames); });
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kAskWriteFrameData});
  EXPECT_EQ(SubCommands(sim->Log()), "") << "nothing is sent after Cancel";
  EXPECT_EQ(link.slot, 3);

  auto opensAt = [&](const std::function<void()>& open) {
    int slot = -1;
    WithModal(open, [&](QDialog& dialog) { slot = FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->value(); });
    return slot;
  };
  WithModal([&] { RunWriteDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) {
              EXPECT_EQ(FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->value(), 3);
              EXPECT_TRUE(FindControl<QRadioButton>(&dialog, transfer_ctl::kFrames)->isChecked());
              EXPECT_FALSE(FindControl<QRadioButton>(&dialog, transfer_ctl::kParams)->isChecked());
              FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->setValue(9);  // changed, never used
            });
  bool taken = true;
  WithModal([&] { taken = RunReadDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) {
              EXPECT_EQ(FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->value(), 3);
              EXPECT_TRUE(FindControl<QRadioButton>(&dialog, transfer_ctl::kParams)->isChecked())
                  << "the read's own option";
            });
  EXPECT_FALSE(taken) << "a read dialog left with its Cancel took nothing";
  EXPECT_EQ(opensAt([&] { RunVerifyDialog(nullptr, project, link, messages); }), 3);
  EXPECT_EQ(opensAt([&] { RunMemoryDialog(nullptr, link, messages); }), 3);

  // A page read in another slot makes that the current one.
  WithModal([&] { RunMemoryDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              FindControl<QSpinBox>(&dialog, memory_ctl::kSlot)->setValue(4);
              Type(dialog, memory_ctl::kAddress, "1000");
              ClickControl(dialog, memory_ctl::kRead);
            });
  EXPECT_EQ(opensAt([&] { RunWriteDialog(nullptr, project, link, messages); }), 4);
}

// Runs `whileRunning` once, from the event pump of the running transfer, as soon as
// the progress window shows a rate (the module has confirmed the first chunk), or
// with `rated` false as soon as the block's window is shown.
class DuringTransfer {
 public:
  DuringTransfer(QDialog& dialog, std::function<void(QDialog& dialog, QDialog& progress)> whileRunning,
                 bool rated = true)
      : dialog_(dialog), whileRunning_(std::move(whileRunning)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, rated] {
      auto* progress = FindControl<QDialog>(&dialog_, progress_ctl::kWindow);
      if (progress == nullptr || !progress->isVisible()) return;
      if (FindControl<QLabel>(progress, progress_ctl::kStatus)->text().startsWith("Waiting for the PLC to stop"))
        return;
      if (rated && FindControl<QLabel>(progress, progress_ctl::kRate)->text().isEmpty()) return;
      timer_.stop();
      ran_ = true;
      whileRunning_(dialog_, *progress);
    });
    timer_.start();
  }
  bool Ran() const { return ran_; }

 private:
  QDialog& dialog_;
  std::function<void(QDialog&, QDialog&)> whileRunning_;
  QTimer timer_;
  bool ran_ = false;
};

TEST_F(SimDialogTest, WhileATransferRunsNothingStartsASecondOneOrClosesTheDialog) {
  Connect({"--baud", "9600"});
  ASSERT_FALSE(HasFatalFailure());
  ProjectModel project = testing::SmallProject(ORNA);
  WriteDialogChoice() = {};
  bool ran = false;
  WithModal([&] { RunWriteDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) {
              DuringTransfer meddler(dialog, [](QDialog& d, QDialog& progress) {
                EXPECT_EQ(progress.windowTitle(), "Sending");
                EXPECT_EQ(FindControl<QLabel>(&progress, progress_ctl::kStatus)->text(), "Sending Data......");
                EXPECT_EQ(FindControl<QLabel>(&progress, progress_ctl::kRate)->text(), "83");
                EXPECT_FALSE(FindControl<QPushButton>(&d, transfer_ctl::kStart)->isEnabled());
                EXPECT_FALSE(FindControl<QPushButton>(&d, transfer_ctl::kCancel)->isEnabled());
                FindControl<QPushButton>(&d, transfer_ctl::kStart)->click();
                QTest::keyClick(&d, Qt::Key_Escape);
                d.close();
                EXPECT_TRUE(d.isVisible());
              });
              PressTransfer(dialog, 2, transfer_ctl::kParams);
              ran = meddler.Ran();
              EXPECT_TRUE(dialog.isVisible());
              EXPECT_TRUE(FindControl<QPushButton>(&dialog, transfer_ctl::kStart)->isEnabled());
            });
  EXPECT_TRUE(ran);
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kAskWriteBasicParams, str::kBasicParamsWritten}));
  EXPECT_EQ(SubCommands(sim->Log()), "122") << "one stop request, two chunks";
}

// After the Cancel nothing but the box that says what the module may now hold.
TEST_F(SimDialogTest, CancelInTheProgressWindowEndsAWriteAndNamesTheIncompleteBlock) {
  Connect({"--baud", "9600"});
  ASSERT_FALSE(HasFatalFailure());
  ProjectModel project = testing::SmallProject(ORNA);
  WriteDialogChoice() = {};
  WithModal([&] { RunWriteDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) {
              DuringTransfer canceller(dialog, [](QDialog&, QDialog& progress) {
                ClickControl(progress, progress_ctl::kCancel);
                EXPECT_FALSE(progress.isVisible()) << "Cancel closes the window at once";
              });
              PressTransfer(dialog, 0, transfer_ctl::kFrames);
              EXPECT_TRUE(canceller.Ran());
              EXPECT_EQ(FindControl<QDialog>(&dialog, progress_ctl::kWindow), nullptr);
              EXPECT_TRUE(dialog.isVisible());
            });
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kAskWriteFrameData, 0}));
  EXPECT_TRUE(messages.shown.back().text.starts_with("The frame data (frame area 2) of SLOT 0 may now be incomplete"))
      << messages.shown.back().text;
  // The cancel request ('*', the frame block) follows the chunk in flight at the
  // Cancel: the chunks sent, each once, then the cancel with the next sequence
  // number, and nothing after it.
  const std::string sent = WaitForSubCommands('*');
  ASSERT_GE(sent.size(), 3u) << sent;
  const size_t chunks = sent.size() - 2;
  EXPECT_EQ(sent, "1" + std::string(chunks, '2') + "*");
  const std::string log = sim->Log();
  const size_t cancel = log.find("<02>z*");
  ASSERT_NE(cancel, std::string::npos) << log;
  // After the sub-command: the slot, the area and the "more" flag, two characters each.
  EXPECT_EQ(std::stoul(log.substr(cancel + 6 + 6, 2), nullptr, 16), chunks) << log.substr(cancel, 40);
}

// The module takes the first chunk and stays silent. While the write waits for the
// reply the window goes on taking events, and its Cancel ends the wait as a Cancel,
// not after ten seconds as a time-out.
TEST_F(SimDialogTest, CancelWhileASilentModuleIsAwaitedEndsTheWriteAsCancelled) {
  Connect({"--fault", "3:silent"});  // 1 connect, 2 stop request, 3 first chunk
  ASSERT_FALSE(HasFatalFailure());
  ProjectModel project = testing::SmallProject(ORNA);
  WriteDialogChoice() = {};
  WithModal([&] { RunWriteDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) {
              // This runs from the window's event loop while the write waits on the line.
              DuringTransfer canceller(
                  dialog,
                  [this](QDialog& d, QDialog& progress) {
                    // The chunk has reached the module: the write is waiting for its reply.
                    EXPECT_EQ(WaitForSubCommands('2'), "12");
                    EXPECT_FALSE(FindControl<QPushButton>(&d, transfer_ctl::kStart)->isEnabled());
                    ClickControl(progress, progress_ctl::kCancel);
                    EXPECT_FALSE(progress.isVisible()) << "Cancel closes the window at once";
                  },
                  false);
              PressTransfer(dialog, 0, transfer_ctl::kParams);
              EXPECT_TRUE(canceller.Ran());
              EXPECT_EQ(FindControl<QDialog>(&dialog, progress_ctl::kWindow), nullptr);
            });
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kAskWriteBasicParams, 0})) << "no time-out box, only what the module may hold";
  // The chunk after the Cancel goes out as the cancel chunk (')' for the parameter block).
  EXPECT_EQ(WaitForSubCommands(')'), "12)");
}

TEST_F(SimDialogTest, CancelInTheProgressWindowEndsAReadAndLeavesTheProjectAsItWas) {
  Connect({"--baud", "38400"});
  ASSERT_FALSE(HasFatalFailure());
  {
    // Slot 4 gets a frame block to read back.
    ProjectModel source = testing::SmallProject(ORNA);
    ScriptedMessages quiet;
    OnlineContext ctx{quiet, nullptr, SteadyTicks(), NoProgress(), &link.link};
    // On the operations' thread, where the link was opened.
    OperationResult written = OperationResult::FAILED;
    RunOffThread([&] { written = WriteToModule(source, TransferChoice{4, 232, OPTION_FRAMES}, ctx); });
    ASSERT_EQ(written, OperationResult::DONE) << (quiet.shown.empty() ? std::string() : quiet.Texts().back());
  }
  const size_t before = SubCommands(sim->Log()).size();
  ProjectModel back;
  back.groups.push_back(testing::MakeGroup("Old", 1));
  ReadDialogChoice() = {};
  bool taken = true;
  WithModal([&] { taken = RunReadDialog(nullptr, back, link, messages); },
            [&](QDialog& dialog) {
              DuringTransfer canceller(dialog, [](QDialog&, QDialog& progress) {
                EXPECT_EQ(progress.windowTitle(), "Receiving");
                EXPECT_EQ(FindControl<QLabel>(&progress, progress_ctl::kStatus)->text(), "Receiving Data......");
                ClickControl(progress, progress_ctl::kCancel);
              });
              PressTransfer(dialog, 4, transfer_ctl::kFrames);
              EXPECT_TRUE(canceller.Ran());
            });
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kAskReadFrameData});
  EXPECT_FALSE(taken);
  ASSERT_EQ(back.GroupCount(), 1);
  EXPECT_EQ(GetText(back.groups[0].name), "Old");
  EXPECT_FALSE(back.modified);
  // The Cancel came while the reply to the first or the second request was awaited:
  // the wait ends there and the cancel request follows.
  const std::string sent = WaitForSubCommands('*').substr(before);
  EXPECT_TRUE(sent == "4*" || sent == "44*") << sent;
}

}  // namespace
}  // namespace orna
