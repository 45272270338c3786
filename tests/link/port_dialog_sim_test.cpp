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
  link.portOverride.clear();  // the link goes by portIndex, as the editor's does
  const QString device = QString::fromStdString(sim->Device());
  MemoryProfile profile;
  WithModal([&] { RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              FindControl<QComboBox>(&dialog, 601)->setCurrentIndex(2);
              QTest::keyClicks(FindControl<QLineEdit>(&dialog, 604), device);
              ClickControl(dialog, 1107);
              ClickControl(dialog, 1);
            });
  EXPECT_EQ(link.portIndex, 2);
  EXPECT_EQ(link.cpuMode, 1);
  EXPECT_EQ(profile.GetString("PORT", "COM3Device", "", 259), device.toStdString());

  link.config.portBindings = &profile;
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
              EXPECT_TRUE(FindControl<QRadioButton>(&dialog, 1201)->isChecked());
              ClickControl(dialog, 1202);
              ClickControl(dialog, 1);
            });
  ASSERT_EQ(result, 0) << (messages.shown.empty() ? std::string() : messages.Texts().front());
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
