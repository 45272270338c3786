// `orna` on a network port: through a real serial device server (ser2net) in
// front of orna-sim, as a user binds a port server on the network.
#include <gtest/gtest.h>

#include <string>

#include "link/ser2net_server.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::Contains;
using testing::ReadText;
using testing::RunOrna;
using testing::ScratchFolder;
using testing::Ser2Net;

TEST(OrnaOnNetworkPorts, WritesAndReadsTheModuleByteForByteThroughTheServer) {
  ScratchFolder dir;
  testing::Simulator sim(dir, {});
  ASSERT_FALSE(sim.Device().empty()) << "orna-sim did not start";
  Ser2Net server(dir, sim.Device());
  ASSERT_TRUE(server.Running()) << "ser2net did not start (scripts/deps installs it): " << server.Output();
  ASSERT_TRUE(testing::SaveAs(testing::FilledProject(VORNA, 3, 2), dir / "in.ent"));

  auto w = RunOrna(dir, {"write", "--port", server.TelnetUrl(), "--slot", "7", "--what", "all", dir / "in.ent"});
  ASSERT_EQ(w.status, 0) << w.err;
  EXPECT_TRUE(Contains(w.err, "Disconnection is completed.")) << w.err;
  // The server keeps its device a moment after a client has gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto r = RunOrna(dir, {"read", "--port", server.TelnetUrl(), "--slot", "7", "--what", "all", "-o", dir / "out.ent"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadText(dir / "out.ent"), ReadText(dir / "in.ent"));
}

TEST(OrnaOnNetworkPorts, ARefusedConnectionOrABadNameSaysWhich) {
  ScratchFolder dir;
  const std::string port = std::to_string(testing::FreeLoopbackPort());
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {"tcp://127.0.0.1:" + port, "127.0.0.1:" + port + ": the server refused the connection"},
      {"rfc2217://127.0.0.1:" + port, "127.0.0.1:" + port + ": the server refused the connection"},
      {"tcp://127.0.0.1", "\"tcp://127.0.0.1\": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = RunOrna(dir, {"memory", "--port", c.name, "--slot", "1", "--address", "0"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "Can't open port: " + c.reason)) << r.err;
  }
}

}  // namespace
}  // namespace orna
