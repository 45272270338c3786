// The network channels against a real serial device server (ser2net): in front of
// a pseudo-terminal the test holds, and in front of orna-sim with the online logic
// running through them as it runs through a cable.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "online/connect.h"
#include "link/channel_open.h"
#include "link/network_channel.h"
#include "link/ser2net_server.h"
#include "link/telnet_codec.h"
#include "link/wake_up_check.h"
#include "link/waker.h"
#include "model/image.h"
#include "online/online_fakes.h"
#include "online/read.h"
#include "online/write.h"
#include "support/pseudo_terminal.h"
#include "support/qt_app.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::ScratchFolder;
using testing::Ser2Net;

struct Menu : LinkMenu {
  void SetConnected(bool, std::string_view) override {}
};

// Every open of the link reaches the server at `url`, whatever port it names.
LinkConfig ServerConfig(std::string url) {
  return LinkConfig{[url](const std::string&) { return MakeNetworkChannel(url); }, {}, {}};
}

enum class Server { RAW, TELNET };
std::string Url(const Ser2Net& s, Server which) { return which == Server::RAW ? s.RawUrl() : s.TelnetUrl(); }
std::string Name(const ::testing::TestParamInfo<Server>& info) { return info.param == Server::RAW ? "Raw" : "Telnet"; }

// The server's line is a pseudo-terminal whose other side the test holds.
class PtyBehindServer : public ::testing::TestWithParam<Server> {
 protected:
  void SetUp() override {
    testing::TestApp<QCoreApplication>();
    master = testing::OpenPseudoTerminal(device);
    ASSERT_GE(master, 0);
    // The server opens the line at 9600: only the Telnet client's settings make it 38400.
    server = std::make_unique<Ser2Net>(dir, device, "9600n81");
    ASSERT_TRUE(server->Running()) << "ser2net did not start (scripts/deps installs it): " << server->Output();
  }
  void TearDown() override {
    server.reset();
    if (master >= 0) ::close(master);
  }
  std::vector<uint8_t> ReadMaster(size_t n) {
    std::vector<uint8_t> got;
    while (got.size() < n) {
      uint8_t buf[512];
      ssize_t r = ::read(master, buf, sizeof buf);
      if (r <= 0) break;
      got.insert(got.end(), buf, buf + r);
    }
    return got;
  }
  speed_t LineSpeed() const {
    termios t{};
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return 0;
    ::tcgetattr(fd, &t);
    ::close(fd);
    return ::cfgetospeed(&t);
  }

  ScratchFolder dir;
  int master = -1;
  std::string device;
  std::unique_ptr<Ser2Net> server;
};

TEST_P(PtyBehindServer, EveryByteValueCrossesBothWaysUnchanged) {
  auto channel = MakeNetworkChannel(Url(*server, GetParam()));
  ASSERT_TRUE(testing::Opens(*channel));
  if (GetParam() == Server::TELNET) {
    EXPECT_EQ(LineSpeed(), speed_t(B38400));
  }

  // Every value, 255 (the Telnet escape) among them, alone and in a run.
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(uint8_t(i));
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0x0D, 0x00, 0x0D, 0x0A, 0xFF});
  EXPECT_EQ(channel->Write(bytes.data(), bytes.size()), int(bytes.size()));
  EXPECT_EQ(ReadMaster(bytes.size()), bytes);

  ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  std::vector<uint8_t> got;
  while (got.size() < bytes.size() && channel->WaitForBytes(3000) == WaitResult::BYTES) {
    uint8_t buf[64];
    int n = channel->Read(buf, sizeof buf);
    got.insert(got.end(), buf, buf + n);
  }
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(channel->WaitForBytes(50), WaitResult::TIMED_OUT);

  // Held once, as a serial port is.
  auto second = MakeNetworkChannel(Url(*server, GetParam()));
  const std::string secondFailure = testing::OpenFailure(*second);
  EXPECT_NE(secondFailure.find("127.0.0.1:"), std::string::npos) << secondFailure;
  EXPECT_NE(secondFailure.find("already in use"), std::string::npos) << secondFailure;
}

TEST_P(PtyBehindServer, AWakeUpEndsTheWaitAtOnceAndOnlyThatOne) {
  auto channel = MakeNetworkChannel(Url(*server, GetParam()));
  Waker waker;
  channel->AttachWaker(&waker);
  ASSERT_TRUE(testing::Opens(*channel));
  testing::ExpectAWakeUpEndsOnlyTheWaitInProgress(*channel, waker, master);
}

