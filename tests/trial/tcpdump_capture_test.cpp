// A capture as tcpdump writes it, taken on loopback while two datagrams go to a
// port of this test: `orna frame match --capture` must find both telegrams.
// Capturing needs root (as CI runs), so the test runs tcpdump as it is.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "support/model_fixtures.h"
#include "support/process_runner.h"
#include "support/scratch_folder.h"
#include "trial/frame_trial.h"
#include "trial/trial_fixture.h"

namespace orna {
namespace {

using namespace std::chrono_literals;

// A UDP socket on a free loopback port, so that the datagrams have a receiver.
struct Receiver {
  // sin_port stays 0, which lets the kernel choose a free port, and getsockname() then tells which
  // one it was. If a step fails, port keeps its 0 for the test to check, and the destructor still
  // closes a socket that was opened.
  Receiver() {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    port = ntohs(a.sin_port);
  }
  ~Receiver() {
    if (fd >= 0) close(fd);
  }
  // Sends from a socket of its own, so the receiver's port is the destination. Nothing reads the
  // datagrams; for the capture it is enough that they pass over loopback. The hex must parse, as
  // the result is dereferenced unchecked.
  void Send(const std::string& hex) const {
    const std::vector<uint8_t> bytes = *ParseHexText(hex);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(s);
  }
  int fd = -1;
  uint16_t port = 0;
};

// Polls about every 20 ms on a clock that changes of the system time do not move. The last call
// after the limit catches a condition that came true during the final sleep. Once done() has
// returned true it is not called again, which matters for waitpid(), since a child can be reaped
// only once.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

TEST(TcpdumpCapture, BothDatagramsMatch) {
  testing::ScratchFolder dir("orna-tcpdump");
  ProjectModel model;
  model.groups.push_back(testing::TrialGroup());
  const std::vector<uint8_t> file = testing::FileBytes(model);
  std::ofstream(dir / "line.ent", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  Receiver receiver;
  ASSERT_NE(receiver.port, 0);

  // With -c 2 tcpdump ends by itself after the second datagram, so its exit tells that the capture
  // is complete. The log is polled below for the sign that capturing has begun.
  const std::string capture = dir / "lo.pcap", log = dir / "tcpdump.log";
  // -Z root keeps tcpdump able to write into the test's private folder.
  const pid_t pid = testing::Spawn({"tcpdump", "-i", "lo", "-n", "-U", "-Z", "root", "-c", "2", "-w", capture,
                                    "udp port " + std::to_string(receiver.port)},
                                   "/dev/null", log);
  ASSERT_GT(pid, 0) << "tcpdump is not installed (scripts/deps installs it)";

  // Datagrams sent before tcpdump listens would be missing from the capture, and -c 2 would then
  // wait for packets that never come.
  const bool listening = WaitFor([&] { return testing::ReadText(log).find("listening on") != std::string::npos; }, 10s);
  if (listening) {
    receiver.Send("0257112233449903");
    receiver.Send("0252ABCDEF");
  }
  int status = 0;
  // WNOHANG makes waitpid() return 0 while tcpdump runs and its pid once it has ended, which also
  // reaps it.
  const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10s);
  // This has to come before the ASSERT below, which leaves the test at once on failure and would
  // leave tcpdump running. The second waitpid() blocks until the stopped child is reaped.
  if (!ended) {
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(listening && ended) << testing::ReadText(log);

  testing::ProgramRun run = testing::RunOrna({"frame", "match", dir / "line.ent", "--group", "LINE", "--capture",
                                              capture, "--port", std::to_string(receiver.port), "--json"},
                                             dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  QJsonArray telegrams = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["telegrams"].toArray();
  ASSERT_EQ(telegrams.size(), 2);
  // Telegrams come in the order they were sent, CMD first.
  EXPECT_EQ(telegrams[0].toObject()["frame"].toString(), "CMD");
  EXPECT_EQ(telegrams[0].toObject()["response"].toObject()["bytes"].toString(), "0611220003");
  EXPECT_EQ(telegrams[1].toObject()["frame"].toString(), "READ");
}

}  // namespace
}  // namespace orna
