// The remote dialog (1000) and the memory dialog (1800) against orna-sim.
#include <gtest/gtest.h>
#include <QSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "online/memory_dialog.h"
#include "online/online_dialogs.h"
#include "online/remote.h"
#include "support/dialog_driver.h"
#include "support/sim_fixture.h"
#include "widgets/dialog_support.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ClickControl;
using testing::SimDialogTest;
using testing::Type;
using testing::WithModal;

// All five controls are held as text, so the combo boxes are compared by their visible entry, not
// their index. The order follows control ids 1001 to 1005, and the brace lists in ReadFields and
// the tests depend on it.
struct RemoteFields {
  QString self, mother, interval, emergency, media;
};

RemoteFields ReadFields(QDialog& dialog) {
  return {FindControl<QLineEdit>(&dialog, remote_ctl::kSelfStation)->text(),
          FindControl<QLineEdit>(&dialog, remote_ctl::kMotherStation)->text(),
          FindControl<QLineEdit>(&dialog, remote_ctl::kInterval)->text(),
          FindControl<QComboBox>(&dialog, remote_ctl::kEmergency)->currentText(),
          FindControl<QComboBox>(&dialog, remote_ctl::kMedia)->currentText()};
}

void ExpectFields(QDialog& dialog, const RemoteFields& want) {
  RemoteFields got = ReadFields(dialog);
  EXPECT_EQ(got.self, want.self);
  EXPECT_EQ(got.mother, want.mother);
  EXPECT_EQ(got.interval, want.interval);
  EXPECT_EQ(got.emergency, want.emergency);
  EXPECT_EQ(got.media, want.media);
}

const RemoteFields kDefaults{"0", "0", "200", "Clear", "AUTO"};

TEST_F(SimDialogTest, RemoteParametersWrittenAreReadBackInAFreshDialog) {
  StartSimulator();
  ASSERT_FALSE(HasFatalFailure());
  WithModal([&] { RunRemoteDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "Remote Setting");
              ExpectFields(dialog, kDefaults);
              Type(dialog, remote_ctl::kSelfStation, "12");
              Type(dialog, remote_ctl::kMotherStation, "3");
              Type(dialog, remote_ctl::kInterval, "70000");  // passes the check, goes out modulo 65536
              FindControl<QComboBox>(&dialog, remote_ctl::kEmergency)->setCurrentIndex(0);
              FindControl<QComboBox>(&dialog, remote_ctl::kMedia)->setCurrentIndex(4);
              ClickControl(dialog, remote_ctl::kWrite);
            });
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kRemoteParamsWritten}) << sim->Log();

  WithModal([&] { RunRemoteDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              ExpectFields(dialog, kDefaults);  // nothing is remembered between openings
              ClickControl(dialog, remote_ctl::kRead);
              ExpectFields(dialog, {"12", "3", "4464", "Latch", "100M/FULL"});
            });
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kRemoteParamsWritten, str::kRemoteParamsRead})) << sim->Log();
}

// The control is both the field that gets the bad text and the one expected to hold the focus
// afterwards; message is the text id of the warning.
struct RefusedField {
  const char* name;
  int control;
  const char* text;
  int message;
};
// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const RefusedField& c, std::ostream* os) { *os << c.name; }

class RemoteFieldCheck : public SimDialogTest, public ::testing::WithParamInterface<RefusedField> {};

