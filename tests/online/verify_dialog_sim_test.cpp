// Online -> Verify... against orna-sim: the read use's choice under its own name,
// the module's blocks compared with the project, the differences in a window the
// user copies from, and the project never touched.
#include <gtest/gtest.h>
#include <QSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/text_field.h"
#include "compare/project_compare.h"
#include "online/progress_window.h"
#include "online/transfer_dialog.h"
#include "online/verify_dialog.h"
#include "support/dialog_driver.h"
#include "support/project_builders.h"
#include "support/sim_fixture.h"
#include "support/sim_projects.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

using testing::ClickControl;
using testing::OnModal;
using testing::SimDialogTest;
using testing::SubCommands;
using testing::WithModal;

class VerifyDialogTest : public SimDialogTest {
 protected:
  // The simulator with `module` in slot 7, connected.
  void ConnectWithModule(const ProjectModel& module) {
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("module.ent").toStdString();
    ASSERT_TRUE(testing::SaveAs(module, file));
    Connect({"--load", "7:" + file});
  }

  // Presses Verify for slot 7 with the option button; `results` runs on the
  // differences window, should it open.
  bool PressVerify(const ProjectModel& project, int optionButton, const std::function<void(QDialog&)>& results = {}) {
    bool opened = false;
    WithModal([&] { RunVerifyDialog(nullptr, project, link, messages); },
              [&](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), "Verify");
                EXPECT_EQ(FindControl<QPushButton>(&dialog, transfer_ctl::kStart)->text(), "&Verify");
                OnModal window(differences_ctl::kWindow, [&](QDialog* w) {
                  if (results) results(*w);
                  ClickControl(*w, differences_ctl::kClose);
                });
                FindControl<QSpinBox>(&dialog, transfer_ctl::kSlot)->setValue(7);
                ClickControl(dialog, optionButton);
                ClickControl(dialog, transfer_ctl::kStart);
                opened = window.ran();
                EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for another verify";
              });
    return opened;
  }

  QTemporaryDir dir;
};

TEST_F(VerifyDialogTest, AModuleThatHoldsTheProjectSaysSoAndNothingIsWritten) {
  const ProjectModel project = testing::FullProject(VORNA);
  ConnectWithModule(project);
  ASSERT_FALSE(HasFatalFailure());
  VerifyDialogChoice() = {0, 232, OPTION_ALL};
  const ProjectModel before = project;
  EXPECT_FALSE(PressVerify(project, transfer_ctl::kAll));
  ASSERT_EQ(messages.Texts(), std::vector<std::string>{"The module holds this project."}) << sim->Log();
  EXPECT_EQ(messages.shown[0].caption, "Verify");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::INFORMATION_OK);
  EXPECT_EQ(SubCommands(sim->Log()).find_first_not_of('4'), std::string::npos) << "block reads only";
  EXPECT_TRUE(CompareProjects(before, project, CompareScope::ALL).empty());
  EXPECT_FALSE(project.modified);
}

TEST_F(VerifyDialogTest, DifferencesAreListedAndCopiedSelectedOrAll) {
  ConnectWithModule(testing::FullProject(ORNA));
  ASSERT_FALSE(HasFatalFailure());
  VerifyDialogChoice() = {0, 232, OPTION_PARAMS};
  ProjectModel project = testing::FullProject(ORNA);
  project.basicParams.stationNo = 5;
  project.basicParams.ttl = 64;
  SetText(project.groups[0].frames[0]->area, "%MB104");  // not in the parameters' scope

  const QString first = "Basic Parameters: HS Station No: 5 -> 63\n", second = "Basic Parameters: TTL: 64 -> 255\n";
  bool copied = false;
  EXPECT_TRUE(PressVerify(project, transfer_ctl::kParams, [&](QDialog& window) {
    auto* list = FindControl<QListWidget>(&window, differences_ctl::kList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text() + "\n", first);
    // Nothing selected: Copy takes every line.
    ClickControl(window, differences_ctl::kCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), first + second);
    // Ctrl+C in the list takes the selected lines, in the list's order.
    list->setFocus();
    list->item(1)->setSelected(true);
    list->item(0)->setSelected(true);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), first + second);
    list->item(0)->setSelected(false);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), second);
    copied = true;
  }));
  EXPECT_TRUE(copied);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(project.basicParams.stationNo, 5);
  // The choice is the dialog's own and stays for the next verify.
  EXPECT_EQ(VerifyDialogChoice().slot, 7);
  EXPECT_EQ(VerifyDialogChoice().option, OPTION_PARAMS);
}

TEST_F(VerifyDialogTest, AFailedLineIsToldAsForReadAndShowsNoComparison) {
  ASSERT_TRUE(dir.isValid());
  const std::string file = dir.filePath("module.ent").toStdString();
  ASSERT_TRUE(testing::SaveAs(testing::FullProject(ORNA), file));
  // Frames: 1 connect, 2 the first chunk of the parameter block.
  Connect({"--load", "7:" + file, "--fault", "2:nak:2"});
  ASSERT_FALSE(HasFatalFailure());
  VerifyDialogChoice() = {0, 232, OPTION_ALL};
  EXPECT_FALSE(PressVerify(testing::FullProject(ORNA), transfer_ctl::kAll));
  EXPECT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts().at(0).find("0x02"), std::string::npos) << messages.Texts().at(0);
}

// The module stays silent after the connect: Cancel in the progress window ends the
// wait at once as a Cancel (no time-out box), the cancel request goes out, nothing is shown.
TEST_F(VerifyDialogTest, CancelInTheProgressWindowEndsTheVerifySilently) {
  Connect({"--fault", "2:silent"});  // 1 connect, 2 the first chunk
  ASSERT_FALSE(HasFatalFailure());
  VerifyDialogChoice() = {0, 232, OPTION_ALL};
  const ProjectModel project = testing::FullProject(ORNA);
  bool cancelled = false;
  WithModal([&] { RunVerifyDialog(nullptr, project, link, messages); },
            [&](QDialog& dialog) {
              QTimer poll;
              poll.setInterval(0);
              QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* progress = FindControl<QDialog>(&dialog, progress_ctl::kWindow);
                if (progress == nullptr || !progress->isVisible()) return;
                // Only once the first request reached the module is the verify waiting on it.
                if (SubCommands(sim->Log()) != "4") return;
                poll.stop();
                EXPECT_EQ(progress->windowTitle(), "Receiving");
                EXPECT_FALSE(FindControl<QPushButton>(&dialog, transfer_ctl::kStart)->isEnabled());
                ClickControl(*progress, progress_ctl::kCancel);
                cancelled = true;
              });
              poll.start();
              ClickControl(dialog, transfer_ctl::kStart);
              EXPECT_TRUE(FindControl<QPushButton>(&dialog, transfer_ctl::kStart)->isEnabled());
            });
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().size();
  EXPECT_EQ(WaitForSubCommands(')'), "4)");
}

}  // namespace
}  // namespace orna