// Through the server as well, whichever way it passes the bytes on, on one
// connection; its going away comes last, as nothing follows it.
TEST_P(PtyBehindServer, AWaitForTheRestOfAReplyEndsAsAWaitForBytes) {
  using testing::RestThen;
  auto channel = MakeNetworkChannel(Url(*server, GetParam()));
  Waker waker;
  channel->AttachWaker(&waker);
  ASSERT_TRUE(testing::Opens(*channel));
  for (RestThen then : {RestThen::ALL_COME, RestThen::FEWER_COME, RestThen::CANCEL, RestThen::GO_AWAY}) {
    SCOPED_TRACE(int(then));
    waker.Reset();
    testing::ExpectAWaitForTheRestEndsAsAWaitForBytes(*channel, waker, master, then, [&] { server->Stop(); });
  }
}

TEST_P(PtyBehindServer, AServerThatGoesAwayIsALostLineThenARefusal) {
  std::string url = Url(*server, GetParam());
  std::string hostPort = url.substr(url.find("//") + 2);
  auto channel = MakeNetworkChannel(url);
  ASSERT_TRUE(testing::Opens(*channel));
  ASSERT_EQ(::write(master, "\x06", 1), 1);
  ASSERT_EQ(channel->WaitForBytes(3000), WaitResult::BYTES);

  server->Stop();
  // What came before the drop is still read; then nothing will ever come.
  uint8_t byte = 0;
  EXPECT_EQ(channel->Read(&byte, 1), 1);
  EXPECT_EQ(channel->WaitForBytes(3000), WaitResult::LINE_LOST);
  EXPECT_EQ(channel->LostReason(), hostPort + ": the server closed the connection");
  channel->Close();

  EXPECT_EQ(testing::OpenFailure(*channel), hostPort + ": the server refused the connection");
}

TEST(NetworkChannels, TakeTheNetworkNamesAndLeaveTheRestToTheSerialPorts) {
  testing::TestApp<QCoreApplication>();
  std::vector<std::string> serial;
  ChannelFactory factory = WithNetworkChannels([&](const std::string& device) {
    serial.push_back(device);
    return std::unique_ptr<CommChannel>();
  });
  int port = testing::FreeLoopbackPort();
  auto channel = factory("tcp://127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(channel);
  EXPECT_EQ(testing::OpenFailure(*channel), "127.0.0.1:" + std::to_string(port) + ": the server refused the connection");
  channel = factory("rfc2217://:23");
  ASSERT_TRUE(channel);
  EXPECT_EQ(testing::OpenFailure(*channel), "\"rfc2217://:23\": the host is missing");
  EXPECT_FALSE(factory("/dev/ttyUSB0"));
  EXPECT_EQ(serial, std::vector<std::string>{"/dev/ttyUSB0"});
}

// A raw server in front of a pseudo-terminal: it hands a Telnet client's offers to
// the line as they are, and nobody answers them.
class TelnetToARawServer : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApp<QCoreApplication>();
    master = testing::OpenPseudoTerminal(device);
    ASSERT_GE(master, 0);
    server = std::make_unique<Ser2Net>(dir, device);
    ASSERT_TRUE(server->Running()) << server->Output();
    const std::string raw = server->RawUrl();
    hostPort = raw.substr(raw.find("//") + 2);
  }
  void TearDown() override {
    server.reset();
    if (master >= 0) ::close(master);
  }

  ScratchFolder dir;
  int master = -1;
  std::string device, hostPort;
  std::unique_ptr<Ser2Net> server;
};

TEST_F(TelnetToARawServer, OpenFailsOnceTheSettingsGoUnanswered) {
  auto channel = MakeNetworkChannel("rfc2217://" + hostPort);
  EXPECT_EQ(testing::OpenFailure(*channel), hostPort + ": the server did not confirm the line settings 38400 8N1");
  uint8_t offer[15] = {};
  ::fcntl(master, F_SETFL, O_NONBLOCK);  // they came seconds ago: never wait for them here
  EXPECT_EQ(::read(master, offer, sizeof offer), ssize_t(sizeof offer));
  EXPECT_EQ(std::vector<uint8_t>(offer, offer + sizeof offer), telnet::ComPortNegotiation().Start());
}

// Without the Cancel this open would end in "did not confirm" seconds later.
TEST_F(TelnetToARawServer, ACancelEndsTheWaitForTheLineSettingsAtOnce) {
  auto channel = MakeNetworkChannel("rfc2217://" + hostPort);
  Waker waker;
  channel->AttachWaker(&waker);
  waker.Notify();
  EXPECT_EQ(testing::OpenFailure(*channel), hostPort + ": the connection was cancelled while the line was being set");
}