TEST_P(RemoteFieldCheck, RefusesBeforeSendingAndSelectsTheField) {
  StartSimulator();
  ASSERT_FALSE(HasFatalFailure());
  const RefusedField c = GetParam();
  WithModal([&] { RunRemoteDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              Type(dialog, c.control, c.text);
              ClickControl(dialog, remote_ctl::kWrite);
              auto* edit = FindControl<QLineEdit>(&dialog, c.control);
              EXPECT_EQ(dialog.focusWidget(), edit);
              EXPECT_EQ(edit->selectedText(), c.text);
              EXPECT_TRUE(dialog.isVisible());
            });
  ASSERT_EQ(messages.TextIds(), std::vector<int>{c.message});
  EXPECT_EQ(messages.shown[0].captionId, str::kFrameEditor);
  EXPECT_EQ(messages.shown[0].style, BoxStyle::WARNING_OK);
  EXPECT_FALSE(testing::Contains(sim->Log(), "<05>")) << "nothing was sent";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RemoteFieldCheck,
    ::testing::Values(RefusedField{"SelfStation", remote_ctl::kSelfStation, "64", str::kInvalidSelfStationNo},
                      RefusedField{"MotherStation", remote_ctl::kMotherStation, "1x", str::kInvalidMotherStationNo},
                      RefusedField{"TxInterval", remote_ctl::kInterval, "12.5", str::kInvalidTxScanTime}),
    [](const auto& info) { return std::string(info.param.name); });

QStringList DumpLines(QDialog& dialog) {
  QString text = FindControl<QPlainTextEdit>(&dialog, memory_ctl::kDump)->toPlainText();
  return text.isEmpty() ? QStringList{} : text.split('\n');
}

TEST_F(SimDialogTest, MemoryDialogReadsAPageAndPagesThroughTheModule) {
  Connect({"--memory-size", "0x1200"});  // the module's memory ends inside the page after 1000
  ASSERT_FALSE(HasFatalFailure());
  WithModal([&] { RunMemoryDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "Read Memory");
              auto* slotList = FindControl<QSpinBox>(&dialog, memory_ctl::kSlot);
              EXPECT_EQ(slotList->maximum(), 55);
              EXPECT_EQ(slotList->value(), 0);
              auto* address = FindControl<QLineEdit>(&dialog, memory_ctl::kAddress);
              EXPECT_TRUE(address->text().isEmpty());
              EXPECT_TRUE(DumpLines(dialog).isEmpty());

              Type(dialog, memory_ctl::kAddress, "1001");  // an odd address reads from the even one below
              ClickControl(dialog, memory_ctl::kRead);
              QStringList page = DumpLines(dialog);
              ASSERT_EQ(page.size(), 24);
              EXPECT_EQ(page[0], "1000  10 11 12 13 14 15 16 17  18 19 1A 1B 1C 1D 1E 1F  ................");
              EXPECT_TRUE(page[23].startsWith("1170  "));
              EXPECT_EQ(address->text(), "1001");

              ClickControl(dialog, memory_ctl::kNext);  // down: the module answers two requests, then has no more
              EXPECT_EQ(address->text(), "1180");
              page = DumpLines(dialog);
              ASSERT_EQ(page.size(), 6);
              EXPECT_TRUE(page[0].startsWith("1180  "));

              ClickControl(dialog, memory_ctl::kPrevious);
              EXPECT_EQ(address->text(), "1000");
              EXPECT_EQ(DumpLines(dialog).size(), 24);
              ClickControl(dialog, memory_ctl::kPrevious);
              EXPECT_EQ(address->text(), "E80");
              page = DumpLines(dialog);
              ASSERT_EQ(page.size(), 24);
              EXPECT_TRUE(page[0].startsWith("0E80  "));

              const std::string requests = testing::SubCommands(sim->Log());
              Type(dialog, memory_ctl::kAddress, "12G");  // not hex: the buttons do nothing
              ClickControl(dialog, memory_ctl::kRead);
              ClickControl(dialog, memory_ctl::kNext);
              EXPECT_EQ(address->text(), "12G");
              EXPECT_EQ(DumpLines(dialog), page);
              EXPECT_EQ(testing::SubCommands(sim->Log()), requests);

              QTest::keyClick(&dialog, Qt::Key_Escape);
              EXPECT_FALSE(dialog.isVisible());
            });
  EXPECT_EQ(messages.TextIds(), std::vector<int>{}) << "no box on any path";
}

}  // namespace
}  // namespace orna
