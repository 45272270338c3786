// The fixture of the dialog tests that run against orna-sim: the simulator on a
// pseudo-terminal, the link made by the logic, the scripted message port.
#pragma once

#include <gtest/gtest.h>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "online/connect.h"
#include "link/serial_port_channel.h"
#include "online/window_thread.h"
#include "support/gui_support.h"
#include "support/scripted_messages.h"

namespace orna::testing {

// The sub-command characters of the 'z' requests the simulator received, in order.
inline std::string SubCommands(const std::string& log) {
  std::string out;
  for (size_t at = log.find("<02>z"); at != std::string::npos; at = log.find("<02>z", at + 1)) {
    size_t lineEnd = log.find('\n', at);
    if (at + 5 < std::min(lineEnd, log.size())) out += log[at + 5];
  }
  return out;
}

class SimDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApp(); }

  void StartSimulator(std::vector<std::string> args = {}) {
    sim = std::make_unique<Simulator>(args);
    ASSERT_TRUE(sim->Running()) << "orna-sim did not start; ORNA_BUILD_DIR=" << BuildDir();
    link.port = ChoosePort(sim->Device(), nullptr);
    link.config.makeChannel = MakeSerialPortChannel;
  }

  void Connect(std::vector<std::string> args = {}) {
    StartSimulator(args);
    if (HasFatalFailure()) return;
    LinkContext ctx = LinkOf(link, messages, nullptr, SteadyTicks());
    FixedCpuChooser chooser(0);
    NoLinkMenu menu;
    // On the operations' thread, as the editor does: the link's channel lives there.
    bool connected = false;
    RunOffThread([&] { connected = orna::Connect(link, ctx, chooser, menu).Succeeded(); });
    ASSERT_TRUE(connected) << sim->Log();
    messages.Clear();
  }

  void TearDown() override {
    if (link.link.IsOpen()) {
      ScriptedMessages quiet;
      LinkContext ctx = LinkOf(link, quiet, nullptr, SteadyTicks());
      NoLinkMenu menu;
      RunOffThread([&] { Disconnect(link, ctx, menu); });
    }
  }

  // Waits until the simulator has logged the request that ends with `last`.
  std::string WaitForSubCommands(char last) {
    std::string seen;
    bool arrived = QTest::qWaitFor(
        [&] {
          seen = SubCommands(sim->Log());
          return !seen.empty() && seen.back() == last;
        },
        10000);
    EXPECT_TRUE(arrived) << "requests so far: " << seen;
    return seen;
  }

  std::unique_ptr<Simulator> sim;
  LinkState link;
  ScriptedMessages messages;
};

}  // namespace orna::testing
