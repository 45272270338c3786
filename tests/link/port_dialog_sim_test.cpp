// A device path typed into the Port dialog is what the next connect opens.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "link/cpu_dialog.h"
#include "link/port_dialog.h"
#include "support/memory_profile.h"
#include "support/sim_fixture.h"
#include "widgets/dialog_support.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ClickControl;
using testing::MemoryProfile;
using testing::SimDialogTest;
using testing::WithModal;

class RecordingMenu final : public LinkMenu {
 public:
  // The label is copied because a string_view does not own its text, and the test reads it after
  // the connect has ended.
  void SetConnected(bool on, std::string_view cpuLabel) override {
    connected = on;
    label = std::string(cpuLabel);
  }
  bool connected = false;
  std::string label;
};

TEST_F(SimDialogTest, TypedDevicePathIsBoundAndConnectOpensItWithTheChosenCpu) {
  StartSimulator();
  ASSERT_FALSE(HasFatalFailure());
  link.port = ChoosePort("COM1", nullptr);  // a COM name, as the editor's link has
  const QString device = QString::fromStdString(sim->Device());
  MemoryProfile profile;
  WithModal([&] { RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              FindControl<QComboBox>(&dialog, port_ctl::kPortList)->setCurrentIndex(2);
              QTest::keyClicks(FindControl<QLineEdit>(&dialog, port_ctl::kDeviceEdit), device);
              ClickControl(dialog, port_ctl::kRedundancy);
              ClickControl(dialog, kOkButtonId);
            });
  EXPECT_EQ(link.port, (PortChoice{"COM3", device.toStdString(), ""}));
  EXPECT_EQ(link.cpuMode, 1);
  EXPECT_EQ(profile.GetString("PORT", "COM3Device", "", 259), device.toStdString());

  // The connect opens the chosen device as it is: the profile is not read again.
  profile.reads = 0;
  QtCpuChooser chooser(nullptr);
  RecordingMenu menu;
  LinkContext ctx = LinkOf(link, messages, nullptr, SteadyTicks());
  int result = -1;
  // The connect runs on the operations' thread, the CPU choice on the window's, as in the editor.
  struct WindowThreadChooser final : CpuChooser {
    explicit WindowThreadChooser(CpuChooser& inner) : inner(inner) {}
    bool ChooseCpu(int16_t& cpuMode) override {
      bool chosen = false;
      OnWindowThread([&] { chosen = inner.ChooseCpu(cpuMode); });
      return chosen;
    }
    CpuChooser& inner;
  } offThread(chooser);
  WithModal([&] { RunOffThread([&] { result = orna::Connect(link, ctx, offThread, menu) ? 0 : -1; }); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "Select CPU");
              EXPECT_TRUE(FindControl<QRadioButton>(&dialog, cpu_ctl::kCpuA)->isChecked());
              ClickControl(dialog, cpu_ctl::kCpuB);
              ClickControl(dialog, kOkButtonId);
            });
  ASSERT_EQ(result, 0) << (messages.shown.empty() ? std::string() : messages.Texts().front());
  EXPECT_EQ(profile.reads, 0u);
  EXPECT_EQ(link.cpuMode, 2);
  EXPECT_TRUE(menu.connected);
  EXPECT_EQ(menu.label, "CPU : Redundancy-B");
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kConnectionCompleted});
  const std::string log = sim->Log();
  size_t select = log.find("<02>v1A7<03>"), connect = log.find("<02>yCFF48<03>");
  ASSERT_NE(select, std::string::npos) << log;
  EXPECT_NE(connect, std::string::npos) << log;
  EXPECT_GT(connect, select);
}

}  // namespace
}  // namespace orna
