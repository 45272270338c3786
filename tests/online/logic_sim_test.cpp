// The logic itself, with the serial port channel, against orna-sim: the same code
// the editor runs, over a real pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "online/connect.h"
#include "link/serial_port_channel.h"
#include "model/image.h"
#include "online/memory.h"
#include "online/online_fakes.h"
#include "online/read.h"
#include "online/remote.h"
#include "online/write.h"
#include "support/qt_app.h"
#include "support/sim_projects.h"
#include "support/simulator.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ScratchFolder;
using testing::Simulator;

struct Menu : LinkMenu {
  std::string label = "?";
  void SetConnected(bool, std::string_view l) override { label = std::string(l); }
};

TEST(LogicOverPty, ConnectWriteReadBackAndDisconnect) {
  // The serial port's notifiers want an application object, as in the editor.
  testing::TestApp<QCoreApplication>();
  ScratchFolder dir;
  Simulator sim(dir, {"--baud", "115200"});
  testing::ScriptedMessages messages;
  testing::RecordingProgress progress;
  LinkState state;
  state.config.makeChannel = MakeSerialPortChannel;
  state.port = ChoosePort(sim.Device(), nullptr);
  state.cpuMode = 1;
  LinkContext link = LinkOf(state, messages, nullptr, SteadyTicks());
  FixedCpuChooser chooser(1);
  Menu menu;
  ASSERT_TRUE(Connect(state, link, chooser, menu)) << messages.Texts().at(0);
  EXPECT_EQ(menu.label, "CPU : Redundancy-A");

  OnlineContext ctx{messages, nullptr, SteadyTicks(), progress, &state.link};
  ProjectModel model = testing::FilledProject(VORNA, 2, 3);
  ASSERT_EQ(WriteToModule(model, TransferChoice{9, 232, OPTION_ALL}, ctx), OperationResult::DONE) << messages.Texts().back();

  ProjectModel back;
  back.moduleKind = VORNA;
  ASSERT_EQ(ReadFromModule(back, TransferChoice{9, 232, OPTION_ALL}, ctx), OperationResult::DONE) << messages.Texts().back();
  EXPECT_EQ(BuildParaBlock(back), BuildParaBlock(model));
  EXPECT_EQ(BuildFrameBlock(back), BuildFrameBlock(model));
  EXPECT_EQ(progress.rates.back(), "100");

  std::string address = "0", dump;
  ASSERT_EQ(ReadMemoryPageText(MemoryButton::NEXT, 9, address, ctx, dump), OperationResult::DONE);
  EXPECT_EQ(address, "180");
  EXPECT_EQ(dump.substr(0, 42), "0x00000180  |  81 80 83 82 85 84 87 86 89 ");

  // A second open of the port while the connection holds it fails.
  EXPECT_FALSE(MakeSerialPortChannel(sim.Device())->Open());

  EXPECT_TRUE(Disconnect(state, link, menu));
  EXPECT_EQ(menu.label, "");
  EXPECT_EQ(messages.shown.back().textId, str::kDisconnectionCompleted);
}

// On a paced line the replies come in pieces (the simulator hands them on eight
// bytes at a time): both remote exchanges must count every piece.
TEST(LogicOverPty, RemoteParametersOverPacedLines) {
  testing::TestApp<QCoreApplication>();
  for (const char* baud : {"9600", "38400", "115200"}) {
    SCOPED_TRACE(baud);
    ScratchFolder dir;
    Simulator sim(dir, {"--baud", baud});
    testing::ScriptedMessages messages;
    LinkState state;
    state.config.makeChannel = MakeSerialPortChannel;
    state.port = ChoosePort(sim.Device(), nullptr);
    Link line;
    RemoteForm written{"7", "62", "1500", 0, 4};
    ASSERT_TRUE(RemoteWrite(written, state, line, messages, nullptr, SteadyTicks()).Written()) << messages.Texts().at(0);
    RemoteForm back;
    ASSERT_TRUE(RemoteRead(back, state, line, messages, nullptr, SteadyTicks())) << messages.Texts().at(1);
    EXPECT_EQ(back.self, "7");
    EXPECT_EQ(back.mother, "62");
    EXPECT_EQ(back.interval, "1500");
    EXPECT_EQ(back.emergency, 0);
    EXPECT_EQ(back.media, 4);
    EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kRemoteParamsWritten, str::kRemoteParamsRead}));
    EXPECT_FALSE(line.IsOpen());
  }
}

}  // namespace
}  // namespace orna
