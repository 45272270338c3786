// orna-sim on a TCP port, as a serial device server: raw bytes or Telnet with
// serial port control where the client asks, one client at a time, several slots
// with different projects, the device's state kept from one client to the next.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::Contains;
using testing::FilledProject;
using testing::RunOrna;
using testing::SaveAs;
using testing::ScratchFolder;
using testing::Simulator;

testing::ProgramRun Verify(const ScratchFolder& dir, const std::string& port, int slot, const std::string& file) {
  return RunOrna(dir, {"verify", "--port", port, "--slot", std::to_string(slot), "--what", "all", file});
}

TEST(SimOnTcp, ServesRawAndTelnetClientsSlotBySlot) {
  ScratchFolder dir;
  ProjectModel first = FilledProject(ORNA, 2, 1), second = FilledProject(VORNA, 1, 3);
  ASSERT_TRUE(SaveAs(first, dir / "first.ent"));
  ASSERT_TRUE(SaveAs(second, dir / "second.ent"));
  Simulator sim({"--listen", "127.0.0.1:0", "--load", "3:" + dir / "first.ent", "--load", "7:" + dir / "second.ent"});
  ASSERT_TRUE(sim.Running());
  const std::string where = sim.Device();  // HOST:PORT as it listens
  ASSERT_TRUE(where.rfind("127.0.0.1:", 0) == 0) << where;

  for (std::string scheme : {"tcp://", "rfc2217://"}) {
    SCOPED_TRACE(scheme);
    EXPECT_EQ(Verify(dir, scheme + where, 3, dir / "first.ent").status, 0);
    EXPECT_EQ(Verify(dir, scheme + where, 7, dir / "second.ent").status, 0);
    auto crossed = Verify(dir, scheme + where, 7, dir / "first.ent");
    EXPECT_EQ(crossed.status, 1) << crossed.err;
  }
  EXPECT_TRUE(Contains(sim.Log(), "client connected")) << sim.Log();

  // What one client writes, the next one reads.
  auto w = RunOrna(dir, {"write", "--port", "tcp://" + where, "--slot", "7", "--what", "all", dir / "first.ent"});
  ASSERT_EQ(w.status, 0) << w.err;
  EXPECT_EQ(Verify(dir, "rfc2217://" + where, 7, dir / "first.ent").status, 0);
}

TEST(SimOnTcp, HoldsOneClientAtATime) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(FilledProject(ORNA, 1, 1), dir / "p.ent"));
  Simulator sim({"--listen", "127.0.0.1:0", "--load", "0:" + dir / "p.ent"});
  ASSERT_TRUE(sim.Running());
  const std::string where = sim.Device();
  const int port = std::stoi(where.substr(where.rfind(':') + 1));

  int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Until the simulator took the first client in, the second could be the first.
  for (int i = 0; i < 200 && !Contains(sim.Log(), "client connected"); ++i) ::usleep(10000);
  auto refused = Verify(dir, "tcp://" + where, 0, dir / "p.ent");
  EXPECT_EQ(refused.status, 2) << refused.err;
  ::close(holder);
  for (int i = 0; i < 200 && !Contains(sim.Log(), "client gone"); ++i) ::usleep(10000);
  EXPECT_EQ(Verify(dir, "tcp://" + where, 0, dir / "p.ent").status, 0);
}

TEST(SimOnTcp, SaysWhyItCannotListen) {
  ScratchFolder dir;
  auto bad = testing::RunProgram(testing::SimPath(), {"--listen", "nowhere"}, dir.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(Contains(bad.err, "--listen takes HOST:PORT")) << bad.err;
}

}  // namespace
}  // namespace orna
