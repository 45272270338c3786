// The network channel against servers that flood it: Telnet requests without
// end. What it sends back stays bounded, and the time-out and the Cancel still
// end the wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "link/hostile_server.h"
#include "link/channel_open.h"
#include "link/network_channel.h"
#include "link/telnet_codec.h"
#include "link/waker.h"
#include "support/qt_app.h"

namespace orna {
namespace {

using namespace telnet;
using testing::FloodServer;

// Every request a hostile server may repeat: unknown options, the ones we want,
// and switching them on and off.
const std::vector<uint8_t> kOptionFlood = {IAC, WILL, 1,  IAC, DO,   24, IAC, WONT, 0, IAC, DO,   0,
                                           IAC, DONT, 0,  IAC, WILL, 3,  IAC, WONT, 3, IAC, WILL, OPTION_COM_PORT,
                                           IAC, DO,   31, IAC, NOP};

TEST(HostileServer, AnOptionFloodEndsTheOpenInTimeWithFewAnswers) {
  testing::TestApp<QCoreApplication>();
  FloodServer server(kOptionFlood);
  auto channel = MakeNetworkChannel("rfc2217://" + server.HostPort());
  EXPECT_EQ(testing::OpenFailure(*channel), server.HostPort() + ": the server did not confirm the line settings 38400 8N1");
  EXPECT_LE(server.Stop(), ComPortNegotiation::kMaxOutput);
}

TEST(HostileServer, ACancelEndsAnOpenInTheMiddleOfAFlood) {
  testing::TestApp<QCoreApplication>();
  FloodServer server(kOptionFlood);
  auto channel = MakeNetworkChannel("rfc2217://" + server.HostPort());
  Waker waker;
  channel->AttachWaker(&waker);
  std::thread cancel([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    waker.Notify();
  });
  const std::string reason = testing::OpenFailure(*channel);
  cancel.join();
  EXPECT_EQ(reason, server.HostPort() + ": the connection was cancelled while the line was being set");
}

}  // namespace
}  // namespace orna