INSTANTIATE_TEST_SUITE_P(Servers, PtyBehindServer, ::testing::Values(Server::RAW, Server::TELNET), Name);

// The online logic through the server to orna-sim.
class SimBehindServer : public ::testing::TestWithParam<Server> {
 protected:
  void SetUp() override {
    testing::TestApp<QCoreApplication>();
    sim = std::make_unique<testing::Simulator>(dir, std::vector<std::string>{});
    ASSERT_FALSE(sim->Device().empty()) << "orna-sim did not start";
    server = std::make_unique<Ser2Net>(dir, sim->Device());
    ASSERT_TRUE(server->Running()) << "ser2net did not start (scripts/deps installs it): " << server->Output();
    state.config = ServerConfig(Url(*server, GetParam()));
    state.port = ChoosePort("/ser2net", nullptr);  // any device path: the factory above makes the network channel
    LinkContext link = LinkOf(state, messages, nullptr, SteadyTicks());
    FixedCpuChooser chooser(0);
    ASSERT_TRUE(Connect(state, link, chooser, menu)) << messages.Texts().at(0) << sim->Log();
    messages.Clear();
  }
  void TearDown() override {
    if (state.link.IsOpen()) {
      testing::ScriptedMessages quiet;
      quiet.systemWords = true;  // a server that went away is told in the channel's words
      LinkContext link = LinkOf(state, quiet, nullptr, SteadyTicks());
      Disconnect(state, link, menu);
    }
    server.reset();
    sim.reset();
  }

  ScratchFolder dir;
  std::unique_ptr<testing::Simulator> sim;
  std::unique_ptr<Ser2Net> server;
  testing::ScriptedMessages messages;
  testing::RecordingProgress progress;
  LinkState state;
  Menu menu;
};

TEST_P(SimBehindServer, WritesAndReadsTheModuleByteForByteAndTakesACancel) {
  OnlineContext ctx{messages, nullptr, SteadyTicks(), progress, &state.link};
  progress.link = &state.link;
  ProjectModel model = testing::FilledProject(VORNA, 2, 3);
  ASSERT_EQ(WriteToModule(model, TransferChoice{4, 232, OPTION_ALL}, ctx), OperationResult::DONE) << messages.Texts().back();

  // Cancel in the middle of the frame block: nothing is taken, and the line stays in step.
  ProjectModel back;
  back.moduleKind = VORNA;
  progress.rates.clear();
  progress.cancelAtRate = 5;
  messages.Clear();
  EXPECT_EQ(ReadFromModule(back, TransferChoice{4, 232, OPTION_FRAMES}, ctx), OperationResult::FAILED);
  EXPECT_EQ(back.GroupCount(), 0);
  EXPECT_EQ(messages.shown.size(), 1u) << messages.Texts().back();  // the confirmation alone

  progress.cancelAtRate = 0;
  state.link.ClearCancel();
  ASSERT_EQ(ReadFromModule(back, TransferChoice{4, 232, OPTION_ALL}, ctx), OperationResult::DONE) << messages.Texts().back();
  EXPECT_EQ(BuildParaBlock(back), BuildParaBlock(model));
  EXPECT_EQ(BuildFrameBlock(back), BuildFrameBlock(model));

  LinkContext link = LinkOf(state, messages, nullptr, SteadyTicks());
  EXPECT_TRUE(Disconnect(state, link, menu));
}

TEST_P(SimBehindServer, AServerThatDropsTheConnectionFailsTheReadAtOnce) {
  server->Stop();
  messages.systemWords = true;  // the box is the channel's word on the server
  OnlineContext ctx{messages, nullptr, SteadyTicks(), progress, &state.link};
  progress.link = &state.link;
  ProjectModel back;
  back.moduleKind = VORNA;
  EXPECT_EQ(ReadFromModule(back, TransferChoice{4, 232, OPTION_ALL}, ctx), OperationResult::FAILED);
  ASSERT_EQ(messages.shown.size(), 2u);  // the confirmation, then the failure
  const std::string url = Url(*server, GetParam());
  EXPECT_EQ(messages.shown[1].text, url.substr(url.find("//") + 2) + ": the server closed the connection");
  EXPECT_EQ(back.GroupCount(), 0);
  EXPECT_EQ(state.link.Wait(3000), WaitResult::LINE_LOST);
}

INSTANTIATE_TEST_SUITE_P(Servers, SimBehindServer, ::testing::Values(Server::RAW, Server::TELNET), Name);

}  // namespace
}  // namespace orna
