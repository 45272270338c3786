// The fixture of the dialog tests that run against orna-sim: the simulator on a
// pseudo-terminal, the link made by the logic, the scripted message port.
#pragma once

#include <gtest/gtest.h>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>

#include "gui_support.h"
#include "link/connection.h"
#include "online/window_thread.h"
#include "support/scripted_messages.h"

namespace orna::testing {

// The sub-command characters of the 'z' requests the simulator received, in order.
inline std::string SubCommands(const QString& log) {
  std::string out;
  for (const QString& line : log.split('\n')) {
    qsizetype at = line.indexOf(QStringLiteral("<02>z"));
    if (at >= 0 && at + 5 < line.size()) out += char(line.at(at + 5).toLatin1());
  }
  return out;
}

class SimDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApp(); }

  void StartSimulator(QStringList args = {}) {
    sim = std::make_unique<Simulator>(args);
    ASSERT_TRUE(sim->Running()) << "orna-sim did not start; ORNA_BUILD_DIR="
                                << qPrintable(qEnvironmentVariable("ORNA_BUILD_DIR"));
    link.portOverride = sim->Device();
  }

  void Connect(QStringList args = {}) {
    StartSimulator(args);
    if (HasFatalFailure()) return;
    LinkContext ctx = LinkOf(link, messages, nullptr, SteadyTicks());
    FixedCpuChooser chooser(0);
    NoLinkMenu menu;
    // On the operations' thread, as the editor does: the link's channel lives there.
    int connected = -1;
    RunOffThread([&] { connected = orna::Connect(link, ctx, chooser, menu); });
    ASSERT_EQ(connected, 0) << qPrintable(sim->Log());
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
